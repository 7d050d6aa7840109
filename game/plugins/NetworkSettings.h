#pragma once
// The addresses and publisher tables of the network plug-ins (network time, cross-promotion,
// store and share links), read from content/network.json. Every field has a default, so a
// missing file changes nothing; a broken one is named in the log with its JSON path and the
// defaults stay — the game never stops for a promotion setting.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toyfront {

class NetworkSettings {
public:
    static constexpr const char* kFile = "network.json";
    // Key lengths of the two publisher tables: prefixes of the application identifier.
    static constexpr std::size_t kCompanyKeyLength = 15;
    static constexpr std::size_t kPrivacyKeyLength = 10;

    // The time endpoint: an HTTPS GET answered with the current time as date-time text.
    std::string timeServer = "https://time.toyfront.games/utc";
    // The promoted-games list; {0} is the publisher part of the identifier, {1} the platform.
    std::string bannerServerURL = "https://promo.toyfront.games/{0}/{1}/games.txt";
    // Bases that the identifier (or a store id) is appended to.
    std::string storeAppPage = "https://play.google.com/store/apps/details?id=";
    std::string iosAppPage = "https://apps.apple.com/app/id";
    std::string facebookSharePage = "https://www.facebook.com/sharer/sharer.php?u=";
    std::string vkSharePage = "https://vk.com/share.php?url=";
    // What the share links carry; empty leaves the key out.
    std::string shareTitle = "Toyfront";
    std::string shareDescription = "Toy soldiers, tanks, planes and artillery on small battlefields";
    std::string iosIdentifier;
    // The publisher's name in store-search form when the identifier is in no table row.
    std::string companyName = "Toyfront+Games";
    // Identifier prefix (kCompanyKeyLength characters) -> publisher name in store-search form.
    std::vector<std::pair<std::string, std::string>> companyNames = {{"com.toyfront.ga", "Toyfront+Games"}};
    // Identifier prefix (kPrivacyKeyLength characters) -> the publisher's privacy page.
    std::vector<std::pair<std::string, std::string>> privacyPages = {
        {"com.toyfro", "https://toyfront.games/privacy"}};

    // The settings in use: on first call read from the content directory's file (see above).
    static const NetworkSettings& Current();
    // Replaces the settings in use (tests, or a reload).
    static void Use(NetworkSettings settings);

    // Reads a file / a text over the defaults. False with error "<file>: <JSON path>: <problem>"
    // and out untouched when anything is wrong.
    static bool Load(const std::filesystem::path& file, NetworkSettings& out, std::string& error);
    static bool LoadFromText(const std::string& text, const std::string& displayName, NetworkSettings& out,
                             std::string& error);

    // The value of the row whose key is the first keyLength characters of identifier, exactly;
    // empty when the identifier is shorter or no row matches.
    static std::string Lookup(const std::vector<std::pair<std::string, std::string>>& table,
                              std::string_view identifier, std::size_t keyLength);
};

}  // namespace toyfront
