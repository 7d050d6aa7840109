#pragma once
// The advert and notice facade of the panels and menus: one operation per advert placement, the
// bilingual alert and text pick, the exit and channel checks, and the day count of the sign-in
// sheet. Everything goes through ClientIdeSystem.
#include <chrono>
#include <functional>
#include <string>

namespace toyfront {

class AdShow {
public:
    // Native-advert placements ("ADShowNative" with a placement code).
    static void AdCom();          // "101": opening of most pop-up panels
    static void AdLoad();         // "102": start of a loading screen
    static void AdLoadEnd();      // "144": end of a loading screen
    static void AdWin();          // "TestADShowNative" "103"
    static void AdLost();         // "TestADShowNative" "104"
    static void AdLevelChoose();  // "105"
    static void AdHome();         // "106"
    static void AdOther();        // "107"
    static void AdInGame();       // "108"
    static void AdInGamePause();  // "109"
    static void AdStartToGame();  // "110"
    // AdCom, then "TestADInterstitial".
    static void AdPause();

    static void AdQuit();     // "ADShowQuit"
    static void AdLogout();   // "onLogout"
    static void AdYscl();     // "YinSiZhengCe"
    static void AdMore();     // "ADShowMoreExciting"
    static void AdSideBar();  // "onShowSideCardView"
    static void AdVibShort();
    static void AdVibLong();

    // "ADShowAlert" with ch when the current language is Chinese, else en.
    static void AdAlert(const std::string& ch, const std::string& en);
    // ch when the current language is Chinese, else en.
    static std::string AdFanYi(const std::string& ch, const std::string& en);

    // Asks for the channel record; when it arrives runs action if the channel allows an exit
    // screen (showExit), else exitAction. A missing one is skipped.
    static void AdQuitFrom(std::function<void()> action, std::function<void()> exitAction);
    // Asks for the channel record and runs action only when the channel is oppo.
    static void AdIsOppo(std::function<void()> action);

    // Whole calendar days from the date of dateStart to the date of dateEnd; the times of day
    // are ignored, so 23:59 to 00:01 the next day is 1 and an earlier end is negative. Both are
    // local (wall-clock) times.
    static int AdDayDiff(std::chrono::local_seconds dateStart, std::chrono::local_seconds dateEnd);
    // "yyyy-mm-dd hh:mm:ss", as AdDayDiff logs it.
    static std::string FormatDateTime(std::chrono::local_seconds t);
};

}  // namespace toyfront
