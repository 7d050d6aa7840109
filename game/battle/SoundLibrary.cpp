/*
 * Makes the game's sound clips in code and builds the objects that play them. Recipes name a
 * SoundKind and a pitch; AllClips synthesizes and renames them once and adds the radio voices.
 * RegisterClips then puts them into Resources under kFolder, where Clip finds them by name. Both
 * templates therefore register before they wire up their sources.
 */
#include "game/battle/SoundLibrary.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/battle/AudioManager.h"
#include "game/battle/BKMusic.h"
#include "game/battle/RadioChatterSynth.h"
#include "game/battle/SoundSynth.h"

namespace toyfront {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {

// The position in this table is the TypeForSound value, and it also sets the length of the kinds
// table in ShotRecipe. The two must grow together: a missing row there would become RifleShot at
// pitch 0, and Renamed divides by the pitch.
constexpr const char* kShotNames[] = {"Pistol", "PP",     "Rifle",  "Auto",    "Deagle", "Grenade",
                                      "FTH",    "Hammer", "Rocket", "Shotgun", "Sniper", "Minigun"};
constexpr int kShotCount = static_cast<int>(std::size(kShotNames));

// A synthesized kind under a clip name of ours, played back at `pitch` (1 = as made).
struct Recipe {
    std::string name;
    SoundKind kind;
    float pitch = 1.f;
};

// The shot kind of each weapon sound class, in TypeForSound order. The synthesizer has no
// submachine gun, heavy pistol or sniper rifle: those are its machine gun, pistol and rifle
// pitched up or down, so every class still sounds like itself.
const Recipe& ShotRecipe(int sound) {
    // Built on first use and kept, so the returned reference stays valid. The index is not checked
    // here; ShotClipName does that for values from outside, and the loops stay below kShotCount.
    static const std::vector<Recipe> recipes = [] {
        const std::pair<SoundKind, float> kinds[kShotCount] = {
            {SoundKind::PistolShot, 1.f},       {SoundKind::MachineGunShot, 1.25f},
            {SoundKind::RifleShot, 1.f},        {SoundKind::MachineGunShot, 1.f},
            {SoundKind::PistolShot, 0.75f},     {SoundKind::GrenadeLauncherShot, 1.f},
            {SoundKind::FlamethrowerShot, 1.f}, {SoundKind::TankCannonShot, 1.f},
            {SoundKind::RocketShot, 1.f},       {SoundKind::ShotgunShot, 1.f},
            {SoundKind::RifleShot, 0.8f},       {SoundKind::MinigunShot, 1.f},
        };
        std::vector<Recipe> out;
        for (int i = 0; i < kShotCount; ++i)
            out.push_back({std::string("shot_") + kShotNames[i], kinds[i].first, kinds[i].second});
        return out;
    }();
    return recipes[static_cast<std::size_t>(sound)];
}

// A kind may appear under several names, as the victory jingle does under kWinName and "Win";
// AllClips synthesizes it once and makes a renamed clip for each.
std::vector<Recipe> SynthRecipes() {
    std::vector<Recipe> r = {
        {SoundLibrary::kTankExplosionName, SoundKind::GroundExplosion},
        {AudioManager::kPlaneExplosionName, SoundKind::AirExplosion},
        {AudioManager::kTapName, SoundKind::UiTap},
        {AudioManager::kStartName, SoundKind::GameStart},
        {AudioManager::kSpawnName, SoundKind::UnitSpawn},
        {AudioManager::kWinName, SoundKind::VictoryJingle},
        {AudioManager::kLoseName, SoundKind::DefeatJingle},
        {SoundLibrary::kMenuMusicName, SoundKind::MenuMusicLoop},
        {SoundLibrary::kBattleMusicName, SoundKind::BattleMusicLoop},
        {SoundLibrary::kTankEngineName, SoundKind::TankEngineLoop},
        {SoundLibrary::kPlaneEngineName, SoundKind::PlaneEngineLoop},
        {"Button", SoundKind::UiButton},
        {"Win", SoundKind::VictoryJingle},
        {"Lost", SoundKind::DefeatJingle},
    };
    for (int i = 0; i < kShotCount; ++i) r.push_back(ShotRecipe(i));
    return r;
}

// The clip played back `pitch` times as fast, by linear interpolation; renamed either way.
std::shared_ptr<AudioClip> Renamed(const AudioClip& made, const std::string& name, float pitch) {
    const std::vector<float>& in = made.data();
    // Interpolation needs two samples and treats the data as one channel, so other clips are
    // copied at their own speed whatever the pitch.
    if (pitch == 1.f || in.size() < 2 || made.channels() != 1)
        return AudioClip::Create(name, in, made.channels(), made.frequency());
    // The frequency stays as it was, so fewer frames mean a shorter and higher sound. With 1001
    // samples at pitch 1.25 this gives 1000 / 1.25 + 1 = 801 frames, the last of which reads
    // position 1000.
    const std::size_t frames = static_cast<std::size_t>(static_cast<float>(in.size() - 1) / pitch) + 1;
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * pitch;
        // Keeps k + 1 inside the data: at position 1000 of 1001 samples k becomes 999 and f
        // becomes 1, which yields the last sample exactly.
        const std::size_t k = std::min(static_cast<std::size_t>(at), in.size() - 2);
        const float f = static_cast<float>(at - static_cast<double>(k));
        out[i] = in[k] + (in[k + 1] - in[k]) * f;
    }
    return AudioClip::Create(name, std::move(out), 1, made.frequency());
}

// Every clip, made once per process.
const std::vector<std::shared_ptr<AudioClip>>& AllClips() {
    static const std::vector<std::shared_ptr<AudioClip>> clips = [] {
        std::vector<std::shared_ptr<AudioClip>> out;
        // Sources already synthesized, by kind, so that shot_PP and shot_Auto share one machine
        // gun. It is needed only while building, as Renamed makes a new clip for each recipe.
        std::vector<std::pair<SoundKind, std::shared_ptr<AudioClip>>> made;
        for (const Recipe& r : SynthRecipes()) {
            std::shared_ptr<AudioClip> source;
            for (auto& [kind, clip] : made)
                if (kind == r.kind) source = clip;
            if (!source) {
                source = SoundSynth::Make(r.kind);
                // A sound that cannot be made is left out and the rest still go in, so positions
                // in this list do not match those of the recipes.
                if (!source) continue;  // logged by the synthesizer
                made.emplace_back(r.kind, source);
            }
            if (auto clip = Renamed(*source, r.name, r.pitch)) out.push_back(std::move(clip));
        }
        // The position in the name list is also the line index, so RadioChatter0 is spoken by the
        // first speaker.
        const std::vector<std::string> voices = SoundLibrary::VoiceLineNames();
        for (int i = 0; i < static_cast<int>(voices.size()); ++i)
            if (auto clip = RadioChatterSynth::Make(i, voices[static_cast<std::size_t>(i)]))
                out.push_back(std::move(clip));
        return out;
    }();
    return clips;
}

}  // namespace

// A value outside the table gives an empty name.
std::string SoundLibrary::ShotClipName(TypeForSound sound) {
    const int i = static_cast<int>(sound);
    if (i < 0 || i >= kShotCount) return {};
    return ShotRecipe(i).name;
}

std::vector<std::string> SoundLibrary::VoiceLineNames() {
    std::vector<std::string> names;
    for (int i = 0; i < RadioChatterSynth::kLineCount; ++i)
        names.push_back("RadioChatter" + std::to_string(i));
    return names;
}

// The first call here or to RegisterClips synthesizes the whole set, so it takes far longer than
// later ones.
std::vector<std::string> SoundLibrary::ClipNames() {
    std::vector<std::string> names;
    for (const auto& clip : AllClips()) names.push_back(clip->name());
    return names;
}

// Repeated calls, one for each template built, offer the same clip objects again and synthesize
// nothing new.
void SoundLibrary::RegisterClips() {
    for (const auto& clip : AllClips()) engine::Resources::Register<AudioClip>(kFolder + clip->name(), clip);
}

// Resources hands out a plain pointer; shared_from_this joins the clip's existing ownership
// instead of starting a second count. A name that is not found gives null.
std::shared_ptr<AudioClip> SoundLibrary::Clip(std::string_view clipName) {
    AudioClip* clip = engine::Resources::Load<AudioClip>(std::string(kFolder).append(clipName));
    return clip ? clip->shared_from_this() : nullptr;
}

engine::Template SoundLibrary::AudioManagerTemplate() {
    return engine::Template("AudioManager", [](GameObject& root) {
        RegisterClips();
        // Puts each source on a child object of its own, so that it has its own clip, volume and
        // loop setting. Nothing plays on waking.
        auto source = [&root](const char* name, bool loop) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(root.transform(), false);
            auto* s = go->AddComponent<AudioSource>();
            s->setPlayOnAwake(false);
            s->setLoop(loop);
            return s;
        };
        auto* m = root.AddComponent<AudioManager>();
        m->backgroundAudioSource = source("Music", true);
        m->otherAudioSource = source("Interface", false);
        m->backgroundClips = {Clip(kMenuMusicName), Clip(kBattleMusicName)};
        m->clips = {Clip(kTankExplosionName),       Clip(AudioManager::kPlaneExplosionName),
                    Clip(AudioManager::kTapName),   Clip(AudioManager::kStartName),
                    Clip(AudioManager::kSpawnName), Clip(AudioManager::kWinName),
                    Clip(AudioManager::kLoseName)};
        // Entry i belongs to TypeForSound value i. A missing clip is stored as null, not skipped,
        // so the later entries keep their places.
        for (int i = 0; i < kShotCount; ++i) m->attackSounds.push_back(Clip(ShotRecipe(i).name));
        for (const Layer& layer : kLayers) {
            // The name drops any fraction of the distance: 50 gives DistanceLayer50.
            const std::string name = "DistanceLayer" + std::to_string(static_cast<int>(layer.distance));
            m->distancedAudios.push_back({source(name.c_str(), false), layer.distance, layer.volume});
        }
        const std::pair<const char*, float> engines[] = {{kTankEngineName, kTankEngineMaxVolume},
                                                         {kPlaneEngineName, kPlaneEngineMaxVolume}};
        for (const auto& [clipName, maxVolume] : engines) {
            AudioSource* s = source(clipName, true);
            s->setClip(Clip(clipName));
            s->setVolume(0.f);  // silent until a vehicle registers
            // The full volume is stored beside the source, which itself starts at 0; the list of
            // vehicles starts empty.
            m->vehicleAuidoSources.push_back({kEngineMaxDistance, {}, s, maxVolume});
        }
    });
}

engine::Template SoundLibrary::BKMusicTemplate() {
    return engine::Template("BKMusic", [](GameObject& root) {
        RegisterClips();
        auto* music = root.AddComponent<AudioSource>();
        music->setPlayOnAwake(false);
        music->setLoop(true);
        // Passes bare names such as RadioChatter0, without kFolder, and not the clips themselves.
        root.AddComponent<BKMusic>()->talkVoiceRes = VoiceLineNames();
    });
}

GameObject* SoundLibrary::CreateAudioManager() {
    return engine::Object::Instantiate(AudioManagerTemplate());
}

GameObject* SoundLibrary::CreateBKMusic() {
    return engine::Object::Instantiate(BKMusicTemplate());
}

}  // namespace toyfront
