#pragma once
// A fresh runtime on the null device with capture on and a settings store in memory, plus sound
// managers wired by hand from clips whose mixed signal is easy to predict: constant levels at the
// output rate, so one clip frame is one output frame and the mix of several sounds is their sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/AudioManager.h"
#include "game/battle/BKMusic.h"

namespace toyfront::soundtest {

// Output frames the null device mixes per frame at the runtime's default 1/60 s.
constexpr int kFrame = engine::AudioSystem::kOutputRate / 60;  // 735

inline std::shared_ptr<engine::AudioClip> ConstantClip(const std::string& name, float level, float seconds) {
    const auto frames =
        static_cast<std::size_t>(seconds * static_cast<float>(engine::AudioSystem::kOutputRate));
    return engine::AudioClip::Create(name, std::vector<float>(frames, level), 1,
                                     engine::AudioSystem::kOutputRate);
}

class SoundTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    engine::Runtime rt;

    void SetUp() override {
        engine::Settings::Use(store.get());
        audio().setCaptureEnabled(true);
    }
    void TearDown() override { engine::Settings::Use(nullptr); }

    // The current runtime's audio: tables whose rows need a clean mixer each open a FreshRuntime.
    static engine::AudioSystem& audio() {
        return engine::Runtime::Current().GetSystem<engine::AudioSystem>();
    }
    struct FreshRuntime {
        engine::Runtime rt;
        FreshRuntime() { rt.GetSystem<engine::AudioSystem>().setCaptureEnabled(true); }
    };

    // A source on its own child object of root, quiet until played.
    static engine::AudioSource* ChildSource(engine::GameObject& root, const std::string& name,
                                            bool loop = false) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(root.transform(), false);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->setPlayOnAwake(false);
        s->setLoop(loop);
        return s;
    }

    // A manager with music and interface sources; fill adds clips, layers and loops. It is built
    // as a template, so its fields are set before it wakes, as a scene would set them.
    static AudioManager* BuildManager(
        const std::function<void(AudioManager&, engine::GameObject&)>& fill = {}) {
        AudioManager* made = nullptr;
        engine::Template t("AudioManager", [&](engine::GameObject& root) {
            made = root.AddComponent<AudioManager>();
            made->backgroundAudioSource = ChildSource(root, "Music", true);
            made->otherAudioSource = ChildSource(root, "Interface");
            if (fill) fill(*made, root);
        });
        engine::Object::Instantiate(t);
        return made;
    }

    // Three overlapping layers, (20, 1.0), (50, 0.6), (100, 0.3): near sounds play on all of them.
    static void AddExampleLayers(AudioManager& m, engine::GameObject& root) {
        const float layers[3][2] = {{20.f, 1.f}, {50.f, 0.6f}, {100.f, 0.3f}};
        for (const auto& l : layers)
            m.distancedAudios.push_back(
                {ChildSource(root, "Layer" + std::to_string(static_cast<int>(l[0]))), l[0], l[1]});
    }

    // Mean of the left channel over output frames [from, to).
    static float MeanLevel(std::size_t from, std::size_t to) {
        const auto& cap = audio().captured();
        to = std::min(to, cap.size() / 2);
        if (to <= from) return 0.f;
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += cap[2 * i];
        return static_cast<float>(sum / static_cast<double>(to - from));
    }
    // Mean level of frame n of the capture (n counted from the first frame captured).
    static float FrameLevel(int n) {
        return MeanLevel(static_cast<std::size_t>(n) * kFrame, static_cast<std::size_t>(n + 1) * kFrame);
    }
    static float PeakLevel() {
        float p = 0.f;
        for (float s : audio().captured()) p = std::max(p, std::fabs(s));
        return p;
    }
    static std::size_t CapturedFrames() { return audio().captured().size() / 2; }
};

}  // namespace toyfront::soundtest
