/*
 * Records each advert, toast and privacy text in plain members that the accessors read back, and
 * draws nothing; Advance runs the one timer kept here, the toast's.
 */
#include "game/hostshell/HeadlessHostView.h"

#include "engine/core/Log.h"
#include "game/hostshell/HostJson.h"

namespace toyfront {

void HeadlessHostView::ShowAdvert(const std::string& tag, float secondsLeft) {
    _advertShown = true;
    _advertTag = tag;
    _advertSecondsLeft = secondsLeft;
    engine::Log::Info("desktop host: advert \"", HostJson::Excerpt(tag), "\" for ", secondsLeft, " s");
}

void HeadlessHostView::ShowToast(const std::string& text, float seconds) {
    _toasts.push_back(text);
    _toastSecondsLeft = seconds;
    engine::Log::Info("desktop host: notice \"", HostJson::Excerpt(text, 200), "\"");
}

void HeadlessHostView::ShowPrivacyText(const std::string& text) {
    _privacyShown = true;
    _privacyText = text;
    engine::Log::Info("desktop host: privacy policy shown (", text.size(), " bytes)");
}

void HeadlessHostView::Advance(float unscaledSeconds) {
    // currentToast() reads _toasts.back() only while this is above 0, which ShowToast brings about
    // after its push, so the list is never empty there.
    if (_toastSecondsLeft > 0) _toastSecondsLeft -= unscaledSeconds;
}

}  // namespace toyfront
