/*
 * Runs the sign-in sheet on top of stored settings. ReadSheet turns the stored keys and the panel
 * clock into diffDay and checkInRecords, and Draw turns those two into what each day card shows.
 * Sign and BuSign both read the sheet again before deciding, because diffDay may be out of date by
 * the time a card is pressed. They write the result to the settings, pay through GetReward and
 * then redraw. BuildTemplate lays out the cards in the child order that Draw indexes.
 */
#include "game/panels/SignPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFactory.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"
#include "game/panels/RewardNotice.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Log;
using engine::Settings;
namespace chr = std::chrono;

namespace {

// The suffix is the entry index from 0, not the day number: day 4 is stored under
// "CheckInRecord3".
std::string RecordKey(int i) {
    return std::string(SignPanel::kRecordKey) + std::to_string(i);
}

// The live sign-in sheet, if one is open (a video answer may come after it closed).
SignPanel* LiveSheet() {
    // Searches the panel map directly, so a sheet that is not there gives null and the search
    // itself adds no entry.
    auto& dic = UIManager::Instance().panelDic;
    auto it = dic.find(UIManager::PanelKey<SignPanel>());
    return it == dic.end() ? nullptr : dynamic_cast<SignPanel*>(it->second.get());
}

}  // namespace

chr::local_seconds SignPanel::Now() {
    return BrawnManager::Instance().Now();
}

// Month and day are zero-padded, so a four-digit year gives exactly the ten characters that
// ParseDay accepts.
std::string SignPanel::FormatDay(chr::local_seconds t) {
    const chr::year_month_day ymd(chr::floor<chr::days>(t));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

// Checks the shape, then the digits, then the calendar. Each stage relies on the one before it:
// the length check makes the fixed indexes valid, and the digit check means std::stoi cannot throw
// or accept a sign or a space.
std::optional<chr::local_days> SignPanel::ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0;
    unsigned m = 0, d = 0;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    y = std::stoi(std::string(text.substr(0, 4)));
    m = static_cast<unsigned>(std::stoi(std::string(text.substr(5, 2))));
    d = static_cast<unsigned>(std::stoi(std::string(text.substr(8, 2))));
    const chr::year_month_day ymd{chr::year(y), chr::month(m), chr::day(d)};
    // Digits alone do not make a date: month 13 or 30 February gets this far and is rejected here.
    if (!ymd.ok()) return std::nullopt;
    return chr::local_days(ymd);
}

// Takes the entry index, not the day number: entry 3 (day 4) gives 700 and entry 6 gives 5000. An
// index outside 0 to 6 gives the first amount, 200, so the table is never read out of bounds.
int SignPanel::RewardOf(int entry) {
    static constexpr int kCoins[] = {200, 400, 600, 700, 900, 1000, 5000};
    if (entry < 1 || entry > 6) return kCoins[0];
    return kCoins[entry];
}

void SignPanel::Init() {
    // onClick collects handlers, so without this flag a second Init would make one press close the
    // panel and play the sound twice.
    if (!_closeWired) {
        _closeWired = true;
        if (engine::Button* close = closeBtn.get()) {
            close->onClick += [] {
                UIManager::Instance().HidePanel<SignPanel>();
                PanelSound::Play(PanelSound::kButton);
            };
        }
    }
    Refresh();
}

void SignPanel::Refresh() {
    ReadSheet();
    Draw();
}

// The last paid day (kLastSignKey) is not deleted. Sign compares today with it, so renewing the
// sheet does not allow a second payment on the same day. Setting diffDay to 0 makes the next
// sign-in fill entry 0.
void SignPanel::StartNewSheet() {
    Settings::DeleteKey(kCountKey);
    Settings::DeleteKey(kFirstDayKey);
    for (int i = 0; i < 7; ++i) Settings::DeleteKey(RecordKey(i));
    Settings::Save();
    diffDay = 0;
}

// Brings diffDay and checkInRecords in line with the store and the clock. It may also write, since
// a sheet that is over or has an unreadable first day is cleared here. The day has to be settled
// before the records are read, because the loop below uses diffDay to tell open entries from
// closed ones.
void SignPanel::ReadSheet() {
    // The count goes up with each paid sign-in, so below 1 there is no first day to measure from.
    if (Settings::GetInt(kCountKey, 0) >= 1) {
        const std::string stored = Settings::GetString(kFirstDayKey);
        const std::optional<chr::local_days> first = ParseDay(stored);
        if (!first) {
            Log::Warning("SignPanel: the first sign-in day \"", stored,
                         "\" does not read; a new sheet starts");
            StartNewSheet();
        } else {
            const int days = AdShow::AdDayDiff(chr::local_seconds(*first), Now());
            // With rewardDay at 7, differences 0 to 6 belong to the sheet and 7 starts a new one.
            // This also keeps diffDay a valid index into the seven records.
            if (days >= rewardDay) {
                Log::Info("SignPanel: the sheet of ", stored, " is over; a new sheet starts");
                StartNewSheet();
            } else {
                // A clock set back before the first day shows the first day (already signed).
                diffDay = std::max(days, 0);
            }
        }
    }
    Log::Info(diffDay);
    for (int i = 0; i < 7; ++i) {
        const int stored = Settings::GetInt(RecordKey(i), kNotSigned);
        // Only the signed value is trusted from the store; anything else reads as not signed.
        checkInRecords[i] = stored == kSigned ? kSigned : kNotSigned;
        // With diffDay 2, entries 3 to 6 become not open unless they are signed. A signed later
        // entry can occur when the clock was set back, and it stays signed.
        if (i > diffDay && checkInRecords[i] != kSigned) checkInRecords[i] = kNotOpen;
    }
}

void SignPanel::Draw() {
    for (int i = 0; i < static_cast<int>(checkInButtons.size()) && i < 7; ++i) {
        engine::GameObject* entry = checkInButtons[i].get();
        // Draw reaches children by index up to 5, so a card needs at least six; a card that is
        // gone or has fewer is skipped.
        if (!entry || entry->transform()->childCount() <= kSignedChild) continue;
        auto child = [&](int c) { return entry->transform()->GetChild(c)->gameObject(); };
        const int state = checkInRecords[i];
        // At most one of today and missed holds for a card: today needs i equal to diffDay, missed
        // needs i below it. The sign button and the make-up offer share one place on the card and
        // so never overlap.
        const bool today = i == diffDay && state != kSigned;
        const bool missed = state == kNotSigned && i < diffDay;
        child(kLockedChild)->SetActive(!today && state == kNotOpen);
        child(kSignTodayChild)->SetActive(today);
        child(kSignedChild)->SetActive(state == kSigned);
        // The make-up offer (a missed day's template look) only where a make-up is possible.
        if (engine::Transform* makeUp = entry->transform()->Find("MakeUp"))
            makeUp->gameObject()->SetActive(missed);
    }
}

// Folds "not open" into "not signed", so the store holds just 0 or 2. It does not call
// Settings::Save; the caller does that.
void SignPanel::StoreRecords() const {
    for (int i = 0; i < 7; ++i)
        Settings::SetInt(RecordKey(i), checkInRecords[i] == kSigned ? kSigned : kNotSigned);
}

void SignPanel::Sign(int id) {
    // The pressed day is only remembered; diffDay picks the entry that is signed. Pressing day 5
    // while diffDay is 2 signs entry 2.
    signId = id - 1;
    ReadSheet();  // the day may have turned since the sheet was drawn
    const int count = Settings::GetInt(kCountKey, 0);
    const std::optional<chr::local_days> last = ParseDay(Settings::GetString(kLastSignKey));
    const chr::local_days today = chr::floor<chr::days>(Now());
    // Two separate guards. A count of 1 or more with diffDay 0 means the first day is already
    // signed. The second refuses any day up to and including the last paid one, which covers a
    // clock set back as well as a second press on the same day.
    if ((count >= 1 && diffDay <= 0) || (last && today <= *last)) {
        AdShow::AdAlert("今日已签到!", "Signed in!");
        Draw();
        return;
    }
    if (checkInRecords[diffDay] == kNotSigned || checkInRecords[diffDay] == kNotOpen) {
        checkInRecords[diffDay] = kSigned;
        // Counts the missed days before today, for the log only; the range stops short of diffDay,
        // so today is left out.
        const auto unsigned_ =
            std::count(checkInRecords.begin(), checkInRecords.begin() + diffDay, kNotSigned);
        Log::Info("今日签到成功，未签到天数为", unsigned_);
        Settings::SetInt(kCountKey, count + 1);
        // The first day is the anchor from which ReadSheet measures diffDay. Writing it again on a
        // later entry would shift the whole sheet.
        if (diffDay == 0) Settings::SetString(kFirstDayKey, FormatDay(Now()));
        Settings::SetString(kLastSignKey, FormatDay(Now()));
        StoreRecords();
        Settings::Save();
        GetReward(diffDay);
    } else {
        Log::Info("今日已签到");
        StoreRecords();
        Settings::Save();
    }
    Refresh();
}

// Offers a video for a missed day and pays only when the answer says it was watched to the end.
// With diffDay 3, day 2 (entry 1) qualifies if unsigned, while day 4 (entry 3) is today and is
// refused.
void SignPanel::BuSign(int id) {
    signId = id - 1;
    Log::Info("补签", id);
    ReadSheet();
    if (signId < 0 || signId >= diffDay || signId >= 7 || checkInRecords[signId] != kNotSigned) {
        // Only a missed day of this sheet can be made up: not today, not a day to come, not one
        // already signed.
        Draw();
        return;
    }
    // The callback holds copies of the entry and the first day, not the panel, which may be gone
    // when the answer arrives. The first day identifies the sheet the offer was made for.
    const int entry = signId;
    const std::string sheet = Settings::GetString(kFirstDayKey);
    ClientIdeSystem::Control(
        "ADShowVideo", kVideoTag, true, VideoCallback([entry, sheet](bool watched) {
            if (!watched) {
                AdShow::AdAlert("观看完整视频才能补签成功!",
                                "Only by watching the complete video can the endorsement be successful!");
                return;
            }
            // The answer comes later: the sheet may have been renewed or the day signed since.
            if (Settings::GetString(kFirstDayKey) != sheet ||
                Settings::GetInt(RecordKey(entry), kNotSigned) == kSigned) {
                Log::Info("SignPanel: make-up of entry ", entry, " no longer applies");
                return;
            }
            // Written straight to the store, since no panel may be open to hold the record. The
            // count and the last paid day stay as they are, so a make-up does not use up today's
            // sign-in.
            Settings::SetInt(RecordKey(entry), kSigned);
            Settings::Save();
            GetReward(entry);
            if (SignPanel* live = LiveSheet()) live->Refresh();
        }));
}

// The argument is an entry index from 0. The coins are added before the notice is shown, so the
// payment does not depend on the notice being closed.
void SignPanel::GetReward(int today) {
    const int coins = RewardOf(today);
    BrawnManager::Instance().AddCoins(coins);
    RewardNotice::Show(RewardNotice::kCoins, coins, [] { RewardNotice::RefreshHome(); });
}

void SignPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void SignPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void SignPanel::BuildTemplate(engine::GameObject& root) {
    using engine::Color;
    using engine::Vector2;
    auto* panel = root.AddComponent<SignPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* box =
        PanelTemplates::AddBox(form, "Window", Vector2(0, 0), Vector2(1160, 520), RewardArt::kWindow, 24)
            ->transform();
    RewardArt::AddTitle(box, Vector2(0, 210), "每日签到", "Daily sign-in");
    panel->closeBtn = RewardArt::AddCloseButton(box, Vector2(548, 228));

    // The handlers hold this reference and test it on each press, so a press after the panel is
    // gone does nothing but play the sound.
    engine::Ref<SignPanel> self(panel);
    for (int i = 0; i < 7; ++i) {
        const int day = i + 1;
        const bool big = i == 6;
        // Cards are 160 apart and centred: entry 0 sits at -480, entry 3 at 0 and entry 6 at 480.
        const Vector2 at(-480 + i * 160.f, -30);
        engine::Button* card =
            PanelTemplates::AddButton(box, "Day" + std::to_string(day), at, Vector2(146, 330),
                                      big ? RewardArt::kGold : RewardArt::kCard);
        engine::Transform* t = card->transform();
        // 0: the day, 1: the prize, 2: the make-up offer, then the three marks at 3, 4, 5.
        PanelTemplates::AddLabel(t, "Day", Vector2(0, 132), Vector2(140, 44),
                                 "第" + std::to_string(day) + "天", "Day " + std::to_string(day), 28,
                                 RewardArt::kInk);
        engine::GameObject* prize = PanelTemplates::AddChild(t, "Prize", Vector2(0, 34), Vector2(140, 140));
        RewardArt::AddCoinStack(prize->transform(), Vector2(0, 18), big ? 96 : 76);
        PanelTemplates::AddLabel(prize->transform(), "Amount", Vector2(0, -56), Vector2(140, 50),
                                 std::to_string(RewardOf(i)), std::to_string(RewardOf(i)), 28,
                                 RewardArt::kInk);
        engine::GameObject* makeUp =
            PanelTemplates::AddChild(t, "MakeUp", Vector2(0, -118), Vector2(126, 56));
        RewardArt::AddVideoBadge(makeUp->transform(), "补签", "Make up");

        engine::Image* locked = PanelTemplates::AddBox(t, "Locked", Vector2(0, 0), Vector2(146, 330),
                                                       Color(0.1f, 0.12f, 0.16f, 0.62f), 20);
        // The shade covers the whole card, so it must let presses through to what lies beneath it.
        locked->setRaycastTarget(false);
        RewardArt::AddIcon(locked->transform(), engine::IconKind::Lock, Vector2(0, -110), 48,
                           Color(1, 1, 1, 0.9f));

        engine::Button* sign =
            PanelTemplates::AddButton(t, "SignBtn", Vector2(0, -118), Vector2(126, 56), RewardArt::kGreen);
        PanelTemplates::AddLabel(sign->transform(), "Label", Vector2(0, 0), Vector2(120, 50), "签到",
                                 "Sign in", 26);
        sign->onClick += [self, day] {
            if (SignPanel* p = self.get()) p->Sign(day);
            PanelSound::Play(PanelSound::kButton);
        };

        engine::Image* signed_ = PanelTemplates::AddBox(t, "Signed", Vector2(0, 0), Vector2(146, 330),
                                                        Color(0.16f, 0.5f, 0.26f, 0.55f), 20);
        signed_->setRaycastTarget(false);
        RewardArt::AddIcon(signed_->transform(), engine::IconKind::Check, Vector2(0, -110), 60,
                           Color(1, 1, 1, 1));

        // The whole card is the make-up button. It is wired for each day, and BuSign turns away
        // the days that were not missed.
        card->onClick += [self, day] {
            if (SignPanel* p = self.get()) p->BuSign(day);
            PanelSound::Play(PanelSound::kButton);
        };
        // Pushed in day order, because Draw pairs checkInButtons[i] with checkInRecords[i].
        panel->checkInButtons.push_back(card->gameObject());
    }
}

}  // namespace toyfront
