// A transform deep in a hierarchy follows every move above it, whichever parts were read in
// between, and its watcher hears of each move it has not yet been read after.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine::test {
namespace {

struct CountingWatcher final : Transform::Watcher {
    int moved = 0;
    void OnTransformMoved() override { ++moved; }
    void OnTransformGone() override {}
};

// root > middle > leaf, each one unit further along x.
struct Chain {
    Transform* root = GameObject::Create("root")->transform();
    Transform* middle = GameObject::Create("middle")->transform();
    Transform* leaf = GameObject::Create("leaf")->transform();
    Chain() {
        middle->SetParent(root, false);
        middle->setLocalPosition({1, 0, 0});
        leaf->SetParent(middle, false);
        leaf->setLocalPosition({1, 0, 0});
    }
};

void Near(const Vector3& got, const Vector3& want, const std::string& why) {
    EXPECT_LT(Vector3::Distance(got, want), 1e-4f) << why << ": " << got << " vs " << want;
}

TEST(TransformWatchTest, TheLeafFollowsMovesAboveItWhateverWasReadInBetween) {
    // What is read after each move of the root: nothing, the middle only (it cleans the root
    // and the middle but not the leaf), or the leaf.
    enum class Read { Nothing, Middle, Leaf };
    const std::vector<std::vector<Read>> sequences = {
        {Read::Nothing, Read::Nothing, Read::Leaf},
        {Read::Middle, Read::Middle, Read::Leaf},
        {Read::Leaf, Read::Middle, Read::Nothing, Read::Leaf},
        {Read::Middle, Read::Nothing, Read::Middle},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        Runtime rt;
        Chain c;
        CountingWatcher watcher;
        c.leaf->setWatcher(&watcher);
        Near(c.leaf->position(), {2, 0, 0}, "start");
        for (std::size_t i = 0; i < sequences[s].size(); ++i) {
            const std::string why = "sequence " + std::to_string(s) + ", move " + std::to_string(i);
            const std::uint64_t before = c.leaf->worldVersion();
            const int heard = watcher.moved;
            const float x = 10.0f * static_cast<float>(i + 1);
            c.root->setPosition({x, 0, 0});
            c.root->Rotate(Vector3(0, 90, 0));
            // The leaf was read before the first move, so each move is news to it until it
            // is read again; a second move before that need not be told twice.
            const bool readSinceLast = i == 0 || sequences[s][i - 1] == Read::Leaf;
            if (readSinceLast) {
                EXPECT_GT(watcher.moved, heard) << why;
                EXPECT_NE(c.leaf->worldVersion(), before) << why;
            }
            if (sequences[s][i] == Read::Middle) (void)c.middle->position();
            if (sequences[s][i] == Read::Leaf) {
                // Turned by 90 degrees (i + 1) times about y: +x goes to -z, -x, +z, +x.
                const Vector3 along =
                    Quaternion::Euler(0, 90.0f * static_cast<float>(i + 1), 0) * Vector3::right();
                Near(c.leaf->position(), Vector3(x, 0, 0) + along * 2.0f, why);
                Near(c.middle->position(), Vector3(x, 0, 0) + along, why);
            }
        }
        c.leaf->setWatcher(nullptr);
    }
}

TEST(TransformWatchTest, AChildAddedUnderAMovedParentIsPlacedFromItsNewParent) {
    Runtime rt;
    Chain c;
    c.root->setPosition({5, 0, 0});  // root dirty, nothing below read yet
    Transform* late = GameObject::Create("late")->transform();
    late->SetParent(c.leaf, false);
    late->setLocalPosition({0, 1, 0});
    CountingWatcher watcher;
    late->setWatcher(&watcher);
    Near(late->position(), {7, 1, 0}, "under the moved chain");
    c.root->setPosition({0, 0, 3});
    EXPECT_EQ(watcher.moved, 1);
    Near(late->position(), {2, 1, 3}, "after the chain moved again");
    late->setWatcher(nullptr);
}

TEST(TransformWatchTest, WorldToLocalFollowsEveryMoveAbove) {
    Runtime rt;
    Chain c;
    // Each step moves one part, then asks the middle where the leaf is in its own space (always
    // one along x) and the leaf for a round trip through world space.
    struct Move {
        Transform* Chain::*part;
        Vector3 position;
        float turn;
    };
    const Move moves[] = {
        {&Chain::root, {3, 0, 0}, 0},   {&Chain::root, {3, 0, 0}, 90},  {&Chain::middle, {0, 2, 0}, 45},
        {&Chain::root, {-5, 1, 2}, 30}, {&Chain::root, {-5, 1, 2}, 30}, {&Chain::middle, {1, 1, 1}, 0},
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const std::string why = "move " + std::to_string(i);
        Transform* part = c.*moves[i].part;
        part->setPosition(moves[i].position);
        part->Rotate(Vector3(0, moves[i].turn, 0));
        Near(c.middle->InverseTransformPoint(c.leaf->position()), {1, 0, 0}, why);
        Near(c.leaf->InverseTransformPoint(c.leaf->TransformPoint({0.5f, -2, 3})), {0.5f, -2, 3}, why);
        Near(c.root->InverseTransformPoint(c.middle->position()), c.middle->localPosition(), why);
    }
}

}  // namespace
}  // namespace engine::test
