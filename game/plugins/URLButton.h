#pragma once
// Two store links on menu buttons: the store's search for the publisher's games ("more games")
// and this game's own store page ("rate us"). The publisher's name comes from the company-name
// table (NetworkSettings::companyNames) by the identifier's first 15 characters.
#include <string>

#include "engine/core/Behaviour.h"

namespace toyfront {

class URLButton final : public engine::Behaviour {
public:
    std::string bundle;       // this game's application identifier, taken when created
    std::string companyName;  // store-search form ("+" for spaces); kept when no table row matches

    void Awake() override;

    void SetCompanyName();
    // Opens "market://search?q=pub:" + companyName.
    void FreeGamesBtn();
    // Opens "market://details?id=" + bundle.
    void RateUs();

    std::string FreeGamesUrl() const;
    std::string RateUsUrl() const;
};

}  // namespace toyfront
