#pragma once
// The seven-day sign-in sheet. Day 1 is the calendar day of the first sign-in; each later local
// calendar day opens the next entry. Signing in today pays that entry's coins; a missed earlier
// day can be signed afterwards for a rewarded video. Once the seven days are over, the next
// opening starts a fresh sheet with today as day 1.
//
// "Today" is the panel layer's clock (BrawnManager::Now), never the wall clock read here, so a
// test or a changed device clock is seen the same way. Against a clock set back:
//   - a day is paid at most once: the last day a sign-in was paid is stored ("checkLastDay") and
//     no sign-in is paid again until the clock has passed it;
//   - a day before the first sign-in counts as the first day; nothing stored is dropped.
// Entries are stored as signed (2) or not (0); "not yet open" is only drawn, never stored, so a
// day that opens and is missed can always be made up.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class SignPanel final : public BasePanel {
public:
    // Entry states.
    static constexpr int kNotSigned = 0;
    static constexpr int kNotOpen = 1;
    static constexpr int kSigned = 2;
    // Children of a day entry.
    static constexpr int kLockedChild = 3;
    static constexpr int kSignTodayChild = 4;
    static constexpr int kSignedChild = 5;
    // The reward tag of the make-up video.
    static constexpr const char* kVideoTag = "sign";
    static constexpr const char* kCountKey = "checkDayCount";
    static constexpr const char* kFirstDayKey = "checkDay";
    static constexpr const char* kRecordKey = "CheckInRecord";
    static constexpr const char* kLastSignKey = "checkLastDay";

    engine::Ref<engine::Button> closeBtn;
    // One per day, in day order.
    std::vector<engine::Ref<engine::GameObject>> checkInButtons;
    std::array<int, 7> checkInRecords{};
    // Index of today's entry: calendar days since the first sign-in.
    int diffDay = 0;
    // The entry picked for a make-up sign-in.
    int signId = 0;
    int rewardDay = 7;

    void Init() override;
    // The entrance animation, then the host's common advert.
    void ShowPanel() override;
    // The exit animation, then the host's home advert.
    void HidePanel(std::function<void()> cellBack) override;

    // Today's sign-in (id: the day number pressed, from 1; the reward follows today's entry).
    void Sign(int id);
    // A missed day's sign-in for a rewarded video (id: the day number, from 1).
    void BuSign(int id);
    // Pays the coins of entry today and shows the notice.
    static void GetReward(int today);
    // Coins of an entry: 200, 400, 600, 700, 900, 1000, 5000.
    static int RewardOf(int entry);

    // Re-reads the stored sheet against today and redraws the entries.
    void Refresh();

    // "yyyy-mm-dd" of a local time, and back (nullopt for anything else).
    static std::string FormatDay(std::chrono::local_seconds t);
    static std::optional<std::chrono::local_days> ParseDay(std::string_view text);

    // The template "UI/SignPanel".
    static void BuildTemplate(engine::GameObject& root);

private:
    static std::chrono::local_seconds Now();
    void ReadSheet();
    void Draw();
    void StoreRecords() const;
    // Clears the sheet so that the next sign-in is day 1.
    void StartNewSheet();

    bool _closeWired = false;
};

}  // namespace toyfront
