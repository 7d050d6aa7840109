#pragma once
// A fresh runtime on the null device with capture on, and clips whose mixed signal is easy to
// predict: constant levels and ramps at the output rate, so one clip frame is one output frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace audiotest {

// Output frames the null device mixes per frame at the runtime's default 1/60 s.
constexpr int kFrame = engine::AudioSystem::kOutputRate / 60;  // 735

inline std::shared_ptr<engine::AudioClip> ConstantClip(float level, int frames,
                                                       int rate = engine::AudioSystem::kOutputRate) {
    return engine::AudioClip::Create("constant", std::vector<float>(static_cast<std::size_t>(frames), level),
                                     1, rate);
}

class AudioTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    engine::AudioSystem& audio = rt.GetSystem<engine::AudioSystem>();

    void SetUp() override { audio.setCaptureEnabled(true); }

    engine::AudioSource* NewSource(const std::string& name = "source") {
        return engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    }
    // Captured left / right channel at output frame i.
    float Left(std::size_t i) const { return audio.captured()[2 * i]; }
    float Right(std::size_t i) const { return audio.captured()[2 * i + 1]; }
    std::size_t CapturedFrames() const { return audio.captured().size() / 2; }
    // Frames of the capture in [from, to) that are not exactly silent.
    int SoundingFrames(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        int n = 0;
        for (std::size_t i = from; i < std::min(to, CapturedFrames()); ++i)
            if (Left(i) != 0.f || Right(i) != 0.f) ++n;
        return n;
    }
};

}  // namespace audiotest
