/*
 * Builds store links from the application identifier and the publisher's name and passes them to
 * PromotionLinks to open. Awake must run first, because bundle feeds both the rating link and the
 * company lookup. FreeGamesBtn repeats that lookup on each press, before it builds its link.
 */
#include "game/plugins/URLButton.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/plugins/NetworkSettings.h"
#include "game/plugins/PromotionLinks.h"

namespace toyfront {

void URLButton::Awake() {
    bundle = engine::Application::identifier();
    // A name already set on the button wins over the one in the settings.
    if (companyName.empty()) companyName = NetworkSettings::Current().companyName;
}

void URLButton::SetCompanyName() {
    const NetworkSettings& s = NetworkSettings::Current();
    const std::string name =
        NetworkSettings::Lookup(s.companyNames, bundle, NetworkSettings::kCompanyKeyLength);
    if (!name.empty()) companyName = name;
}

std::string URLButton::FreeGamesUrl() const {
    // "+" stands for a space in the store's search; everything else is encoded.
    std::string query;
    for (char c : companyName)
        query += c == '+' ? std::string("+") : PromotionLinks::QueryValue(std::string(1, c));
    return "market://search?q=pub:" + query;
}

std::string URLButton::RateUsUrl() const {
    return "market://details?id=" + bundle;
}

void URLButton::FreeGamesBtn() {
    SetCompanyName();
#ifndef NDEBUG
    engine::Log::Debug(companyName);
#endif
    PromotionLinks::Open(FreeGamesUrl());
}

void URLButton::RateUs() {
#ifndef NDEBUG
    engine::Log::Debug(bundle);
#endif
    PromotionLinks::Open(RateUsUrl());
}

}  // namespace toyfront
