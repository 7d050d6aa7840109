#pragma once
// The battle's command line: every input that changes a battle (a placement, a removal, an
// automatic fill, the start, a sandbox zone confirmed, a change of game speed) goes through here
// and is applied at the next step boundary, before the step runs, and written down with that
// step's number. The same seed, content, profile and commands then fight the same battle again,
// step for step: a recorded battle is played back by feeding its commands in instead of input.
//
// Live, the recorder writes the battle's replay file into the data directory's "replays/" once
// the battle is decided (the last kMaxReplays kept).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/scenes/ReplayFile.h"

namespace toyfront {

class Bot;

class BattleRecorder : public engine::EngineSystem {
public:
    static constexpr int kMaxReplays = 50;
    static constexpr const char* kReplayFolder = "replays";

    // The recorder of the current runtime (created on first use).
    static BattleRecorder& Current();

    // Input, queued for the next step boundary.
    static void Place(const engine::Vector3& position, int unitType);
    static void Remove(Bot* unit);
    static void AutoPlace(int team, int side);
    static void Start();
    static void SandboxStep();

    // Before the battle scene loads: fight the recorded battle instead of listening to input.
    void PlayBack(const ReplayFile& file);
    bool playingBack() const { return _playback.has_value(); }

    // Called as the battle scene builds: seeds the battle's own random stream (the recorded
    // seed when playing back, else BattleScene's seed option, else one drawn from the game's
    // stream) and notes what the battle is fought with.
    void BeginBattle(std::optional<std::uint64_t> seed);

    // Steps since the battle scene was built (the step now running, inside a frame).
    long long step() const { return _step; }
    bool inBattle() const { return _inBattle; }
    // The record so far (commands applied); complete with its result once decided().
    const ReplayFile& record() const { return _record; }
    bool decided() const { return !_record.result.empty(); }
    // Where this battle's replay file was written (empty until it is, or if it could not be).
    const std::string& lastWritten() const { return _lastWritten; }
    // Live battles write their replay when decided; off for tools that only want the record.
    bool writeFiles = true;

    ~BattleRecorder() override;
    void OnFrameBegin() override;
    void OnFrameEnd() override;
    void OnSceneUnloading() override;

    // Writes file into dir/replays under a name that sorts by time and drops the oldest beyond
    // kMaxReplays. False with the reason.
    static bool Store(const ReplayFile& file, const std::string& dataDir, std::string& written,
                      std::string& error);

private:
    struct Pending {
        ReplayCommand command;
        engine::Ref<Bot> unit;  // for a live removal
    };
    void Queue(Pending p);
    bool Apply(ReplayCommand& c, const engine::Ref<Bot>& unit);
    void TakeResult();
    void SetPlaybackTimeScaleFor(long long step);
    void WriteFile();
    void LeaveBattle();

    std::vector<Pending> _pending;
    std::optional<ReplayFile> _playback;
    std::size_t _nextPlayback = 0;
    ReplayFile _record;
    std::vector<engine::Ref<Bot>> _placed;
    long long _step = 0;
    bool _inBattle = false;
    bool _started = false;
    double _startTime = 0.0;
    float _lastTimeScale = 1.f;
    std::vector<std::array<int, 3>> _startCounts;
    std::string _lastWritten;
    bool _written = false;
};

}  // namespace toyfront
