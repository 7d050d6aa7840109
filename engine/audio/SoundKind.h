#pragma once
// The sounds SoundSynth can make. The game maps them to resource paths of its own choosing.
namespace engine {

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

}  // namespace engine
