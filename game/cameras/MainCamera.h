#pragma once
// Finds the object of the main camera: the enabled camera tagged "MainCamera", or, in a run
// without a camera component (a headless battle), the object carrying the tag.
namespace engine {
class GameObject;
}

namespace toyfront {

class MainCamera {
public:
    static engine::GameObject* Find();
};

}  // namespace toyfront
