/*
 * Builds three outside links from NetworkSettings and the application identifier and ties each to
 * a button. Awake fills in the texts and address bases that Start needs for the links, so it has
 * to run first. The links are fixed at Start: later changes to the title or the settings do not
 * reach buttons already wired.
 */
#include "game/plugins/DravexSocialButtons.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/panels/PanelSound.h"
#include "game/plugins/NetworkSettings.h"
#include "game/plugins/PromotionLinks.h"

namespace toyfront {

void DravexSocialButtons::Awake() {
    const NetworkSettings& s = NetworkSettings::Current();
    // Texts already set on the component win over the settings; the two address bases below are
    // replaced regardless.
    if (title.empty()) title = s.shareTitle;
    if (description.empty()) description = s.shareDescription;
    if (ios_identifier.empty()) ios_identifier = s.iosIdentifier;
    IOS_URL_CONSTANT_PART = s.iosAppPage;
    ANDROID_URL_CONSTANT_PART = s.storeAppPage;
    bundle = engine::Application::identifier();
}

void DravexSocialButtons::Start() {
    bundle = engine::Application::identifier();
    SetUpButton(privacyButton.get(), GetPrivacyURL());
    SetUpButton(facebookButton.get(), GetFacebookURL());
    SetUpButton(vkButton.get(), GetVkURL());
}

std::string DravexSocialButtons::StorePage() const {
    return ANDROID_URL_CONSTANT_PART + PromotionLinks::QueryValue(bundle);
}

std::string DravexSocialButtons::GetPrivacyURL() const {
    const std::string page = NetworkSettings::Lookup(NetworkSettings::Current().privacyPages, bundle,
                                                     NetworkSettings::kPrivacyKeyLength);
    if (page.empty())
        engine::Log::Warning("the account of '", PromotionLinks::Excerpt(bundle),
                             "' is not in the privacy-page table: the privacy button opens nothing");
    return page;
}

std::string DravexSocialButtons::GetFacebookURL() const {
    // The store page is encoded as a whole because it travels as a value inside another address:
    // its "=" becomes %3D instead of splitting the outer query.
    return NetworkSettings::Current().facebookSharePage + PromotionLinks::QueryValue(StorePage());
}

std::string DravexSocialButtons::GetVkURL() const {
    // The base must end where a query value begins, since further parameters are joined with "&".
    std::string url = NetworkSettings::Current().vkSharePage + PromotionLinks::QueryValue(StorePage());
    if (!title.empty()) url += "&title=" + PromotionLinks::QueryValue(title);
    if (!description.empty()) url += "&description=" + PromotionLinks::QueryValue(description);
    return url;
}

void DravexSocialButtons::SetUpButton(engine::Button* button, std::string url) {
    if (!button) return;
    // The handler owns its copy of the address, so it does not depend on this component's strings.
    button->onClick += [url = std::move(url)] {
        PanelSound::Play(PanelSound::kButton);
        PromotionLinks::Open(url);
    };
}

}  // namespace toyfront
