#include "game/hostshell/DesktopHostShell.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/store/Settings.h"
#include "game/hostshell/ChannelRecordReader.h"
#include "game/hostshell/HeadlessHostView.h"
#include "game/hostshell/HostJson.h"
#include "game/hostshell/HostJsonParser_impl.h"
#include "game/hostshell/NativeAdPicture.h"
#include "game/hostshell/TarnOperate.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "game/hostshell/TarnelNaviteAdData.h"
#include "game/panels/LanguageManager.h"
#include "game/profile/GameContent.h"

namespace toyfront {

using engine::Log;

namespace {

// The file's text; nullopt (logged) when it is missing, too large or unreadable. A missing
// optional file is only worth a quiet line.
std::optional<std::string> ReadText(const std::filesystem::path& file, bool optional) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (optional)
            Log::Info("desktop host: no ", file.filename().string());
        else
            Log::Warning("desktop host: ", file.string(), " not found");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > DesktopHostShell::kMaxFileBytes) {
        Log::Warning("desktop host: ", file.string(), " is larger than ", DesktopHostShell::kMaxFileBytes,
                     " bytes or unreadable; ignored");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::Warning("desktop host: cannot read ", file.string());
        return std::nullopt;
    }
    std::string s = text.str();
    if (!HostJson::IsValidUtf8(s)) {
        Log::Warning("desktop host: ", file.string(), " is not UTF-8 text; ignored");
        return std::nullopt;
    }
    return s;
}

}  // namespace

std::filesystem::path DesktopHostShell::DefaultHostDir() {
    return GameContent::FindDirectory({}) / "host";
}

DesktopHostShell::DesktopHostShell(Config config, std::unique_ptr<DesktopHostView> view)
    : _config(std::move(config)), _view(std::move(view)), _random(_config.seed) {
    if (!_view) _view = std::make_unique<HeadlessHostView>();
    // The house advert's pictures ("host-picture:NAME" in native.json).
    NativeAdPicture::localFolder = _config.hostDir / "pictures";
    _view->closeAdvert = [this] { CloseAdvert(); };
    _view->closePrivacy = [this] { ClosePrivacyText(); };
    LoadFiles();
}

void DesktopHostShell::LoadFiles() {
    if (std::optional<std::string> channel = ReadText(_config.hostDir / "channel.json", false)) {
        // The shell checks its own record the way the game will read it, so that a broken file
        // shows up here, with its reason, rather than as a game that never gets its channel.
        ChannelFields scratch;
        std::string error;
        if (ChannelRecordReader::Read(*channel, scratch, error)) {
            _channel = *channel;
            std::optional<nlohmann::json> parsed = HostJsonParser::Parse(
                *channel, ChannelRecordReader::kMaxRecordBytes, ChannelRecordReader::kMaxDepth, error);
            const auto it = parsed->find("operateChance");
            if (it != parsed->end()) {
                if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 1)
                    _operateChance = it->get<float>();
                else
                    Log::Warning(
                        "desktop host: channel.json: \"operateChance\" should be a number from 0 to 1");
            }
        } else {
            Log::Warning("desktop host: channel.json: ", error,
                         "; the game gets its default channel settings");
        }
    }
    _privacy = ReadText(_config.hostDir / "privacy.txt", false);
    if (std::optional<std::string> native = ReadText(_config.hostDir / "native.json", true)) {
        std::string error;
        if (TarnelNaviteAdData::FromJson(*native, error))
            _native = std::move(native);
        else
            Log::Warning("desktop host: native.json: ", error, "; no house advert");
    }
}

void DesktopHostShell::Call(const std::string& op, const std::string& parameter) {
    if (op == "TestADShowVideo" || op == "ADShowVideo") {
        if (_videoRequests++ == 0) {
            _advertLeft = _config.advertSeconds;
            _view->ShowAdvert(parameter, _advertLeft);
        }
    } else if (op == "ADShowAlert") {
        _view->ShowToast(parameter, _config.toastSeconds);
    } else if (op == "onReady") {
        // An Android host brings up its privacy prompt at launch; so does this one. The game's
        // consent screen skips it when the player agreed in an earlier run.
        _answers.Push({{}, "callSHowPP", "show"});
    } else if (op == "onChannelInfo") {
        _answers.Push({{}, "callChannel", _channel});
    } else if (op == "YinSiZhengCe") {
        _view->ShowPrivacyText(_privacy ? *_privacy : std::string("(no privacy policy text)"));
    } else if (op == "YinSiZhengCeVal") {
        _answers.Push({{}, "callYSVal", _privacy ? *_privacy : std::string("-1")});
    } else if (op == "ADShowQuit") {
        Log::Info("desktop host: quit");
        engine::Application::Quit();
    } else if (op == "onLogout") {
        Log::Info("desktop host: the player logged out");
        _view->ShowToast(LanguageManager::mLanguage == Language::Chinese ? "已退出登录" : "Logged out",
                         _config.toastSeconds);
    } else if (op == "ADShowNative" || op == "TestADShowNative") {
        // Like a phone's host, no advert goes over the privacy prompt of a first start: a house
        // advert waits until the player has agreed.
        if (engine::Settings::GetString(TarnPrivacyPolicy::kConsentKey) != "Agreed") {
            Log::Info("desktop host: no native advert before the privacy consent");
        } else if (!_native) {
            // No house advert to show.
        } else if (!ShowsHouseAdvertAt(parameter)) {
            // Battles, result panels, loading screens and pop-ups carry no house advert; the
            // one the home screen put up goes, as a phone's host takes its view down.
            if (_houseAdvertUp) _answers.Push({{}, "hideNavite", ""});
            _houseAdvertUp = false;
        } else if (!_houseAdvertUp && _sinceHouseAdvert >= _config.houseAdvertEverySeconds) {
            _houseAdvertUp = true;
            _answers.Push({{}, "callNaviteData", *_native});
        }
    } else if (op == "reportAdclose") {
        // The player closed the house advert: the next one waits its interval.
        _houseAdvertUp = false;
        _sinceHouseAdvert = 0;
    } else if (op == "onReqOperate") {
        if (_operateChance > 0 && std::uniform_real_distribution<float>(0.f, 1.f)(_random) < _operateChance) {
            const bool rain = std::uniform_int_distribution<int>(0, 1)(_random) == 0;
            _answers.Push({{}, "callAcceptOperate", rain ? TarnOperate::LBR : TarnOperate::RP});
        }
    } else if (op == "onAbPath") {
        _answers.Push({{}, "callAbPath", "[]"});
    } else if (op == "onVibrateShort" || op == "onVibrateLong") {
        Log::Info("desktop host: vibrate ", op == "onVibrateShort" ? "short" : "long");
    } else {
        // Advert reports, interstitials, more-games and side cards: nothing to show on a desktop.
        Log::Info("desktop host: ", op, " \"", HostJson::Excerpt(parameter), "\"");
    }
}

bool DesktopHostShell::ShowsHouseAdvertAt(const std::string& position) {
    // The home screens (home panel, classic main menu, back from a pop-up or a battle): the
    // player is between battles there, and no panel of the game lies under the card.
    return position == "106";
}

void DesktopHostShell::Advance(float unscaledSeconds) {
    _view->Advance(unscaledSeconds);
    _sinceHouseAdvert += unscaledSeconds;
    if (_videoRequests == 0) return;
    _advertLeft -= unscaledSeconds;
    if (_advertLeft <= 0)
        FinishAdvert(true);
    else
        _view->UpdateAdvert(_advertLeft);
}

void DesktopHostShell::CloseAdvert() {
    if (_videoRequests > 0) FinishAdvert(false);
}

void DesktopHostShell::ClosePrivacyText() {
    _view->HidePrivacyText();
}

void DesktopHostShell::FinishAdvert(bool watched) {
    _view->HideAdvert();
    for (; _videoRequests > 0; --_videoRequests)
        _answers.Push({{}, watched ? "callMsg" : "callFail", watched ? "watched" : "closed"});
}

void DesktopHostShell::Poll(std::vector<HostMessage>& out) {
    if (engine::Runtime::TryCurrent()) {
        Advance(engine::Time::unscaledDeltaTime());
        // The two promotions on demand, as the host would offer them.
        if (engine::Input::GetKeyDown(engine::KeyCode::F7))
            _answers.Push({{}, "callAcceptOperate", TarnOperate::RP});
        if (engine::Input::GetKeyDown(engine::KeyCode::F8))
            _answers.Push({{}, "callAcceptOperate", TarnOperate::LBR});
    }
    _answers.TakeDue(out);
}

}  // namespace toyfront
