// The singleton bases: who holds the slot, who removes itself, and when state is saved.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "game/profile/Singleton.h"
#include "game/profile/SingletonPersistant.h"

namespace toyfront {
namespace {

// Places counting subclasses of the two singleton bases, first in a bare runtime and then through
// two scenes, and reads from the counters which hooks ran. A copy that finds the slot taken
// removes its own object, and a frame has to run before that shows. The counters are static: they
// outlive the objects and add up over the copies of a class, so each test resets the ones it
// reads.
struct Calls {
    int setups = 0, saves = 0, destroys = 0;
};

class SceneBound : public Singleton<SceneBound> {
public:
    void GameSetup() override { ++calls.setups; }
    void SaveState() override { ++calls.saves; }
    void GameDestroy() override { ++calls.destroys; }
    static inline Calls calls;
};

class Kept : public SingletonPersistant<Kept> {
public:
    void GameSetup() override {
        // The override replaces the base's version, so the base must be called explicitly or the
        // persistent variant's own setup would be skipped.
        SingletonPersistant<Kept>::GameSetup();
        ++calls.setups;
    }
    void SaveState() override { ++calls.saves; }
    static inline Calls calls;
};

template <class T>
T* Place(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    return go->AddComponent<T>();
}

// Two scenes that each place one copy of both singletons, as a level designer would.
void RegisterScenes() {
    for (int i = 0; i < 2; ++i) {
        const std::string name = "scene" + std::to_string(i);
        // The name is captured by value because the builder runs later, at LoadScene, when the
        // loop variable is gone.
        engine::SceneManager::RegisterScene(name, i, [name] {
            Place<SceneBound>("bound-" + name);
            Place<Kept>("kept-" + name);
        });
    }
}

TEST(SingletonTest, TheFirstCopyHoldsTheSlotAndLaterOnesRemoveThemselves) {
    SceneBound::calls = {};
    engine::Runtime rt;
    EXPECT_FALSE(SceneBound::IsActive());
    SceneBound* first = Place<SceneBound>("first");
    EXPECT_EQ(SceneBound::Instance(), first);
    EXPECT_TRUE(SceneBound::IsActive());
    EXPECT_EQ(first->TypeName(), "toyfront::(anonymous namespace)::SceneBound");
    EXPECT_EQ(SceneBound::calls.setups, 1);

    // The returned pointer is dropped on purpose: this copy's object is gone after the next frame.
    Place<SceneBound>("second");
    rt.RunFrames(1);
    EXPECT_EQ(engine::GameObject::Find("second"), nullptr) << "a later copy destroys its own object";
    EXPECT_EQ(SceneBound::Instance(), first);
    EXPECT_EQ(SceneBound::calls.setups, 1);
    EXPECT_EQ(SceneBound::calls.saves, 0) << "a copy that never held the slot saves nothing";

    // Destroying the holder empties the slot and runs both SaveState and GameDestroy, once each.
    engine::Object::Destroy(first->gameObject());
    rt.RunFrames(1);
    EXPECT_FALSE(SceneBound::IsActive());
    EXPECT_EQ(SceneBound::calls.saves, 1);
    EXPECT_EQ(SceneBound::calls.destroys, 1);

    SceneBound* next = Place<SceneBound>("next");
    EXPECT_EQ(SceneBound::Instance(), next) << "the emptied slot goes to the next copy";
}

TEST(SingletonTest, AcrossSceneLoadsOnlyThePersistentVariantKeepsItsFirstCopy) {
    SceneBound::calls = {};
    Kept::calls = {};
    engine::Runtime rt;
    RegisterScenes();
    engine::SceneManager::LoadScene("scene0");
    rt.RunFrames(1);
    Kept* kept = Kept::Instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->gameObject()->name(), "kept-scene0");

    engine::SceneManager::LoadScene("scene1");
    // Replaces the scene while the kept object lives on, so the new scene's Kept finds the slot
    // taken.
    rt.RunFrames(2);
    EXPECT_EQ(Kept::Instance(), kept);
    EXPECT_NE(engine::GameObject::Find("kept-scene0"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("kept-scene1"), nullptr) << "the second scene's copy removed itself";
    EXPECT_EQ(Kept::calls.setups, 1);

    // The scene-bound one went with its scene, so the new scene's copy holds the slot.
    ASSERT_NE(SceneBound::Instance(), nullptr);
    EXPECT_EQ(SceneBound::Instance()->gameObject()->name(), "bound-scene1");
    // One setup for each scene's copy, but a single save: the first copy saved when its scene
    // went, and the second is still alive.
    EXPECT_EQ(SceneBound::calls.setups, 2);
    EXPECT_EQ(SceneBound::calls.saves, 1);
}

TEST(SingletonTest, PauseResumeAndQuitEachSaveState) {
    Kept::calls = {};
    engine::Runtime rt;
    Place<Kept>("kept");
    rt.RunFrames(1);
    // Pausing and resuming each count as a moment to save, giving 2; quitting brings the third.
    rt.NotifyApplicationPause(true);
    rt.NotifyApplicationPause(false);
    EXPECT_EQ(Kept::calls.saves, 2);
    rt.NotifyApplicationQuit();
    EXPECT_EQ(Kept::calls.saves, 3);
}

}  // namespace
}  // namespace toyfront
