// The panel registry: show / get / hide, one instance per class, drawing order, Init once per
// instance, survival across scene loads, and what happens without a template.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/panels/BrawnPanel.h"

namespace toyfront::test {
namespace {

// Works the registry through ShowPanel, GetPanel and HidePanel and watches panelDic, the canvas
// children and the probe panels' counters. A panel is created by the first show or get, runs Init
// in its first active frame, and stays registered until its exit ends. A show before that point
// cancels the exit and keeps the instance; a later one builds a new panel. ProbePanel::created
// goes up in Awake, which OtherPanel and PlainPanel inherit, so it counts the panels of all three
// classes together.
class PanelRegistryTest : public PanelFixture {
protected:
    // Left open by the design: without care the old exit would destroy the panel just shown again.
    template <class T>
    void ExpectShowingDuringTheExitKeepsThePanel() {
        T* panel = ui().ShowPanel<T>();
        ASSERT_NE(panel, nullptr);
        engine::Ref<T> ref(panel);
        Frames(30);
        ui().HidePanel<T>();
        // Ten of the exit's 30 frames, so the show below comes while the exit is still running.
        Frames(10);
        EXPECT_TRUE(panel->hiding());
        EXPECT_EQ(ui().ShowPanel<T>(), panel);
        EXPECT_FALSE(panel->hiding());
        // Outlasts both the 20 frames left of the old exit and a whole new entrance, so a leftover
        // tween or a late destroy would have shown by now.
        Frames(90);
        ASSERT_TRUE(ref) << "still alive after the old exit would have ended";
        EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
        EXPECT_EQ(ui().GetPanel<T>(), panel);
        // The exit was taking alpha and scale to 0 and y to -1100; each must be back at its
        // resting value.
        EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 1.f);
        EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha(), 1.f);
        EXPECT_FLOAT_EQ(panel->formTransForm->transform()->localScale().x, 1.f);
        EXPECT_EQ(panel->formTransForm->transform()->localPosition(), engine::Vector3::zero());
        EXPECT_EQ(panel->inits, 1);
    }
};

TEST_F(PanelRegistryTest, KeysAreShortClassNames) {
    // The namespace is left out of the key, which matches the short name the fixture gives to
    // RegisterPanel.
    EXPECT_EQ(UIManager::PanelKey<ProbePanel>(), "ProbePanel");
    EXPECT_EQ(UIManager::PanelKey<BrawnPanel>(), "BrawnPanel");
}

TEST_F(PanelRegistryTest, ShowingALivePanelAgainReusesItOnTopWithoutASecondInit) {
    ProbePanel* probe = ui().ShowPanel<ProbePanel>();
    ASSERT_NE(probe, nullptr);
    // Lets Init run before the second show; otherwise showsBeforeInit would come out as 2.
    Frames(1);
    OtherPanel* other = ui().ShowPanel<OtherPanel>();
    ASSERT_NE(other, nullptr);
    Frames(1);
    engine::Transform* canvas = ui().Canvas();
    // Later siblings are drawn over earlier ones, so the panel on top is the last child.
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), other->transform()) << "the newest is drawn on top";

    EXPECT_EQ(ui().ShowPanel<ProbePanel>(), probe);
    Frames(1);
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), probe->transform())
        << "shown again, brought to the top";
    // One ProbePanel and one OtherPanel; a 3 would mean that showing the live panel again had
    // built another.
    EXPECT_EQ(ProbePanel::created, 2);
    EXPECT_EQ(probe->shows, 2);
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(probe->showsBeforeInit, 1) << "Init runs after the first ShowPanel";
    EXPECT_EQ(probe->transform()->parent(), canvas);
    EXPECT_EQ(ui().panelDic.size(), 2u);
}

TEST_F(PanelRegistryTest, GetPanelCreatesAHiddenPanelThatALaterShowUses) {
    ProbePanel* probe = ui().GetPanel<ProbePanel>();
    ASSERT_NE(probe, nullptr);
    engine::Transform* canvas = ui().Canvas();
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), probe->transform());
    EXPECT_FALSE(probe->gameObject()->activeSelf());
    EXPECT_TRUE(probe->panelCanvasGroup) << "the creation hook ran";
    EXPECT_EQ(host->CountOf("onChannelInfo"), 1) << "the creation hook asked for the safe-area inset";
    // An inactive object gets no Start, so Init waits. In this gap a caller can still set fields
    // such as IsPortrait before the panel begins.
    Frames(10);
    EXPECT_EQ(probe->inits, 0) << "never started while inactive";
    EXPECT_EQ(probe->shows, 0);
    EXPECT_EQ(ui().GetPanel<ProbePanel>(), probe);

    EXPECT_EQ(ui().ShowPanel<ProbePanel>(), probe);
    EXPECT_TRUE(probe->gameObject()->activeInHierarchy());
    Frames(1);
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(ProbePanel::created, 1);
}

TEST_F(PanelRegistryTest, HiddenPanelStaysRegisteredUntilItsExitEndsThenANewOneIsMade) {
    ProbePanel* first = ui().ShowPanel<ProbePanel>();
    Frames(30);
    engine::Ref<ProbePanel> old(first);
    ui().HidePanel<ProbePanel>();
    Frames(29);  // the exit fade lasts 0.5 s: 30 frames
    EXPECT_EQ(ui().GetPanel<ProbePanel>(), first) << "during the exit the old instance is still the one";
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // Frame 30 ends the fade and takes the entry out; the frame after it leaves time for the
    // object to be destroyed.
    Frames(1);
    EXPECT_EQ(ui().panelDic.count("ProbePanel"), 0u);
    Frames(1);
    EXPECT_FALSE(old) << "destroyed once its exit ended";

    // With the entry gone this counts as a first show: a second object, whose own inits starts
    // from 0.
    ProbePanel* second = ui().ShowPanel<ProbePanel>();
    ASSERT_NE(second, nullptr);
    Frames(1);
    EXPECT_EQ(ProbePanel::created, 2);
    EXPECT_EQ(second->inits, 1) << "every opening runs Init anew";
}

TEST_F(PanelRegistryTest, HidingAPanelThatIsNotLiveDoesNothing) {
    engine::LogCapture log;
    // Tried with an empty registry and again with another panel in it. Neither call may create the
    // panel just to hide it, nor touch the other one.
    ui().HidePanel<ProbePanel>();
    ui().ShowPanel<OtherPanel>();
    ui().HidePanel<ProbePanel>();
    // Twice the length of an exit, so one started on the wrong panel would have removed it by now.
    Frames(60);
    EXPECT_TRUE(ui().panelDic.count("OtherPanel"));
    EXPECT_EQ(ProbePanel::created, 1) << "only the other panel was made";
    for (const auto& [level, line] : log.lines()) EXPECT_LT(level, engine::LogLevel::Warning) << line;
}

TEST_F(PanelRegistryTest, ShowingAPanelDuringItsExitKeepsIt) {
    ExpectShowingDuringTheExitKeepsThePanel<ProbePanel>();
}

TEST_F(PanelRegistryTest, ShowingAPlainlyActivatedPanelDuringItsExitKeepsIt) {
    // PlainPanel::ShowPanel only counts and activates, without calling BasePanel::ShowPanel, so
    // that entrance cannot be what restores alpha, scale and position here. Its HidePanel also
    // deactivates first, so the object is inactive when it is shown again.
    ExpectShowingDuringTheExitKeepsThePanel<PlainPanel>();
}

TEST_F(PanelRegistryTest, CanvasAndLivePanelsSurviveASceneLoad) {
    engine::SceneManager::RegisterScene("MenuScene", 0, [] { engine::GameObject::Create("MenuThing"); });
    engine::SceneManager::RegisterScene("GameScene", 1, [] { engine::GameObject::Create("GameThing"); });
    // Loaded before the panel opens, so that canvas and panel are made while this scene is current
    // and then have to outlive it.
    engine::SceneManager::LoadScene("MenuScene");
    ProbePanel* probe = ui().ShowPanel<ProbePanel>();
    engine::Ref<engine::Transform> canvas(ui().Canvas());
    Frames(5);

    engine::SceneManager::LoadScene("GameScene");
    Frames(5);
    EXPECT_EQ(engine::GameObject::Find("MenuThing"), nullptr) << "the scene did change";
    ASSERT_TRUE(canvas);
    EXPECT_EQ(ui().Canvas(), canvas.get());
    // GetPanel would make a replacement if the entry were lost, hence the comparison with the
    // first pointer.
    EXPECT_EQ(ui().GetPanel<ProbePanel>(), probe);
    EXPECT_EQ(probe->inits, 1);
}

TEST_F(PanelRegistryTest, AMissingTemplateIsLoggedAndGivesNoPanel) {
    engine::LogCapture log;
    EXPECT_EQ(ui().ShowPanel<MissingPanel>(), nullptr);
    EXPECT_EQ(ui().GetPanel<MissingPanel>(), nullptr);
    EXPECT_TRUE(log.Contains("UI/MissingPanel"));
    // A failed creation must not leave an entry behind, not even a null one.
    EXPECT_TRUE(ui().panelDic.empty());
    // Nothing is checked after this; the call only has to return when there is no such panel.
    ui().HidePanel<MissingPanel>();
}

TEST_F(PanelRegistryTest, ATemplateWithoutItsClassIsRefused) {
    // "UI/MissingPanel" builds some other panel class.
    PanelTemplates::RegisterPanel("MissingPanel", &ProbePanel::Build);
    engine::LogCapture log;
    // The object gets built, but it carries a ProbePanel, so the search for a MissingPanel on it
    // fails and the caller gets null and no panel of the wrong class.
    EXPECT_EQ(ui().ShowPanel<MissingPanel>(), nullptr);
    EXPECT_TRUE(log.Contains("has no MissingPanel"));
    EXPECT_TRUE(ui().panelDic.empty());
}

TEST_F(PanelRegistryTest, TheCanvasComesFromItsTemplateOnce) {
    engine::Transform* canvas = ui().Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->gameObject()->name(), "Canvas");
    EXPECT_TRUE(canvas->gameObject()->survivesSceneLoad());
    ui().ShowPanel<ProbePanel>();
    ui().ShowPanel<OtherPanel>();
    EXPECT_EQ(ui().Canvas(), canvas);
    int canvases = 0;
    // Only root canvases count, so a canvas nested inside a panel would not upset the number.
    for (auto* c : engine::Object::FindObjectsOfType<engine::Canvas>(true))
        canvases += c->isRootCanvas() ? 1 : 0;
    EXPECT_EQ(canvases, 1);
}

}  // namespace
}  // namespace toyfront::test
