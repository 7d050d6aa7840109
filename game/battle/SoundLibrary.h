#pragma once
// Every sound of the game and the two sound players as the scenes place them. The clips are
// synthesized (SoundSynth kinds, a few pitched variants of them, and the radio chatter
// lines) and registered at "Sounds/<clip name>"; the sound managers look clips up by those names.
//
//   SoundLibrary::CreateAudioManager();   // in each scene that wants the classic sounds
//   SoundLibrary::CreateBKMusic();        // at start-up, for the panel layer
//   BKMusic::Instance()->PlaySound("Sounds/Button");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/TypeForSound.h"

namespace engine {
class AudioClip;
class GameObject;
class Template;
}  // namespace engine

namespace toyfront {

class SoundLibrary {
public:
    static constexpr const char* kFolder = "Sounds/";

    // Clip names of the sound manager's lists beside the interface names of AudioManager.
    static constexpr const char* kTankExplosionName = "explosion";  // clips[0]
    static constexpr const char* kMenuMusicName = "menu_music";
    static constexpr const char* kBattleMusicName = "battle_music";
    static constexpr const char* kTankEngineName = "tank_engine";
    static constexpr const char* kPlaneEngineName = "plane_engine";
    // The panel layer's sounds, by resource path.
    static constexpr const char* kButtonPath = "Sounds/Button";
    static constexpr const char* kWinPath = "Sounds/Win";
    static constexpr const char* kLostPath = "Sounds/Lost";

    // The distance layers, nearest first: world units from the camera and the layer's volume.
    // A sound at the camera plays on all three (0.77 together), one past the middle layer on the
    // far one only (0.12).
    struct Layer {
        float distance;
        float volume;
    };
    static constexpr Layer kLayers[] = {{30.f, 0.4f}, {70.f, 0.25f}, {150.f, 0.12f}};
    // Engine loops: silent at this distance (world units), this loud with a vehicle at the camera.
    static constexpr float kEngineMaxDistance = 100.f;
    static constexpr float kTankEngineMaxVolume = 0.3f;
    static constexpr float kPlaneEngineMaxVolume = 0.35f;

    // "shot_Rifle" for TypeForSound::Rifle; empty for a value outside the enum.
    static std::string ShotClipName(TypeForSound sound);
    // The radio chatter lines, as BKMusic's talkVoiceRes names them.
    static std::vector<std::string> VoiceLineNames();
    // Every clip name RegisterClips registers.
    static std::vector<std::string> ClipNames();

    // Registers every clip at kFolder + name in the current runtime. The clips are made on the
    // first call in the process and shared after that (they are immutable), so scenes and tests
    // may call this as often as they like.
    static void RegisterClips();
    // The clip registered at kFolder + clipName, or null (with a warning).
    static std::shared_ptr<engine::AudioClip> Clip(std::string_view clipName);

    // The sound manager with its music, interface, three layer and two engine-loop sources and
    // every clip list filled; registers the clips first.
    static engine::Template AudioManagerTemplate();
    // The panel layer's player with its music source and the chatter lines.
    static engine::Template BKMusicTemplate();
    // Instantiate the templates above. A second AudioManager destroys itself as it wakes; a
    // second BKMusic takes over.
    static engine::GameObject* CreateAudioManager();
    static engine::GameObject* CreateBKMusic();
};

}  // namespace toyfront
