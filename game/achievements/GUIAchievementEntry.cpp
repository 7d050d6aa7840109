/*
 * Paints one list row from an achievement's progress record and wires its button. Two flags give
 * the state: completed with a reward waiting, completed without one, or still open; the colours,
 * the caption and the button follow from it. Widgets that are not set are skipped. A click goes to
 * the menu's Collect, which rebuilds the list, so a collected row is replaced rather than
 * repainted. The menu fills in the name, count and reward texts through the getters.
 */
#include "game/achievements/GUIAchievementEntry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/achievements/Achievement.h"
#include "game/achievements/AchievementIcons.h"
#include "game/achievements/GUIAchievementsMenu.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/PanelSound.h"

namespace toyfront {

engine::Text* GUIAchievementEntry::GoldText() const {
    return goldText.get();
}
engine::Text* GUIAchievementEntry::AchievementText() const {
    return achievementText.get();
}
engine::Text* GUIAchievementEntry::AchievementCountText() const {
    return achievementCountText.get();
}

void GUIAchievementEntry::SetAchievementState(Achievement& achievement, GUIAchievementsMenu& menu) {
    const bool pending = achievement.info.completed && achievement.info.giveRewardToPlayer;
    engine::Color back = colorClosedAchievement;
    engine::Color name = engine::Color::white();
    if (pending) {
        back = colorOpenedAchievement;
        name = colorTextCompletedAchievement;
    } else if (achievement.info.completed) {
        back = colorCompletedAchievement;
    }
    if (engine::Image* b = backImage.get()) b->setColor(back);
    if (engine::Text* t = achievementText.get()) t->setColor(name);
    if (engine::Text* t = achievementCountText.get()) t->setColor(name);
    // The casts to the common base let one loop handle images and a text; the coin widgets are
    // shown in all three states.
    for (engine::Component* c :
         {static_cast<engine::Component*>(goldImage.get()), static_cast<engine::Component*>(goldText.get()),
          static_cast<engine::Component*>(goldPanel.get())})
        if (c) c->gameObject()->SetActive(true);
    if (engine::Image* m = medalImage.get())
        m->setColor(achievement.info.completed ? AchievementIcons::MedalColor(achievement.sprite)
                                               : engine::Color(0.45f, 0.48f, 0.54f));
    if (engine::Image* i = iconImage.get()) {
        i->setSprite(AchievementIcons::Symbol(achievement.sprite));
        // Coloured art dims while the goal is open; a white symbol stays white on its medal.
        const bool art = AchievementIcons::HasArt(achievement.sprite);
        i->setColor(art && !achievement.info.completed ? engine::Color(1, 1, 1, 0.55f)
                                                       : engine::Color::white());
    }
    if (engine::Text* t = buttonText.get())
        t->setText(pending                      ? AdShow::AdFanYi("领取", "COLLECT")
                   : achievement.info.completed ? AdShow::AdFanYi("已领取", "DONE")
                                                : AdShow::AdFanYi("未完成", "OPEN"));

    if (engine::Button* button = achievementButton.get()) {
        // Only a waiting reward makes the button clickable, so open and collected rows cannot
        // reach Collect from here.
        button->setInteractable(pending);
        if (auto* face = button->gameObject()->GetComponent<engine::Image>())
            face->setColor(pending ? engine::Color(0.27f, 0.72f, 0.36f, 1)
                                   : engine::Color(0.36f, 0.4f, 0.47f, 1));
        // Listeners add up, so the old one goes first; otherwise a row set twice would call
        // Collect twice for one click.
        button->onClick.Clear();
        engine::Ref<GUIAchievementsMenu> owner(&menu);
        // The menu is checked through its Ref at click time, but this is a plain pointer: the
        // achievement must outlive the button's listener.
        Achievement* target = &achievement;
        button->onClick += [owner, target] {
            if (GUIAchievementsMenu* m = owner.get()) m->Collect(*target);
            PanelSound::Play(PanelSound::kButton);
        };
    }
}

}  // namespace toyfront
