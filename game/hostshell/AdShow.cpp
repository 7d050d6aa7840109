/*
 * Turns calls from panels and menus into named host operations sent through
 * ClientIdeSystem::Control. Most methods send one fixed operation and return without waiting for
 * an answer. AdQuitFrom and AdIsOppo instead hand over a callback and decide once the channel
 * record arrives. The text pick and the date helpers work locally, without the host.
 */
#include "game/hostshell/AdShow.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/LanguageManager.h"

namespace toyfront {

using engine::Log;

namespace {

// Covers the placements under "ADShowNative"; AdWin and AdLost use another operation name and so
// call Control themselves.
void Native(const char* code) {
    ClientIdeSystem::Control("ADShowNative", code);
}

}  // namespace

void AdShow::AdCom() {
    Native("101");
}
void AdShow::AdLoad() {
    Native("102");
}
void AdShow::AdLoadEnd() {
    Native("144");
}
void AdShow::AdWin() {
    ClientIdeSystem::Control("TestADShowNative", "103");
}
void AdShow::AdLost() {
    ClientIdeSystem::Control("TestADShowNative", "104");
}
void AdShow::AdLevelChoose() {
    Native("105");
}
void AdShow::AdHome() {
    Native("106");
}
void AdShow::AdOther() {
    Native("107");
}
void AdShow::AdInGame() {
    Native("108");
}
void AdShow::AdInGamePause() {
    Native("109");
}
void AdShow::AdStartToGame() {
    Native("110");
}

// Sends two requests in a fixed order: the native advert "101", then the interstitial with an
// empty argument.
void AdShow::AdPause() {
    AdCom();
    ClientIdeSystem::Control("TestADInterstitial", "");
}

void AdShow::AdQuit() {
    ClientIdeSystem::Control("ADShowQuit");
}
void AdShow::AdLogout() {
    ClientIdeSystem::Control("onLogout");
}
void AdShow::AdYscl() {
    ClientIdeSystem::Control("YinSiZhengCe");
}
void AdShow::AdMore() {
    ClientIdeSystem::Control("ADShowMoreExciting");
}
void AdShow::AdSideBar() {
    ClientIdeSystem::Control("onShowSideCardView");
}
void AdShow::AdVibShort() {
    ClientIdeSystem::Control("onVibrateShort");
}
void AdShow::AdVibLong() {
    ClientIdeSystem::Control("onVibrateLong");
}

// The language is settled here, so the host receives a single finished string.
void AdShow::AdAlert(const std::string& ch, const std::string& en) {
    ClientIdeSystem::Control("ADShowAlert", AdFanYi(ch, en));
}

// Reads the language at the moment of the call; a string picked earlier does not follow a later
// language change.
std::string AdShow::AdFanYi(const std::string& ch, const std::string& en) {
    return LanguageManager::mLanguage == Language::Chinese ? ch : en;
}

// Both actions are moved into the callback, as they must outlive this call until the record
// arrives. With showExit false and an empty exitAction, nothing runs.
void AdShow::AdQuitFrom(std::function<void()> action, std::function<void()> exitAction) {
    ClientIdeSystem::Control("onChannelInfo",
                             ChannelCallback([action = std::move(action),
                                              exitAction = std::move(exitAction)](const ChannelObj& channel) {
                                 const std::function<void()>& run = channel.showExit() ? action : exitAction;
                                 if (run) run();
                             }));
}

void AdShow::AdIsOppo(std::function<void()> action) {
    ClientIdeSystem::Control("onChannelInfo",
                             ChannelCallback([action = std::move(action)](const ChannelObj& channel) {
                                 // Logged for whatever channel answers, before the test that lets
                                 // just oppo run the action.
                                 Log::Info("渠道: ", ChannelName(channel.initChannel()));
                                 if (channel.initChannel() == Channel::oppo && action) action();
                             }));
}

int AdShow::AdDayDiff(std::chrono::local_seconds dateStart, std::chrono::local_seconds dateEnd) {
    using namespace std::chrono;
    // Flooring both ends before subtracting counts the midnights between them. From 10:00 on the
    // 1st to 09:00 on the 3rd gives 2, while flooring the 47-hour difference would give 1.
    const int days =
        static_cast<int>((floor<std::chrono::days>(dateEnd) - floor<std::chrono::days>(dateStart)).count());
    Log::Info(FormatDateTime(dateEnd), "-", FormatDateTime(dateStart), "=", days);
    return days;
}

std::string AdShow::FormatDateTime(std::chrono::local_seconds t) {
    using namespace std::chrono;
    // floor rounds towards the past, so t - day is not negative even before 1970: one second
    // before the epoch gives 1969-12-31 23:59:59.
    const local_days day = floor<days>(t);
    const year_month_day ymd(day);
    const hh_mm_ss<seconds> hms(t - day);
    // A four-digit year needs 19 characters and the terminator; snprintf cuts anything beyond the
    // buffer.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

}  // namespace toyfront
