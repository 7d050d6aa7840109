/*
 * Shows the audio state as two on/off switches and passes clicks on to BKMusic. Each switch is a
 * pair of buttons in one place, with one visible at a time. BuildTemplate creates them, Init
 * attaches the handlers, and ShowPairs picks the visible one from the current values at each
 * opening; after that each click swaps its own pair. Logout and the mail address stay hidden until
 * the host's channel information arrives.
 */
#include "game/panels/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BKMusic.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ChannelObj.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/ExitPanel.h"
#include "game/panels/LogoutPanel.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;
using L = MenuLayout;

namespace {

// Does nothing for an empty reference, so callers need not check each button.
void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
    if (engine::Button* button = b.get()) button->gameObject()->SetActive(shown);
}

// Every button of the panel plays the button sound after its action.
void OnClick(const engine::Ref<engine::Button>& b, std::function<void()> action) {
    // With no button the action is dropped. Otherwise it is moved into the handler, which owns it
    // from then on.
    if (engine::Button* button = b.get())
        button->onClick += [action = std::move(action)] {
            action();
            PanelSound::Play(PanelSound::kButton);
        };
}

}  // namespace

// A live music object has the current value; without one the stored setting is read. The default
// of 1 means that a player with nothing saved sees the music as on.
float SettingPanel::MusicValue() {
    if (BKMusic* music = BKMusic::Instance()) return music->MusicValue();
    return engine::Settings::GetFloat(BKMusic::kMusicValueKey, 1.f);
}

// Same order as MusicValue, under its own key, so the two switches are independent in storage.
float SettingPanel::SoundValue() {
    if (BKMusic* music = BKMusic::Instance()) return music->SoundValue();
    return engine::Settings::GetFloat(BKMusic::kSoundValueKey, 1.f);
}

void SettingPanel::Init() {
    // The handlers hold this reference instead of a bare this and test it on each use, because a
    // host reply can arrive when the panel is no longer there.
    engine::Ref<SettingPanel> self(this);
    // The reply decides whether logout and the mail line appear. The text is set even when the
    // line stays hidden, and its caption is chosen by language when the reply arrives.
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([self](const ChannelObj& channel) {
                                 SettingPanel* p = self.get();
                                 if (!p) return;
                                 SetShown(p->logoutBtn, channel.showLogout());
                                 if (engine::Text* t = p->email.get()) {
                                     t->gameObject()->SetActive(channel.showMail());
                                     t->setText(AdShow::AdFanYi("客服邮箱:", "Email:") + channel.mail());
                                 }
                             }));
    OnClick(closeBtn, [] { UIManager::Instance().HidePanel<SettingPanel>(); });
    // The exit and logout buttons only open their pop-ups; this panel is not hidden.
    OnClick(exitBtn, [] { UIManager::Instance().ShowPanel<ExitPanel>(); });
    OnClick(logoutBtn, [] { UIManager::Instance().ShowPanel<LogoutPanel>(); });
    // The buttons swap first and the audio call follows, so the switch changes even when there is
    // no music object to act on.
    OnClick(musicOpenBtn, [self] {
        if (SettingPanel* p = self.get()) {
            SetShown(p->musicOpenBtn, false);
            SetShown(p->musicCloseBtn, true);
        }
        if (BKMusic* music = BKMusic::Instance()) music->OpenSounds();
    });
    OnClick(musicCloseBtn, [self] {
        if (SettingPanel* p = self.get()) {
            SetShown(p->musicOpenBtn, true);
            SetShown(p->musicCloseBtn, false);
        }
        if (BKMusic* music = BKMusic::Instance()) music->StopSounds();
    });
    // The sound pair switches the sound effects alone, leaving the music as it is.
    OnClick(soundOpenBtn, [self] {
        if (SettingPanel* p = self.get()) {
            SetShown(p->soundOpenBtn, false);
            SetShown(p->soundCloseBtn, true);
        }
        if (BKMusic* music = BKMusic::Instance()) music->OpenSound();
    });
    OnClick(soundCloseBtn, [self] {
        if (SettingPanel* p = self.get()) {
            SetShown(p->soundOpenBtn, true);
            SetShown(p->soundCloseBtn, false);
        }
        if (BKMusic* music = BKMusic::Instance()) music->StopSound();
    });
}

// Any value above 0 counts as on: at 0.3 the turn-off button shows, at 0 the turn-on button.
// Setting both buttons of a pair from one flag keeps exactly one of them visible.
void SettingPanel::ShowPairs() {
    const bool music = MusicValue() > 0, sound = SoundValue() > 0;
    SetShown(musicCloseBtn, music);
    SetShown(musicOpenBtn, !music);
    SetShown(soundCloseBtn, sound);
    SetShown(soundOpenBtn, !sound);
}

// The pairs are read again at each opening, since the values may have changed while the panel was
// closed.
void SettingPanel::ShowPanel() {
    BasePanel::ShowPanel();
    ShowPairs();
    AdShow::AdWin();
}

// Asks for the home advert, in contrast to the win advert on opening, and does so without waiting
// for cellBack.
void SettingPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void SettingPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<SettingPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(680, 520), "设置", "Settings");
    panel->closeBtn = L::AddCloseButton(window);

    // Two rows: a caption and the switch, whose two buttons share one place.
    struct Pair {
        const char* name;
        const char* zh;
        const char* en;
        float y;
        // Addresses of the panel's own references, so the loop below can store each new button in
        // the right field.
        engine::Ref<engine::Button>* open;
        engine::Ref<engine::Button>* close;
    } pairs[] = {{"Music", "音乐", "Music", 120, &panel->musicOpenBtn, &panel->musicCloseBtn},
                 {"Sound", "音效", "Sound", 20, &panel->soundOpenBtn, &panel->soundCloseBtn}};
    for (const Pair& p : pairs) {
        PanelTemplates::AddLabel(window, std::string(p.name) + "Label", Vector2(-150, p.y), Vector2(240, 60),
                                 p.zh, p.en, 32);
        // The caption tells the present state, not the action: the button that turns audio on
        // reads OFF in the locked colour, and its partner reads ON in green.
        engine::Button* on = L::AddTextButton(window, std::string(p.name) + "OpenBtn", Vector2(140, p.y),
                                              Vector2(200, 72), L::kLocked, "已关闭", "OFF", 28);
        L::AddIcon(on->transform(), engine::IconKind::SoundOff, Vector2(-70, 0), Vector2(36, 36));
        engine::Button* off = L::AddTextButton(window, std::string(p.name) + "CloseBtn", Vector2(140, p.y),
                                               Vector2(200, 72), L::kGreen, "已开启", "ON", 28);
        L::AddIcon(off->transform(), engine::IconKind::SoundOn, Vector2(-70, 0), Vector2(36, 36));
        // Both buttons sit at the same spot, so one has to start hidden. The template starts in
        // the on state, and ShowPairs corrects it when the panel is shown.
        on->gameObject()->SetActive(false);
        *p.open = on;
        *p.close = off;
    }
    panel->exitBtn = L::AddTextButton(window, "ExitBtn", Vector2(-130, -100), Vector2(220, 72), L::kRed,
                                      "退出游戏", "Exit game", 28);
    panel->logoutBtn = L::AddTextButton(window, "LogoutBtn", Vector2(130, -100), Vector2(220, 72), L::kOrange,
                                        "退出登录", "Log out", 28);
    // Hidden until the channel asks for them.
    panel->logoutBtn.get()->gameObject()->SetActive(false);
    // Only the place and style are set here; the text comes with the channel reply in Init.
    panel->email =
        L::AddValue(window, "Email", Vector2(0, -200), Vector2(620, 40), 24, Color(1, 1, 1, 0.85f));
    panel->email.get()->gameObject()->SetActive(false);
}

}  // namespace toyfront
