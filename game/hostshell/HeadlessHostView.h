#pragma once
// The desktop host shell's view without a screen: it keeps what would be shown (for tests and the
// headless game) and logs it. Toasts expire on the unscaled clock like the drawn ones.
#include <string>
#include <vector>

#include "game/hostshell/DesktopHostView.h"

namespace toyfront {

class HeadlessHostView final : public DesktopHostView {
public:
    void ShowAdvert(const std::string& tag, float secondsLeft) override;
    void UpdateAdvert(float secondsLeft) override { _advertSecondsLeft = secondsLeft; }
    void HideAdvert() override { _advertShown = false; }
    void ShowToast(const std::string& text, float seconds) override;
    void ShowPrivacyText(const std::string& text) override;
    void HidePrivacyText() override { _privacyShown = false; }
    void Advance(float unscaledSeconds) override;

    bool advertShown() const { return _advertShown; }
    const std::string& advertTag() const { return _advertTag; }
    float advertSecondsLeft() const { return _advertSecondsLeft; }
    // Every toast shown so far, and the one on screen now ("" when none).
    const std::vector<std::string>& toasts() const { return _toasts; }
    std::string currentToast() const { return _toastSecondsLeft > 0 ? _toasts.back() : std::string(); }
    bool privacyShown() const { return _privacyShown; }
    const std::string& privacyText() const { return _privacyText; }

private:
    bool _advertShown = false;
    std::string _advertTag;
    float _advertSecondsLeft = 0;
    std::vector<std::string> _toasts;
    float _toastSecondsLeft = 0;
    bool _privacyShown = false;
    std::string _privacyText;
};

}  // namespace toyfront
