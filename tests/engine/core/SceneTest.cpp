// Scene registry, loading (direct and in the background), survival across loads, templates.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {
// Loads scenes directly, from inside a frame and in the background, then checks which objects
// exist and which scene is active. The fixture registers Menu as 0 and Game as 1, each building
// one marker object that shows which scene was built. Outside a frame LoadScene is complete when
// it returns; asked for by Loader during Update, it waits for the end of the frame. A background
// load advances with RunFrames and can be held before activation. The last test builds copies from
// a template found by path.
struct Loader : Behaviour {
    std::string target;
    void Update() override {
        if (!target.empty()) SceneManager::LoadScene(target);
        target.clear();
    }
};
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("Menu", 0, [] { GameObject::Create("menuThing"); });
        SceneManager::RegisterScene("Game", 1, [] { GameObject::Create("gameThing"); });
    }
    Runtime rt;
};
}  // namespace

TEST_F(SceneTest, LoadingReplacesObjectsButKeepsSurvivors) {
    SceneManager::LoadScene("Menu");
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("keeperChild");
    child->transform()->SetParent(keeper->transform());
    Object::DontDestroyOnLoad(child);  // marks the root, so the whole tree survives
    std::vector<std::string> loaded;
    // Added after Menu has loaded, so only the load of Game is recorded.
    SceneManager::sceneLoaded() += [&](const Scene& s) { loaded.push_back(s.name); };
    SceneManager::LoadScene(1);
    EXPECT_EQ(GameObject::Find("menuThing"), nullptr);
    EXPECT_NE(GameObject::Find("gameThing"), nullptr);
    EXPECT_NE(GameObject::Find("keeper/keeperChild"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(loaded, std::vector<std::string>{"Game"});
}

TEST_F(SceneTest, LoadAskedForInsideAFrameHappensAtItsEnd) {
    SceneManager::LoadScene("Menu");
    // The target is set before a frame runs. Update then requests the load, and the loader, not
    // marked to survive, goes with the old scene.
    GameObject::Create("loader")->AddComponent<Loader>()->target = "Game";
    rt.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    SceneManager::LoadScene("Menu");
    LogCapture cap;
    SceneManager::LoadScene("Nowhere");
    // An unknown index is ignored just like an unknown name: Menu stays active.
    SceneManager::LoadScene(42);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_TRUE(cap.Contains("Nowhere"));
    // An unknown scene still gives an operation, already done, so code that waits on it does not
    // wait for ever.
    EXPECT_TRUE(SceneManager::LoadSceneAsync("Nowhere")->isDone());
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Game");
    // Set before the first frame, so the load has no chance to activate.
    op->setAllowSceneActivation(false);
    // Below any progress value, so the first comparison passes. After that a single drop leaves
    // rose false for good.
    float last = -1;
    bool rose = true;
    for (int i = 0; i < 10; ++i) {
        rt.RunFrames(1);
        rose = rose && op->progress() >= last;
        last = op->progress();
    }
    EXPECT_TRUE(rose);
    // Progress stops at 0.9 while activation is held back; the last tenth comes with the switch
    // itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    bool completed = false;
    op->completed += [&] { completed = true; };
    op->setAllowSceneActivation(true);
    // One frame is enough once activation is allowed: the scene switches and completed fires
    // within it.
    rt.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
}

TEST_F(SceneTest, TemplatesByPathBuildFreshWiredCopies) {
    struct Turret : Behaviour {
        Transform* barrel = nullptr;
        bool barrelKnownAtAwake = false;
        // Notes whether the link was already there when the copy woke, which the test reads later.
        void Awake() override { barrelKnownAtAwake = barrel != nullptr; }
    };
    // The function runs for each Instantiate, so each copy gets a Barrel of its own rather than
    // sharing one.
    Resources::Register("Units/Tank", std::make_shared<Template>("Tank", [](GameObject& root) {
                            GameObject* barrel = GameObject::Create("Barrel");
                            barrel->transform()->SetParent(root.transform(), false);
                            // The field is assigned only after AddComponent returns. Awake can see
                            // it because the copy wakes once the whole build function has ended.
                            root.AddComponent<Turret>()->barrel = barrel->transform();
                        }));
    auto* tpl = Resources::Load<Template>("Units/Tank");
    ASSERT_NE(tpl, nullptr);
    GameObject* a = Object::Instantiate(*tpl, Vector3{1, 0, 0}, Quaternion::identity());
    GameObject* b = Object::Instantiate(*tpl);
    EXPECT_TRUE(a->GetComponent<Turret>()->barrelKnownAtAwake);
    EXPECT_NE(a->transform()->Find("Barrel"), b->transform()->Find("Barrel"));
    EXPECT_EQ(a->transform()->position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(Resources::Find<Template>("Units/None"), nullptr);
    // One per copy: registering and loading the template leaves no live Turret behind.
    EXPECT_EQ(Object::FindObjectsOfType<Turret>().size(), 2u);
}
