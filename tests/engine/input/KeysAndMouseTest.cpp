// Keys and mouse buttons: edges hold for exactly the frame after the event, short taps are not
// lost, repeats are ignored, and the pointer, wheel and text follow the same frame rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The three answers for one key or button, held together so that a single comparison checks the
// whole state and a stray edge cannot go unnoticed.
struct KeyFrame {
    bool down, held, up;
    bool operator==(const KeyFrame&) const = default;
};
// GoogleTest picks this up to print both sides of a failed comparison as named flags.
std::ostream& operator<<(std::ostream& o, const KeyFrame& k) {
    return o << "{down " << k.down << ", held " << k.held << ", up " << k.up << "}";
}
// A snapshot of the current frame: call it after Frame(), or from inside an Update, and call it
// again for the next frame.
KeyFrame Key(KeyCode k) {
    return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)};
}
KeyFrame Button(int b) {
    return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)};
}

// Records what a behaviour sees of the space key in each Update.
struct SpaceWatcher : Behaviour {
    // Points at the test's own vector. It must be set before the first Update, which dereferences
    // it without a check, and the vector must outlive the stepping.
    std::vector<KeyFrame>* seen = nullptr;
    void Update() override { seen->push_back(Key(KeyCode::Space)); }
};

}  // namespace

class KeysAndMouseTest : public InputFixture {};

TEST_F(KeysAndMouseTest, KeyEdgesLastOneFrameAndShowOnlyAfterTheNextFrameBegins) {
    // The key goes through four states, one per frame: pressed, held, released, idle. Down and
    // held are both true in the first, while up comes with held already false.
    in.FeedKey(KeyCode::A, true);
    EXPECT_EQ(Key(KeyCode::A), (KeyFrame{false, false, false})) << "fed between frames: not visible yet";
    Frame();
    EXPECT_EQ(Key(KeyCode::A), (KeyFrame{true, true, false}));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_EQ(Key(KeyCode::A), (KeyFrame{false, true, false})) << "held, edge gone";
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    in.FeedKey(KeyCode::A, false);
    Frame();
    EXPECT_EQ(Key(KeyCode::A), (KeyFrame{false, false, true}));
    Frame();
    EXPECT_EQ(Key(KeyCode::A), (KeyFrame{false, false, false}));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(KeysAndMouseTest, EventsFedDuringAFrameShowInTheNextOne) {
    std::vector<KeyFrame> seen;
    GameObject* go = GameObject::Create("watcher");
    go->AddComponent<SpaceWatcher>()->seen = &seen;
    struct Feeder : Behaviour {
        int frame = 0;
        void Update() override {
            // Fed once, in frame 2, and not released, so the watcher sees the press in frame 3
            // (seen[2]) and a plain hold in frame 4 (seen[3]).
            if (++frame == 2) Input::FeedKey(KeyCode::Space, true);
        }
    };
    // Created after the watcher, so it feeds after the watcher has read frame 2.
    GameObject::Create("feeder")->AddComponent<Feeder>();
    // One entry is recorded per frame, so frame n is seen[n - 1]; the size check guards the
    // indexing below.
    Frame(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1], (KeyFrame{false, false, false})) << "the feeding frame itself";
    EXPECT_EQ(seen[2], (KeyFrame{true, true, false}));
    EXPECT_EQ(seen[3], (KeyFrame{false, true, false}));
}

TEST_F(KeysAndMouseTest, TapShorterThanAFrameShowsDownThenUpNextFrame) {
    in.FeedKey(KeyCode::Space, true);
    // Applied together, the press and release would cancel out and the tap would be lost. The
    // release stays queued for one frame, so game code gets a frame with the key down. Mouse
    // buttons follow the same rule.
    in.FeedKey(KeyCode::Space, false);
    in.FeedMouseButton(1, true);
    in.FeedMouseButton(1, false);
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{true, true, false}));
    EXPECT_EQ(Button(1), (KeyFrame{true, true, false}));
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{false, false, true}));
    EXPECT_EQ(Button(1), (KeyFrame{false, false, true}));
    // Nothing may be left over: an event stuck in the queue would show up as a ghost press or
    // release later.
    EXPECT_EQ(in.queuedEventCount(), 0u);
}

TEST_F(KeysAndMouseTest, TwoTapsInOneGapTakeFourFramesInOrder) {
    // The queue holds down, up, down, up for one key. One change of that key is shown per frame,
    // so the four events fill four frames and the fifth is idle.
    for (int i = 0; i < 2; ++i) {
        in.FeedKey(KeyCode::Return, true);
        in.FeedKey(KeyCode::Return, false);
    }
    std::vector<KeyFrame> frames;
    for (int i = 0; i < 5; ++i) {
        Frame();
        frames.push_back(Key(KeyCode::Return));
    }
    EXPECT_EQ(frames, (std::vector<KeyFrame>{{true, true, false},
                                             {false, false, true},
                                             {true, true, false},
                                             {false, false, true},
                                             {false, false, false}}));
}

TEST_F(KeysAndMouseTest, RepeatedPressAndUnmatchedReleaseAreIgnored) {
    // Dropped outright: the key is already up, so no up edge may appear.
    in.FeedKey(KeyCode::W, false);  // released without a press (focus came back with it held)
    Frame();
    EXPECT_EQ(Key(KeyCode::W), (KeyFrame{false, false, false}));
    in.FeedKey(KeyCode::W, true);
    Frame();
    // The key is held by now, so these change nothing. They must not produce a second down edge,
    // nor wait in the queue as a real second press would, which the count of 0 below confirms.
    in.FeedKey(KeyCode::W, true);  // key auto-repeat
    in.FeedKey(KeyCode::W, true);
    Frame();
    EXPECT_EQ(Key(KeyCode::W), (KeyFrame{false, true, false}));
    EXPECT_EQ(in.queuedEventCount(), 0u);
}

TEST_F(KeysAndMouseTest, KeysAreIndependentAndUnknownCodesAreIgnored) {
    in.FeedKey(KeyCode::LeftShift, true);
    in.FeedKey(KeyCode::F12, true);
    // Both bad codes are fed among good ones to show that they neither block the valid keys nor
    // stay queued. Reading them back must be harmless too: 5000 lies beyond the table and 200 has
    // no key.
    in.FeedKey(static_cast<KeyCode>(5000), true);  // from a confused back-end
    in.FeedKey(static_cast<KeyCode>(200), true);   // inside the table, not a key
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
    EXPECT_FALSE(Input::GetKey(KeyCode::RightShift));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(5000)));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(200)));
    EXPECT_EQ(in.queuedEventCount(), 0u);
}

TEST_F(KeysAndMouseTest, MouseButtonsOutOfRangeReadAsUp) {
    // Bad indices are checked on both sides, feeding and reading. Index 4 is accepted, while 7 and
    // -1 are dropped and read as not pressed.
    in.FeedMouseButton(7, true);
    in.FeedMouseButton(-1, true);
    in.FeedMouseButton(4, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(4));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

TEST_F(KeysAndMouseTest, PointerPositionDeltaAndWheelPerFrame) {
    // The first report sets the starting point. Measured from (0, 0) it would give a jump of (100,
    // 50) and swing a mouse-driven camera.
    in.FeedMousePosition({100, 50});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector2()) << "the first report is no movement from (0, 0)";

    // Positions replace one another and wheel steps add up. The delta spans the whole frame, (130
    // - 100, 20 - 50) = (30, -30), and the wheel gives (0 + 0.5, 1 + 2) = (0.5, 3).
    in.FeedMousePosition({110, 40});
    in.FeedMousePosition({130, 20});  // the last before the frame wins
    in.FeedScroll({0, 1});
    in.FeedScroll({0.5f, 2});  // summed
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 20, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector2(30, -30));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
    // The mouse axes are the frame's delta times 0.1: 30 gives 3 and -30 gives -3. The wheel axis
    // uses the vertical part, so 3 gives 0.3.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -3.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);

    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 20, 0)) << "position is held";
    EXPECT_EQ(Input::mousePositionDelta(), Vector2());
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2()) << "wheel is per frame";
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

TEST_F(KeysAndMouseTest, TextIsCollectedForOneFrame) {
    in.FeedText("ab");
    // Pieces are joined in the order they were fed, and the bytes of a multi-byte UTF-8 character
    // pass through unchanged.
    in.FeedText("\xe4\xb8\xad");  // 中
    Frame();
    EXPECT_EQ(Input::inputString(), "ab\xe4\xb8\xad");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(KeysAndMouseTest, FocusLossReleasesWhatIsHeld) {
    in.FeedKey(KeyCode::D, true);
    in.FeedMouseButton(0, true);
    Frame();
    // D and the mouse button were already shown as down, so the focus loss can release them in the
    // coming frame. The space press has not been shown yet, so its release has to wait one frame
    // more, just as in a short tap.
    in.FeedKey(KeyCode::Space, true);  // pressed in the same gap as the focus loss
    in.FeedFocusLost();
    Frame();
    EXPECT_EQ(Key(KeyCode::D), (KeyFrame{false, false, true}));
    EXPECT_EQ(Button(0), (KeyFrame{false, false, true}));
    EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{true, true, false})) << "its press still shows";
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), (KeyFrame{false, false, true})) << "and it is released next frame";
    Frame();
    EXPECT_FALSE(Input::anyKey());
}

// Another system that reads input in its own OnFrameBegin, before the input system's turn.
struct EarlyReader : EngineSystem {
    bool sawDown = false;
    // Overwritten each frame, so the value tells about the latest frame alone.
    void OnFrameBegin() override { sawDown = Input::GetKeyDown(KeyCode::Escape); }
};

// Does not use InputFixture, because the fixture creates the input system before the test body
// runs, and here EarlyReader has to exist first.
TEST(InputSystemOrder, ASystemReadingBeforeInputsTurnSeesTheCurrentFrame) {
    Runtime rt;
    EarlyReader& early = rt.GetSystem<EarlyReader>();  // created first: its OnFrameBegin runs first
    InputSystem& in = rt.GetSystem<InputSystem>();
    in.FeedKey(KeyCode::Escape, true);
    rt.RunFrames(1);
    EXPECT_TRUE(early.sawDown);
    // Taking in the frame a second time during the input system's own turn would turn the down
    // edge into a plain hold, and this would read false.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the frame was processed once, not twice";
    rt.RunFrames(1);
    EXPECT_FALSE(early.sawDown);
}

TEST(InputWithoutRuntime, ReadsAreEmptyAndFeedsAreDroppedWithAWarning) {
    // The rest means nothing if a runtime is alive, so the test stops here in that case.
    ASSERT_EQ(Runtime::TryCurrent(), nullptr);
    LogCapture log;
    Input::FeedKey(KeyCode::A, true);
    EXPECT_TRUE(log.Contains("without a runtime"));
    // Reads fall back to false or 0 instead of failing, so code that polls input can run with no
    // runtime.
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST(KeyCodeNames, NamesFollowTheEnum) {
    struct Row {
        KeyCode key;
        const char* name;
        const char* why;
    } rows[] = {
        {KeyCode::A, "A", "first letter"},
        {KeyCode::Z, "Z", "last letter"},
        {KeyCode::Alpha0, "Alpha0", "first digit"},
        {KeyCode::Alpha9, "Alpha9", "last digit"},
        {KeyCode::F1, "F1", "first function key"},
        {KeyCode::F12, "F12", "two-digit function key"},
        {KeyCode::LeftArrow, "LeftArrow", "arrow"},
        {KeyCode::Keypad7, "Keypad7", "keypad digit"},
        {static_cast<KeyCode>(200), "None", "a hole in the table"},
        {static_cast<KeyCode>(-3), "None", "negative"},
    };
    // The rows take both ends of the letter, digit and function-key runs, where an off-by-one
    // would show. A hole and a negative code must give "None" instead of indexing the table.
    for (const Row& r : rows) EXPECT_EQ(KeyCodeName(r.key), r.name) << r.why;
}
