#pragma once
// The panel layer's own small economy, apart from the player profile's money: a coin balance the
// panel shops spend and the reward panels fill, the stamina ("brawns") every battle start costs
// one point of and that comes back one point per 300 s up to 10, the count of unlocked campaign
// levels, and the mode and level picked for the next battle. Values are read from the settings
// store on first use and cached; every change is written straight back and saved at once, so a
// crash never loses a completed change.
//
// One store per runtime (each test gets its own), created on first use. The regeneration stamp is
// local wall-clock time; `clock` says what "now" is, so tests set it instead of waiting.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace toyfront {

class BrawnManager {
public:
    using Clock = std::function<std::chrono::local_seconds()>;

    // What one regeneration tick saw and did.
    struct Regeneration {
        std::chrono::seconds span{0};  // from the stamp to now, as the timer shows it
        int credited = 0;              // whole periods credited (0: nothing changed)
    };

    static BrawnManager& Instance();

    // Caches; a cached value equal to its sentinel (0, -1, "", 1) is read from the store again.
    int coins = 0;
    std::string CoinsPPName = "KorvessaCoins";
    int brawns = -1;
    std::string BrawnsPPName = "KorvessaBrawns";
    // Cap of the time regeneration (rewards may go above it).
    int BrawnsMax = 10;
    // Seconds per regenerated point.
    int BrawnsTime = 300;
    std::string getBrawnsTime;
    std::string BrawnsTimePPName = "KorvessaBrawnsTime";
    // Next battle: 1 campaign level, 2 sandbox; the campaign level counted from 1. Memory only.
    int tempModeId = 1;
    int tempLevelId = 1;
    std::string levelSaveName = "KorvessaLevels";
    int levels = 1;

    // Local wall-clock now. Defaults to the system clock in the local time zone.
    Clock clock;

    int Coins();
    void setCoins(int value);
    void AddCoins(int coinsNum);
    // Does not check the balance: callers check Coins() first.
    void DelCoins(int coinsNum);

    int Brawns();
    void setBrawns(int value);
    // A reward: no cap.
    void AddBrawns(int brawnNum);
    // The regeneration credit: never above BrawnsMax (a count above it comes down to it).
    void AddBrawnByTime(int brawnNum);

    // The regeneration stamp, FormatStamp text of local time.
    const std::string& GetBrawnsTime();
    void setGetBrawnsTime(std::string value);

    int Levels();
    void setLevels(int value);
    void NextLevel();

    // The rule of every "play" button: without stamina shows BrawnPanel and returns false;
    // otherwise takes one point and returns true.
    bool SpendBrawnToPlay();

    // One regeneration tick (the home panel runs it every frame while it is live): when more
    // than BrawnsTime seconds have passed since the stamp, credits the whole periods and resets
    // the stamp to now, dropping the rest of the last period. A stamp that is missing, unreadable
    // or in the future (the clock was set back) is reset to now without a credit.
    Regeneration TickRegeneration();

    // Minutes and seconds components of a span, without leading zeros: 4 min 7 s is "4:7".
    static std::string FormatTimer(std::chrono::seconds span);
    // "yyyy-mm-dd hh:mm:ss", and back; nullopt for anything else.
    static std::string FormatStamp(std::chrono::local_seconds t);
    static std::optional<std::chrono::local_seconds> ParseStamp(std::string_view text);
    // The system clock as local wall-clock time.
    static std::chrono::local_seconds SystemNow();

    std::chrono::local_seconds Now() const;

    BrawnManager(const BrawnManager&) = delete;
    BrawnManager& operator=(const BrawnManager&) = delete;
    ~BrawnManager() = default;

private:
    BrawnManager();
    void StoreInt(const std::string& key, int value);
};

}  // namespace toyfront
