// The window's pacing: real frames of any length become whole fixed steps, only the last of a
// frame's steps draws, and a stall catches up a bounded number of steps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FixedStepPacer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

struct CountFrames : engine::EngineSystem {
    int frames = 0, renders = 0;
    void OnFrameBegin() override { ++frames; }
    void OnRender() override { ++renders; }
};

TEST(FixedStepPacerTest, RealFramesBecomeWholeStepsWithTheRemainderCarried) {
    struct Case {
        const char* why;
        std::vector<double> frames;  // real seconds of each window frame
        std::vector<int> steps;      // steps each frame runs
    };
    const std::vector<Case> cases = {
        {"a 60 Hz display: mostly one step, sometimes none",
         {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60},
         {0, 1, 1, 1, 1, 1}},
        {"exact 20 ms frames", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"a slow 45 ms frame runs two and carries 5 ms", {0.045, 0.015}, {2, 1}},
        {"a stall catches up five steps and lets the rest go", {1.0, 0.02}, {5, 1}},
        {"nonsense frame times add nothing", {-1.0, 0.0, 0.02}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        engine::Runtime rt;
        CountFrames& count = rt.GetSystem<CountFrames>();
        engine::FixedStepPacer pacer(0.02f, 5);
        int total = 0, drawnFrames = 0;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const int n = pacer.Advance(rt, c.frames[i]);
            EXPECT_EQ(n, c.steps[i]) << c.why << ", frame " << i;
            total += n;
            if (n > 0) ++drawnFrames;
        }
        EXPECT_EQ(count.frames, total) << c.why;
        EXPECT_EQ(count.renders, drawnFrames) << c.why << ": one drawing per window frame that stepped";
        EXPECT_NEAR(engine::Time::unscaledTimeAsDouble(), total * 0.02, 1e-6) << c.why;
    }
}

TEST(FixedStepPacerTest, AStallIsCountedAsDroppedStepsAndTheNextStepIsDueOnTime) {
    engine::Runtime rt;
    engine::FixedStepPacer pacer(0.02f, 3);
    EXPECT_EQ(pacer.Advance(rt, 0.205), 3);
    EXPECT_EQ(pacer.stepsDropped(), 7);
    // The 5 ms beyond the tenth step is kept: the next step is due 15 ms later.
    EXPECT_NEAR(pacer.secondsToNextStep(), 0.015, 1e-6);
    EXPECT_EQ(pacer.Advance(rt, 0.010), 0);
    EXPECT_EQ(pacer.Advance(rt, 0.005), 1);
}

}  // namespace
