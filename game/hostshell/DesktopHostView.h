#pragma once
// What the desktop host shell shows on screen: the advert overlay with its countdown, short
// notices (toasts) and the privacy text. The shell drives it; the view reports the player's
// "close" presses back through DesktopHostShell::CloseAdvert / ClosePrivacyText.
#include <functional>
#include <string>

namespace toyfront {

class DesktopHostView {
public:
    virtual ~DesktopHostView() = default;
    // A full-screen advert for the reward tag, with secondsLeft until it counts as watched.
    virtual void ShowAdvert(const std::string& tag, float secondsLeft) = 0;
    virtual void UpdateAdvert(float secondsLeft) = 0;
    virtual void HideAdvert() = 0;
    // A notice that goes away by itself after seconds (unscaled).
    virtual void ShowToast(const std::string& text, float seconds) = 0;
    virtual void ShowPrivacyText(const std::string& text) = 0;
    virtual void HidePrivacyText() = 0;
    // Called once per frame with the unscaled frame time, for the view's own timers.
    virtual void Advance(float unscaledSeconds) = 0;

    // What the view's close buttons do; the shell sets them.
    std::function<void()> closeAdvert;
    std::function<void()> closePrivacy;
};

}  // namespace toyfront
