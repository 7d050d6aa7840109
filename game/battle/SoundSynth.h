#pragma once
// Makes the game's sounds in code, so it needs no downloaded assets: weapon shots, explosions,
// engine loops, interface cues, jingles and two music loops. The recipes live here and are built
// from the engine's synthesis blocks (engine/audio/SynthBlocks.h). Every clip is 22050 Hz mono
// and comes out the same, bit for bit, on every call: noise is drawn from a generator seeded by
// the kind, never from engine::Random, so making sounds does not disturb a seeded battle.
//
//   SoundSynth::RegisterAll({{SoundKind::UiButton, "Sounds/Button"},
//                            {SoundKind::RifleShot, "Sounds/Rifle"}});
//   source->PlayOneShot(Resources::Load<AudioClip>("Sounds/Button"));
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/SynthBlocks.h"
#include "game/battle/SoundKind.h"

namespace engine {
class AudioClip;
}

namespace toyfront {

class SoundSynth {
public:
    static constexpr int kSampleRate = engine::synth::kSampleRate;  // hertz

    struct Entry {
        SoundKind kind;
        std::string path;  // resource path, e.g. "Sounds/Button"
    };

    // A fresh clip of that kind, named after it; null (with an error) for a value outside the enum.
    static std::shared_ptr<engine::AudioClip> Make(SoundKind kind);
    // Every kind, in declaration order.
    static std::span<const SoundKind> Kinds();
    // "RifleShot" for SoundKind::RifleShot; empty for a value outside the enum.
    static std::string_view Name(SoundKind kind);
    static std::optional<SoundKind> Parse(std::string_view name);
    // Engine and music loops: made to be played with loop on, their end runs into their start.
    static bool IsLoop(SoundKind kind);

    // Makes each listed kind once and registers it as an AudioClip under its path. Entries with
    // an empty path or a path listed before are logged and skipped. Returns how many were registered.
    static int RegisterAll(std::span<const Entry> table);
};

}  // namespace toyfront
