#pragma once
// The desktop host shell's view on screen, on a canvas of its own above every panel: the advert
// overlay (a dark full-screen cover with the reward tag, the seconds left and a close button), a
// toast at the bottom, and the privacy text in a scrolling panel with a close button. Its
// objects are made the first time something is shown and survive scene loads; texts follow the
// current language.
#include <string>

#include "engine/core/Ref.h"
#include "game/hostshell/DesktopHostView.h"

namespace engine {
class GameObject;
class Text;
class RectTransform;
}  // namespace engine

namespace toyfront {

class CanvasHostView final : public DesktopHostView {
public:
    // Above the game's panels.
    static constexpr int kSortingOrder = 1000;

    CanvasHostView() = default;
    ~CanvasHostView() override;
    CanvasHostView(const CanvasHostView&) = delete;
    CanvasHostView& operator=(const CanvasHostView&) = delete;

    void ShowAdvert(const std::string& tag, float secondsLeft) override;
    void UpdateAdvert(float secondsLeft) override;
    void HideAdvert() override;
    void ShowToast(const std::string& text, float seconds) override;
    void ShowPrivacyText(const std::string& text) override;
    void HidePrivacyText() override;
    void Advance(float unscaledSeconds) override;

    // The canvas root (null until something was shown), for tests and screenshots.
    engine::GameObject* root() const;

private:
    bool Build();  // false without a runtime

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _advert;
    engine::Ref<engine::Text> _advertTitle;
    engine::Ref<engine::Text> _advertSeconds;
    engine::Ref<engine::Text> _advertHint;
    engine::Ref<engine::Text> _advertClose;
    engine::Ref<engine::GameObject> _toast;
    engine::Ref<engine::Text> _toastText;
    engine::Ref<engine::GameObject> _privacy;
    engine::Ref<engine::Text> _privacyTitle;
    engine::Ref<engine::Text> _privacyText;
    engine::Ref<engine::Text> _privacyClose;
    engine::Ref<engine::RectTransform> _privacyContent;
    float _toastLeft = 0;
    int _shownSeconds = -1;
};

}  // namespace toyfront
