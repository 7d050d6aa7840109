/*
 * Keeps process-wide application settings, reads the user's language from the environment and
 * opens URLs outside the game. The settings live in one State object reached through S(). OpenURL
 * first passes the URL through IsOpenableUrl, then gives it to the installed opener or, without
 * one, starts xdg-open. Quit only passes a request to the running Runtime.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

extern char** environ;

namespace engine {

namespace {

struct State {
    std::string identifier = "com.toyfront.game";
    std::optional<SystemLanguage> languageOverride;
    std::filesystem::path persistentDataPath;
    int targetFrameRate = -1;
    Application::UrlOpener opener;
};

// Built on first use, so other static initialisers may call in whatever their order.
State& S() {
    static State state;
    return state;
}

// Starts xdg-open with the URL as its own argument: no shell ever sees the URL.
bool SpawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its standard input from /dev/null, so it cannot take input meant for the
    // game.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-open";
    // A writable copy, because argv takes non-const char pointers.
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno.
    const int err = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        Log::Error("OpenURL: could not start xdg-open (error ", err, ")");
        return false;
    }
    // Reap it without making the game wait for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // Means that the program was started, not that it managed to open the URL.
    return true;
}

std::string_view Scheme(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return url.substr(0, i);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void Application::Quit() {
    // Does nothing when no Runtime exists.
    if (Runtime* rt = Runtime::TryCurrent()) rt->RequestQuit();
}

const std::string& Application::identifier() {
    return S().identifier;
}
void Application::setIdentifier(std::string id) {
    S().identifier = std::move(id);
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__linux__)
    return RuntimePlatform::LinuxPlayer;
#else
    return RuntimePlatform::OtherPlayer;
#endif
}

bool Application::isMobilePlatform() {
    return platform() == RuntimePlatform::Android;
}

// The override wins, then LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order. The first
// non-empty value decides, whatever ParseSystemLanguage makes of it.
SystemLanguage Application::systemLanguage() {
    if (S().languageOverride) return *S().languageOverride;
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        // A priority list "zh_CN:en_US"; the first entry that says something counts.
        std::string_view list(v);
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string_view entry = list.substr(0, colon);
            // Empty entries are passed over: ":de" yields "de", and a list of colons alone falls
            // through to the other variables.
            if (!entry.empty()) return ParseSystemLanguage(entry);
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return ParseSystemLanguage(v);
    return SystemLanguage::English;
}

void Application::setSystemLanguageOverride(std::optional<SystemLanguage> language) {
    S().languageOverride = language;
}

const std::filesystem::path& Application::persistentDataPath() {
    return S().persistentDataPath;
}
void Application::setPersistentDataPath(std::filesystem::path dir) {
    S().persistentDataPath = std::move(dir);
}

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::setTargetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1.
    S().targetFrameRate = fps > 0 ? fps : -1;
}

// Accepts by a short list of schemes, compared without case, so a URL without a scheme is refused.
bool Application::IsOpenableUrl(std::string_view url) {
    for (char ch : url) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;  // control characters and spaces
    }
    const std::string_view scheme = Scheme(url);
    const std::string_view rest = url.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https") || EqualsNoCase(scheme, "market")) {
        // An authority must follow: "https://host...".
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
    }
    // Only something after the colon is required here.
    if (EqualsNoCase(scheme, "mailto")) return !rest.empty();
    return false;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // The URL itself may be hostile; log only its length and a safe prefix.
        std::string shown;
        // Control characters become '?', so a line break in the URL cannot split the log entry.
        for (char c : url.substr(0, 60))
            shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
        Log::Warning("OpenURL refused (only http, https, market and mailto are opened): '", shown,
                     url.size() > 60 ? "...'" : "'");
        return false;
    }
    const std::string copy(url);
    // A custom opener replaces xdg-open entirely, and its result is returned as it is.
    if (S().opener) return S().opener(copy);
    return SpawnXdgOpen(copy);
}

void Application::setUrlOpener(UrlOpener opener) {
    S().opener = std::move(opener);
}

}  // namespace engine
