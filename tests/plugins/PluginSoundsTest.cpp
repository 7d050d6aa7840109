// The plug-ins' sounds: the whirr is a loop of evenly spaced ratchet clicks (so its click rate
// follows the source's pitch), and the two one-offs sound and end in silence.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "game/plugins/PluginSounds.h"

namespace toyfront {
namespace {

// Starts of loud stretches: samples above threshold after at least `gap` quiet samples.
std::vector<std::size_t> Onsets(const std::vector<float>& s, float threshold, std::size_t gap) {
    std::vector<std::size_t> out;
    std::size_t quiet = gap;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(s[i]) >= threshold) {
            if (quiet >= gap) out.push_back(i);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return out;
}

TEST(PluginSoundsTest, TheWhirrIsASeamlessLoopOfEvenClicks) {
    const auto whirr = PluginSounds::MakeWhirr();
    ASSERT_NE(whirr, nullptr);
    EXPECT_NEAR(whirr->length(), 12 / PluginSounds::kWhirrClicksPerSecond, 1e-3f);
    const std::vector<float>& s = whirr->data();
    const std::size_t period = s.size() / 12;
    const auto clicks = Onsets(s, 0.3f, period / 3);
    ASSERT_EQ(clicks.size(), 12u);
    for (std::size_t i = 1; i < clicks.size(); ++i)
        EXPECT_NEAR(static_cast<double>(clicks[i] - clicks[i - 1]), static_cast<double>(period),
                    period * 0.1);
    // The seam: the end runs into the start without a jump.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.2f);
}

TEST(PluginSoundsTest, TheOneOffsSoundAndEndSilent) {
    for (const auto& clip : {PluginSounds::MakeCoins(), PluginSounds::MakeDailyChime()}) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name());
        float peak = 0;
        for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.f);
        EXPECT_EQ(clip->data().back(), 0.f);
    }
}

}  // namespace
}  // namespace toyfront
