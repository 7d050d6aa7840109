// Touches: phases per frame, deltas, several fingers, taps shorter than a frame, stray events,
// and the first finger acting as the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "engine/core/Log.h"

using namespace engine;

class TouchTest : public InputFixture {
public:
    // An index out of range gives a default touch, whose phase says nothing about a finger, so
    // check touchCount() where the touch may be gone.
    TouchPhase PhaseOf(int index) { return Input::GetTouch(index).phase; }
};

TEST_F(TouchTest, OneFingerGoesThroughEveryPhaseAndLeaves) {
    in.FeedTouch(3, TouchPhase::Began, {10, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // A copy of this frame's touch: it does not follow the finger, so it is read again after later
    // frames.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(10, 20));
    EXPECT_EQ(t.deltaPosition, Vector2());

    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);

    in.FeedTouch(3, TouchPhase::Moved, {15, 20});
    // The delta runs from the last shown position to the final one, (25 - 10, 10 - 20) = (15,
    // -10), and the phase is Moved once for both events.
    in.FeedTouch(3, TouchPhase::Moved, {25, 10});  // moves in one gap add up
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(25, 10));
    EXPECT_EQ(t.deltaPosition, Vector2(15, -10));
    // The stationary frame in between counts, so the time goes back to the last change and not
    // just to the previous frame.
    EXPECT_NEAR(t.deltaTime, 2.f / 60.f, 1e-5f) << "two frames since it began";

    // The end may carry a new position, and that last step is still reported: 26 - 25 = 1 on x.
    in.FeedTouch(3, TouchPhase::Ended, {26, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is listed in the frame it ends";
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, Vector2(1, 0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TapShorterThanAFrameBeginsThenEndsNextFrame) {
    in.FeedTouch(0, TouchPhase::Began, {50, 50});
    // The move may not be merged into the Began frame, or a hit test would use (52, 50) instead of
    // the place where the finger landed. It shows up with the end, one frame later.
    in.FeedTouch(0, TouchPhase::Moved, {52, 50});
    in.FeedTouch(0, TouchPhase::Ended, {52, 50});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50)) << "the began position, for hit tests";
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(52, 50));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, FingersAreListedInTheOrderTheyBegan) {
    in.FeedTouch(7, TouchPhase::Began, {1, 1});
    Frame();
    in.FeedTouch(2, TouchPhase::Began, {2, 2});
    in.FeedTouch(7, TouchPhase::Moved, {1, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The index is a place in the list, not the finger's id. Finger 2 sits at index 1 here and
    // slides to 0 once finger 7 is gone, so code that follows a finger across frames must compare
    // fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(PhaseOf(1), TouchPhase::Began);

    // A cancel is listed for one frame like a normal end, and finger 7 leaves the list in the
    // next.
    in.FeedTouch(7, TouchPhase::Canceled, {1, 5});
    Frame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Canceled);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
}

TEST_F(TouchTest, StrayEventsAreIgnored) {
    struct Row {
        TouchPhase phase;
        const char* why;
    } rows[] = {
        {TouchPhase::Moved, "move of a finger that never began"},
        {TouchPhase::Stationary, "stationary of an unknown finger"},
        {TouchPhase::Ended, "end of an unknown finger"},
        {TouchPhase::Canceled, "cancel of an unknown finger"},
    };
    for (const Row& r : rows) {
        in.FeedTouch(9, r.phase, {5, 5});
        Frame();
        EXPECT_EQ(Input::touchCount(), 0) << r.why;
        // A stray event is discarded at once: if it stayed queued, it could hit a later touch that
        // reuses the id.
        EXPECT_EQ(in.queuedEventCount(), 0u) << r.why;
    }
    LogCapture log;
    // Finger id 0 is also a valid id, so this result alone does not tell a missing touch from a
    // real one.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out-of-range index gives a default touch";
    EXPECT_TRUE(log.Contains("GetTouch(0)"));
}

TEST_F(TouchTest, RepeatedBeganMovesTheFingerAndTheSameIdCanStartAgainAfterEnding) {
    in.FeedTouch(1, TouchPhase::Began, {0, 0});
    Frame();
    // The finger is still live, so this counts as a move from (0, 0) to (4, 0) and does not add a
    // second entry with the same id.
    in.FeedTouch(1, TouchPhase::Began, {4, 0});  // a back-end that lost the end of the last touch
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 0));

    in.FeedTouch(1, TouchPhase::Ended, {4, 0});
    // The new touch waits until the end of the old one has had its own frame. The two never share
    // the list, so an id stays unique within a frame.
    in.FeedTouch(1, TouchPhase::Began, {90, 90});
    Frame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(90, 90));
}

TEST_F(TouchTest, FirstFingerDrivesTheMouse) {
    in.FeedTouch(4, TouchPhase::Began, {200, 100});
    Frame();
    // The landing acts as a button press and moves the pointer straight to the finger. The delta
    // stays 0, or the jump to (200, 100) would read as a drag.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector2()) << "a finger landing is not a drag";

    in.FeedTouch(5, TouchPhase::Began, {10, 10});  // a second finger does not take the pointer
    in.FeedTouch(4, TouchPhase::Moved, {210, 100});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(210, 100, 0));
    // The finger moved 10 on x, and the axis is a tenth of that.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.f);

    in.FeedTouch(4, TouchPhase::Ended, {210, 100});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Finger 5 is still down but does not inherit the pointer when finger 4 lifts, so the mouse
    // stays released at (210, 100) instead of jumping across the screen.
    in.FeedTouch(5, TouchPhase::Moved, {20, 10});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the pointer follows only a finger that began free";
    EXPECT_EQ(Input::mousePosition(), Vector3(210, 100, 0));
}

TEST_F(TouchTest, SwitchesForMouseSimulationAndMultiTouch) {
    Input::setSimulateMouseWithTouches(false);
    Input::setMultiTouchEnabled(false);
    in.FeedTouch(1, TouchPhase::Began, {1, 1});
    // With multi-touch off, a finger that begins while another is live is left out, so the list
    // keeps finger 1 alone.
    in.FeedTouch(2, TouchPhase::Began, {2, 2});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(TouchTest, FocusLossCancelsLiveTouches) {
    in.FeedTouch(1, TouchPhase::Began, {1, 1});
    Frame();
    // Finger 1 has already been shown and is cancelled in the next frame, which also lifts the
    // simulated button. Finger 2 has not, so it gets its Began frame first and its cancel one
    // frame later, by then at index 0.
    in.FeedTouch(2, TouchPhase::Began, {2, 2});
    in.FeedFocusLost();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Canceled);
    EXPECT_EQ(PhaseOf(1), TouchPhase::Began) << "a finger that began in the same gap shows first";
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}
