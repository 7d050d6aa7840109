#pragma once
// The privacy-policy text view: asks the host shell for the policy text and shows it scrolled to
// the top. The answer "-1" (no text) keeps whatever text the view held before.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace toyfront {

class TarnPPDetails final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> contetText;
    engine::Ref<engine::GameObject> View;
    engine::Ref<engine::ScrollRect> scrollView;

    void show();
    void hide();
    // What show does when the text arrives.
    void ShowText(const std::string& text);
};

}  // namespace toyfront
