// Settings: the audio switches, what the channel shows, exit and logout.
#include <gtest/gtest.h>

#include "game/battle/BKMusic.h"
#include "game/battle/SoundLibrary.h"
#include "game/panels/ExitPanel.h"
#include "game/panels/LogoutPanel.h"
#include "game/panels/SettingPanel.h"
#include "tests/playloop/PlayLoopFixture.h"

namespace toyfront::test {
namespace {

// Opens the settings panel the way a player would, clicks its buttons and compares three things:
// which buttons show, the volumes held by the music object, and the calls the host recorded. What
// the channel allows comes from a JSON record scripted as the host's answer to callChannel, and
// that has to be in place before Open(). Each table row hides the panel again, so the next row
// opens it under its own settings.
class SettingsTest : public PlayLoopFixture {
protected:
    SettingPanel* Open() {
        SettingPanel* p = ui().ShowPanel<SettingPanel>();
        Seconds(0.4f);
        return p;
    }
};

TEST_F(SettingsTest, TheSwitchShowsTheStoredAudioStateAndTurnsItOffAndOn) {
    SoundLibrary::RegisterClips();
    SoundLibrary::CreateBKMusic();
    BKMusic* music = BKMusic::Instance();
    ASSERT_NE(music, nullptr);
    struct Row {
        float stored;
        bool offShown;  // the turn-off button: audio is on
    } rows[] = {{1.f, true}, {0.f, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        music->setMusicValue(r.stored);
        SettingPanel* p = Open();
        EXPECT_EQ(Active(p->musicCloseBtn.get()), r.offShown);
        EXPECT_EQ(Active(p->musicOpenBtn.get()), !r.offShown) << "with audio off the turn-on button shows";
        // The pause lets the closing panel finish before the next row opens it again.
        ui().HidePanel<SettingPanel>();
        Seconds(0.6f);
    }
    // Start from audio on, because the turn-off button clicked first shows only then. The value
    // then goes 1, 0, 1.
    music->setMusicValue(1.f);
    SettingPanel* p = Open();
    Click(p->musicCloseBtn);
    EXPECT_EQ(music->MusicValue(), 0.f);
    EXPECT_TRUE(Active(p->musicOpenBtn.get()));
    EXPECT_FALSE(Active(p->musicCloseBtn.get()));
    Click(p->musicOpenBtn);
    EXPECT_EQ(music->MusicValue(), 1.f);
    // Music is back at 1 here, so finding it still at 1 below proves the two pairs are
    // independent.
    Click(p->soundCloseBtn);
    EXPECT_EQ(music->SoundValue(), 0.f) << "the sound pair switches the sound effects";
    EXPECT_EQ(music->MusicValue(), 1.f) << "and leaves the music";
    EXPECT_TRUE(Called({"TestADShowNative", "103"})) << "the win advert when the panel shows";
}

TEST_F(SettingsTest, TheChannelDecidesLogoutAndTheSupportAddress) {
    // The last row has an address but no showMail, so the address stays hidden; its text is null
    // and the text check is skipped.
    struct Row {
        const char* record;
        Language language;
        bool logout, mail;
        const char* text;
    } rows[] = {
        {R"({"showLogout": true, "showMail": true, "mail": "help@toyfront.example"})", Language::English,
         true, true, "Email:help@toyfront.example"},
        {R"({"showMail": true, "mail": "kf@toyfront.example"})", Language::Chinese, false, true,
         "客服邮箱:kf@toyfront.example"},
        {R"({"mail": "x@y"})", Language::English, false, false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        // Set before the panel opens, since the prefix in front of the address depends on the
        // language.
        LanguageManager::mLanguage = r.language;
        host->ClearAnswers();
        host->AnswerCalls("onChannelInfo", "callChannel", r.record);
        SettingPanel* p = Open();
        EXPECT_EQ(Active(p->logoutBtn.get()), r.logout);
        EXPECT_EQ(Active(p->email.get()), r.mail);
        if (r.text) {
            EXPECT_EQ(TextOf(p->email), r.text);
        }
        ui().HidePanel<SettingPanel>();
        Seconds(0.6f);
    }
}

TEST_F(SettingsTest, ExitAsksOnlyWhenTheChannelWantsTheQuestion) {
    struct Row {
        const char* record;
        bool asks;
    } rows[] = {{R"({"showExit": true})", true}, {"{}", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        host->ClearAnswers();
        // The first row ends with a recorded ADShowQuit, which would otherwise satisfy the second
        // row's check by itself.
        host->ClearCalls();
        host->AnswerCalls("onChannelInfo", "callChannel", r.record);
        SettingPanel* p = Open();
        Click(p->exitBtn);
        Seconds(0.4f);
        EXPECT_EQ(Shown("ExitPanel"), r.asks);
        EXPECT_EQ(Called({"ADShowQuit", ""}), !r.asks) << "no question: the host quits at once";
        if (r.asks) {
            ExitPanel* exit = Panel<ExitPanel>();
            // Answering no comes first: once yes has been clicked the quit call stays recorded,
            // and its absence could not be checked.
            Click(exit->noBtn);
            EXPECT_FALSE(Called({"ADShowQuit", ""}));
            Seconds(0.6f);
            Click(p->exitBtn);
            Seconds(0.4f);
            // Looked up again, because the earlier pointer belongs to the question that was
            // dismissed.
            Click(Panel<ExitPanel>()->yesBtn);
            EXPECT_TRUE(Called({"ADShowQuit", ""}));
        }
        ui().HidePanel<SettingPanel>();
        Seconds(0.6f);
    }
}

TEST_F(SettingsTest, LogoutConfirmsThroughTheHost) {
    // Without showLogout in the record the logout button is hidden.
    host->AnswerCalls("onChannelInfo", "callChannel", R"({"showLogout": true})");
    SettingPanel* p = Open();
    Click(p->logoutBtn);
    Seconds(0.4f);
    ASSERT_TRUE(Shown("LogoutPanel"));
    Click(Panel<LogoutPanel>()->noBtn);
    EXPECT_FALSE(Called({"onLogout", ""}));
    // Let the refused question close before asking for it again.
    Seconds(0.6f);
    Click(p->logoutBtn);
    Seconds(0.4f);
    Click(Panel<LogoutPanel>()->yesBtn);
    EXPECT_TRUE(Called({"onLogout", ""}));
}

}  // namespace
}  // namespace toyfront::test
