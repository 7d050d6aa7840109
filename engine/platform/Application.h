#pragma once
// The application as a whole: quitting, its identity, the platform, the device language and
// handing URLs to the system. Static; process-wide.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

class Application {
public:
    // Asks the frame loop of the current runtime to stop after this frame; the loop then raises
    // the quit hooks. Without a runtime it does nothing.
    static void Quit();

    // Reverse-domain identifier: "com.toyfront.game" unless set.
    static const std::string& identifier();
    static void setIdentifier(std::string id);

    static RuntimePlatform platform();
    static bool isMobilePlatform();

    // The device language, from the first non-empty of LANGUAGE (a colon list: its first
    // non-empty entry), LC_ALL, LC_MESSAGES, LANG, parsed as SystemLanguage.h says; English when
    // none is set. An override (the --lang option) replaces it.
    static SystemLanguage systemLanguage();
    static void setSystemLanguageOverride(std::optional<SystemLanguage> language);

    // Where the game keeps its files (the settings store's directory); set by the app at start.
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path dir);

    // Frames per second the window loop aims at; -1 is the platform default (vsync).
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // Hands the URL to the system (browser, store, mail client). Only http://, https://,
    // market:// and mailto: URLs without control characters or spaces are passed on; anything
    // else is refused with a log line. True when the opener accepted it.
    static bool OpenURL(std::string_view url);
    // The check OpenURL applies.
    static bool IsOpenableUrl(std::string_view url);

    // What OpenURL calls for an accepted URL. The default starts "xdg-open <url>" directly
    // (no shell) and does not wait for it. Tests put a recorder here; nullptr restores the default.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void setUrlOpener(UrlOpener opener);
};

}  // namespace engine
