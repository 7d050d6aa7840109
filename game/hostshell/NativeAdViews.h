#pragma once
// The two native-advert views of the run, each on its own canvas, made once and kept across scene
// loads so that the receiver finds them whenever the host sends an advert.
namespace engine {
class GameObject;
}

namespace toyfront {

class NativeAdViews {
public:
    // Makes both views unless they exist; returns the full view's object.
    static engine::GameObject* Install();
};

}  // namespace toyfront
