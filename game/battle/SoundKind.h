#pragma once
// The sounds SoundSynth can make. SoundLibrary maps them to the game's resource paths.
namespace toyfront {

enum class SoundKind {
    // One shot per weapon class.
    RifleShot,
    MachineGunShot,
    PistolShot,
    GrenadeLauncherShot,
    FlamethrowerShot,
    RocketShot,
    ShotgunShot,
    MinigunShot,
    TankCannonShot,
    ArtilleryShot,
    PlaneGunShot,
    BombDrop,
    // Explosions.
    GroundExplosion,
    AirExplosion,
    // Seamless loops for moving vehicles.
    TankEngineLoop,
    PlaneEngineLoop,
    // Interface and battle cues.
    UiTap,
    UiButton,
    GameStart,
    UnitSpawn,
    VictoryJingle,
    DefeatJingle,
    // Seamless music loops.
    MenuMusicLoop,
    BattleMusicLoop,
};

}  // namespace toyfront
