// The small scenery components: the blinking interface element, random pictures, and the two
// authoring operations on the object tree.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/battle/Blinding.h"
#include "game/battle/ChangeTrees.h"
#include "game/battle/MoveSceneObjectHierarchy.h"
#include "game/battle/SetRandomImages.h"

using namespace toyfront;
using engine::GameObject;
using engine::Vector3;

namespace {

// The times used below are whole numbers of these frames: 1 s is 20, 0.4 s is 8. Run rounds to the
// nearest frame, so a quotient a hair under 8 does not lose one.
constexpr float kFrame = 0.05f;

class SceneryComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeding before each test repeats the same random pictures, models and sizes whichever
        // tests ran earlier. The runtime follows at once, so it exists before a test body creates
        // its first object.
        engine::Random::InitState(11);
        runtime = std::make_unique<engine::Runtime>();
        runtime->setFrameSeconds(kFrame);
    }
    // Runs whole frames covering the given game time.
    void Run(float seconds) { runtime->RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    std::unique_ptr<engine::Runtime> runtime;
};

// A blinker on an element with an opacity group, its blink 1 s long down to 0.5.
Blinding* MakeBlinker(float startAlpha = 1.f) {
    GameObject* go = GameObject::Create("Marker");
    // The group and its alpha come first, because Blinding takes its group and starts to blink
    // while it is being added.
    go->AddComponent<engine::CanvasGroup>()->setAlpha(startAlpha);
    return go->AddComponent<Blinding>();
}

TEST_F(SceneryComponentsTest, ABlinkerFadesToItsMinimumAndBackForEver) {
    Blinding* b = MakeBlinker();
    ASSERT_NE(b->cg, nullptr) << "takes its own group when created";
    EXPECT_TRUE(b->tween.IsActive()) << "blinks as soon as it is enabled";
    Run(1.f);
    EXPECT_NEAR(b->cg->alpha(), 0.5f, 0.02f) << "at the minimum after one duration";
    Run(1.f);
    EXPECT_NEAR(b->cg->alpha(), 1.f, 0.02f) << "back at full after two";
    // That makes 12 s in all. One fall and rise takes 2 s, so six whole loops have passed and the
    // alpha is due back at 1.
    Run(10.f);
    EXPECT_NEAR(b->cg->alpha(), 1.f, 0.02f) << "still blinking, on the beat, after many loops";
    EXPECT_TRUE(b->tween.IsActive());
}

TEST_F(SceneryComponentsTest, EnablingTwiceLeavesOneBlinkStartingFromFull) {
    Blinding* b = MakeBlinker();
    Run(0.5f);
    ASSERT_LT(b->cg->alpha(), 0.95f) << "half-way down";
    // No frame runs between switching off and on, so the check below sees what enabling does by
    // itself, not a step of the new blink.
    b->setEnabled(false);
    b->setEnabled(true);
    EXPECT_FLOAT_EQ(b->cg->alpha(), 1.f) << "the old blink was killed and the alpha reset";
    Run(1.f);
    // One blink from 1 reaches the minimum after one duration; a second one fighting it would not.
    EXPECT_NEAR(b->cg->alpha(), 0.5f, 0.02f);
}

TEST_F(SceneryComponentsTest, KillTweenStopsTheBlinkAtFullOpacity) {
    Blinding* b = MakeBlinker();
    Run(0.4f);
    b->KillTween();
    EXPECT_FALSE(b->tween.IsActive());
    EXPECT_FLOAT_EQ(b->cg->alpha(), 1.f);
    // Twenty frames are one whole fall, so a blink that had survived the kill would have moved the
    // alpha away from 1 by now.
    Run(1.f);
    EXPECT_FLOAT_EQ(b->cg->alpha(), 1.f) << "nothing blinks any more";
    b->KillTween();  // a second kill with nothing running is harmless
    EXPECT_FLOAT_EQ(b->cg->alpha(), 1.f);
}

TEST_F(SceneryComponentsTest, AFirstBlinkStartsFromTheGroupsOwnAlphaAndABlinkerWithoutAGroupDoesNothing) {
    Blinding* dim = MakeBlinker(0.8f);
    Run(0.05f);
    EXPECT_LE(dim->cg->alpha(), 0.8f) << "no blink ran before, so the alpha is not reset";
    GameObject* bare = GameObject::Create("NoGroup");
    auto* b = bare->AddComponent<Blinding>();
    EXPECT_EQ(b->cg, nullptr);
    EXPECT_FALSE(b->tween.IsActive());
    // With no group to fade, neither the frames nor the kill may touch cg. Nothing is checked
    // afterwards: getting through without a crash is the test.
    Run(0.5f);
    b->KillTween();
}

TEST_F(SceneryComponentsTest, ABlinkDiesWithItsElement) {
    Blinding* b = MakeBlinker();
    // The handle is copied out first, since the blinker goes with its element and its own tween
    // field must not be read after that.
    engine::Tween t = b->tween;
    engine::Object::Destroy(b->gameObject());
    Run(0.2f);
    EXPECT_FALSE(t.IsActive());
}

// The sprites are made from nullptr because the tests compare them by pointer and never look at a
// picture's content. With n of 0 the list is empty.
std::vector<std::shared_ptr<engine::Sprite>> Sprites(int n) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (int i = 0; i < n; ++i) {
        auto s = engine::Sprite::Create(nullptr);
        s->setName("Pic" + std::to_string(i));
        out.push_back(s);
    }
    return out;
}

// An inactive object with images and a SetRandomImages, filled before it is first shown.
SetRandomImages* MakeRandomImages(int images, std::vector<std::shared_ptr<engine::Sprite>> sprites) {
    GameObject* go = GameObject::Create("Pictures");
    // The object is switched off before the component is added. The pictures are drawn when it is
    // shown, and by then both lists below must be filled.
    go->SetActive(false);
    auto* r = go->AddComponent<SetRandomImages>();
    for (int i = 0; i < images; ++i) {
        GameObject* child = GameObject::Create("Image");
        child->transform()->SetParent(go->transform(), false);
        r->targetImages.push_back(child->AddComponent<engine::Image>());
    }
    r->possibleSprites = std::move(sprites);
    return r;
}

TEST_F(SceneryComponentsTest, EveryImageDrawsItsOwnPictureEachTimeItIsShown) {
    const auto sprites = Sprites(3);
    // Forty images make a missed picture very unlikely: with even draws, one given picture stays
    // unused with a chance of (2/3)^40, about 1 in 11 million.
    SetRandomImages* r = MakeRandomImages(40, sprites);
    r->gameObject()->SetActive(true);
    std::set<const engine::Sprite*> used;
    // Plain pointers are enough here, as the list in sprites keeps the pictures alive to the end
    // of the test.
    std::vector<const engine::Sprite*> first;
    for (engine::Image* img : r->targetImages) {
        ASSERT_TRUE(img->sprite());
        bool listed = false;
        for (const auto& s : sprites) listed |= s == img->sprite();
        EXPECT_TRUE(listed) << "only pictures from the list";
        used.insert(img->sprite().get());
        first.push_back(img->sprite().get());
    }
    EXPECT_EQ(used.size(), 3u) << "each image draws on its own: forty images use all three pictures";
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    int changed = 0;
    // Each comparison adds 0 or 1. A new draw may hit the same picture again, about one time in
    // three, so the test asks for some change and not for forty.
    for (std::size_t i = 0; i < first.size(); ++i) changed += r->targetImages[i]->sprite().get() != first[i];
    EXPECT_GT(changed, 0) << "shown again, drawn again";
}

TEST_F(SceneryComponentsTest, WithNoPicturesToDrawTheImagesKeepTheirOwn) {
    SetRandomImages* r = MakeRandomImages(3, {});
    auto own = Sprites(1)[0];
    r->targetImages[1]->setSprite(own);
    r->targetImages.push_back(nullptr);  // a target that was removed
    // Showing the object sets off the draw with an empty picture list and a null target, and it
    // has to get past both.
    r->gameObject()->SetActive(true);
    EXPECT_EQ(r->targetImages[1]->sprite(), own);
    EXPECT_FALSE(r->targetImages[0]->sprite());
}

// A group of three old trees, placed, turned and sized apart.
ChangeTrees* MakeGrove() {
    GameObject* root = GameObject::Create("Grove");
    // The root stands away from the origin so that local and world positions differ: the second
    // tree is at (10, 0, 5) locally but at (110, 0, 5) in the world.
    root->transform()->setPosition(Vector3(100.f, 0.f, 0.f));
    auto* ct = root->AddComponent<ChangeTrees>();
    for (int i = 0; i < 3; ++i) {
        GameObject* old = GameObject::Create("OldTree" + std::to_string(i));
        old->transform()->SetParent(root->transform(), false);
        old->transform()->setLocalPosition(Vector3(10.f * i, 0.f, 5.f));
        // Turn and size differ from tree to tree, 0, 30 and 60 degrees and widths 1, 2 and 3, so a
        // model that copied the wrong tree would show.
        old->transform()->setLocalEulerAngles(Vector3(0.f, 30.f * i, 0.f));
        old->transform()->setLocalScale(Vector3(1.f + i, 2.f, 1.f));
    }
    return ct;
}

TEST_F(SceneryComponentsTest, ChangePlantsAModelOnEveryOldTreeAndDeleteOldRemovesTheOldOnes) {
    engine::Template pine("Pine", [](GameObject&) {});
    engine::Template oak("Oak", [](GameObject&) {});
    ChangeTrees* ct = MakeGrove();
    // The component is given the addresses of the two local templates, so they must outlive the
    // call to Change.
    ct->treeModels = {&pine, &oak};
    engine::Transform* t = ct->transform();
    ct->Change();
    EXPECT_EQ(ct->count, 3);
    ASSERT_EQ(t->childCount(), 6) << "the old trees stay until DeleteOld";
    for (int i = 0; i < 3; ++i) {
        // New models are appended in the order of the old trees, so the model for child i is child
        // 3 + i.
        engine::Transform* old = t->GetChild(i);
        engine::Transform* fresh = t->GetChild(3 + i);
        const std::string name = fresh->gameObject()->name();
        // The model is drawn at random, so either name will do. Searching backwards from position
        // 0 tests for a prefix, which allows a suffix after the name.
        EXPECT_TRUE(name.rfind("Pine", 0) == 0 || name.rfind("Oak", 0) == 0) << name;
        EXPECT_LT((fresh->position() - old->position()).magnitude(), 1e-4f) << "on the old tree's spot";
        EXPECT_LT(engine::Quaternion::Angle(fresh->rotation(), old->rotation()), 0.01f) << "turned like it";
        EXPECT_EQ(fresh->localScale(), old->localScale()) << "sized like it";
    }
    // DeleteOld takes away the first count children, which Change set to 3. The children are
    // counted again without running a frame, so the removal has to be immediate.
    ct->DeleteOld();
    ASSERT_EQ(t->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t->GetChild(i)->gameObject()->name().rfind("OldTree", 0), std::string::npos);
}

TEST_F(SceneryComponentsTest, ChangeWithoutModelsPlantsNothingAndDeleteOldStopsAtTheChildrenThereAre) {
    ChangeTrees* ct = MakeGrove();
    // The list is not empty here: it holds one entry, and that entry is null.
    ct->treeModels = {nullptr};
    ct->Change();
    EXPECT_EQ(ct->transform()->childCount(), 3);
    ct->count = 10;  // more than there are
    ct->DeleteOld();
    EXPECT_EQ(ct->transform()->childCount(), 0);
}

TEST_F(SceneryComponentsTest, ScaleTreeGivesEveryTreeAUniformSizeWithinTheLimits) {
    ChangeTrees* ct = MakeGrove();
    ct->ScaleTree();
    EXPECT_EQ(ct->count, 3);
    std::set<float> sizes;
    for (int i = 0; i < 3; ++i) {
        // The grove starts with unequal axes, such as (2, 2, 1) for the second tree, so the
        // equalities below cannot hold unless ScaleTree set the size.
        const Vector3 s = ct->transform()->GetChild(i)->localScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.y, s.z);
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 1.f);
        sizes.insert(s.x);
    }
    EXPECT_GT(sizes.size(), 1u) << "drawn per tree";
}

TEST_F(SceneryComponentsTest, MoveGoesUnderTheNamedSiblingOrNowhere) {
    // The target is a child index under the common parent, and the mover is always child 1.
    struct Case {
        int target;
        bool moves;
        const char* why;
    } cases[] = {
        {0, true, "the first sibling"},
        {2, true, "the last sibling"},
        {1, false, "its own index: never under itself"},
        {3, false, "past the last child"},
        {-1, false, "a negative index"},
    };
    for (const Case& c : cases) {
        // Each case builds its own family, because a successful Move changes the parent and with
        // it the sibling indices.
        GameObject* parent = GameObject::Create("Parent");
        GameObject* kids[3];
        for (int i = 0; i < 3; ++i) {
            kids[i] = GameObject::Create("Kid" + std::to_string(i));
            kids[i]->transform()->SetParent(parent->transform(), false);
            kids[i]->transform()->setLocalPosition(Vector3(5.f * i, 1.f, 0.f));
        }
        auto* mover = kids[1]->AddComponent<MoveSceneObjectHierarchy>();
        mover->nearTragetId = c.target;
        // This is the world position, (5, 1, 0). To stay there under kid 2, which stands at (10,
        // 1, 0), the mover's local position has to become (-5, 0, 0).
        const Vector3 before = kids[1]->transform()->position();
        mover->Move();
        engine::Transform* expected = c.moves ? kids[c.target]->transform() : parent->transform();
        EXPECT_EQ(kids[1]->transform()->parent(), expected) << c.why;
        EXPECT_LT((kids[1]->transform()->position() - before).magnitude(), 1e-4f)
            << c.why << ": stays in place";
        // The parent takes the whole family with it, including a mover that now sits one level
        // deeper.
        engine::Object::DestroyImmediate(parent);
    }
    GameObject* orphan = GameObject::Create("Orphan");
    orphan->AddComponent<MoveSceneObjectHierarchy>()->Move();
    EXPECT_EQ(orphan->transform()->parent(), nullptr) << "no parent, no siblings";
}

}  // namespace
