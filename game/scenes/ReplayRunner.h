#pragma once
// Fights a recorded battle again in a runtime of its own: the game's run-wide parts as the game
// sets them up, the profile as it stood, the clocks the battle began at, then the battle scene
// fed with the recorded commands step by step.
#include <memory>
#include <string>

#include "game/scenes/ReplayFile.h"

namespace engine {
class Runtime;
class SettingsStore;
}  // namespace engine

namespace toyfront {

class ReplayRunner {
public:
    // Whether this game can fight the file: its version, its content (the content must be loaded,
    // GameSetup) and its choice. False with a one-line error.
    static bool Check(const ReplayFile& file, std::string& error);

    // The game's run-wide parts in the current runtime, as the game sets them up before its first
    // scene (scenes, language, panels, host shell, the profile store on the settings store in
    // use, sound). False with a one-line error.
    static bool PrepareRuntime(std::string& error);

    // Sets up the current runtime (fresh, outside a frame) and builds the recorded battle's scene,
    // ready for its first step. The runtime's settings store becomes an in-memory copy of the
    // recorded profile, owned by the runner. False with a one-line error.
    bool Load(const ReplayFile& file, std::string& error);
    ReplayRunner();
    ~ReplayRunner();

    // Back to the recorded battle's start (between frames): the profile as recorded, the clocks
    // it began at and its scene built again. False with a one-line error. Not what the viewer
    // seeks with: fought again in the same runtime, a battle was seen to part from a fresh load's
    // after about a thousand steps (something outlives the scene); the viewer wakes parked copies
    // of its one fight instead (ReplaySnapshots).
    bool Restart(std::string& error);
    // Runs steps until step() reaches target (or the runtime quits); draws only the last when
    // drawLast.
    void StepTo(engine::Runtime& rt, long long target, bool drawLast);
    long long step() const;
    // The step a time (game seconds from the scene's build) falls on.
    long long StepAt(double seconds) const;
    // The step the recorded result was taken at, or the last command's step when there is none.
    long long lastStep() const;
    // The re-fought result (BattleOutcome JSON), empty until decided.
    std::string result() const;

private:
    ReplayFile _file;
    std::unique_ptr<engine::SettingsStore> _store;
};

}  // namespace toyfront
