/*
 * Records a battle as its starting state plus commands stamped with a step number, and plays such
 * a record back. Input calls queue commands; OnFrameBegin advances the step and applies the queue,
 * or in playback the recorded commands. OnFrameEnd takes the result once the game has ended, and a
 * started battle left before that is written without one. PlayBack has to come before BeginBattle,
 * which takes the random stream from the file; each frame then needs its begin call before its end
 * call. During playback queued input is dropped and no file is written.
 */
#include "game/scenes/BattleRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleStats.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/battle/SpawnSelectedBot.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/GameSetup.h"

namespace toyfront {

namespace {

// Rounds by scaling: 12.3456 with 2 digits becomes 1234.56, then 1235, then 12.35.
double Round(double v, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(v * scale) / scale;
}

std::array<int, 3> Counts(const TeamInfo& t) {
    return {static_cast<int>(t.botsTanks.size()), static_cast<int>(t.botsPlanes.size()),
            static_cast<int>(t.botsArts.size())};
}

nlohmann::ordered_json Kinds(const std::array<int, 3>& k) {
    nlohmann::ordered_json j;
    j["tank"] = k[0];
    j["plane"] = k[1];
    j["artillery"] = k[2];
    return j;
}

std::vector<ReplayProfileValue> SnapshotProfile() {
    std::vector<ReplayProfileValue> out;
    engine::SettingsStore* store = &engine::Settings::Current();
    for (const std::string& key : store->Keys()) {
        ReplayProfileValue v;
        v.key = key;
        switch (store->TypeOf(key)) {
            case engine::SettingsStore::ValueType::Int:
                v.type = ReplayProfileValue::Type::Int;
                v.intValue = store->GetInt(key);
                break;
            case engine::SettingsStore::ValueType::Float:
                v.type = ReplayProfileValue::Type::Float;
                v.floatValue = store->GetFloat(key);
                break;
            case engine::SettingsStore::ValueType::String:
                v.type = ReplayProfileValue::Type::String;
                v.stringValue = store->GetString(key);
                // An overlong string is left out with its key rather than cut short, so the record
                // holds no altered value.
                if (v.stringValue.size() > ReplayFile::kMaxStringBytes) continue;
                break;
            case engine::SettingsStore::ValueType::None:
                continue;
        }
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace

BattleRecorder& BattleRecorder::Current() {
    return engine::Runtime::Current().GetSystem<BattleRecorder>();
}

void BattleRecorder::Queue(Pending p) {
    // Played back, the recorded commands are the only input.
    if (_playback || !_inBattle) return;
    // The command waits for the next OnFrameBegin, so it takes effect at the start of a step,
    // whenever in the frame it was asked for. Playback applies it at the same point.
    _pending.push_back(std::move(p));
}

void BattleRecorder::Place(const engine::Vector3& position, int unitType) {
    Pending p;
    p.command.kind = ReplayCommandKind::Place;
    p.command.unit = unitType;
    p.command.position = {position.x, position.y, position.z};
    Current().Queue(std::move(p));
}
void BattleRecorder::Remove(Bot* unit) {
    Pending p;
    p.command.kind = ReplayCommandKind::Remove;
    // A pointer means nothing in a file, so Apply later turns it into the unit's number in the
    // order of placing.
    p.unit = unit;
    Current().Queue(std::move(p));
}
void BattleRecorder::AutoPlace(int team, int side) {
    Pending p;
    p.command.kind = ReplayCommandKind::AutoPlace;
    p.command.team = team;
    // For this kind of command the unit field carries the side, and Apply passes it on as such.
    p.command.unit = side;
    Current().Queue(std::move(p));
}
void BattleRecorder::Start() {
    Pending p;
    p.command.kind = ReplayCommandKind::Start;
    Current().Queue(std::move(p));
}
void BattleRecorder::SandboxStep() {
    Pending p;
    p.command.kind = ReplayCommandKind::SandboxStep;
    Current().Queue(std::move(p));
}

void BattleRecorder::PlayBack(const ReplayFile& file) {
    _playback = file;
    _nextPlayback = 0;
}

// Resets everything kept per battle and writes down the state a replay has to start from. The
// random stream is set first, because its state is saved into the record further down.
void BattleRecorder::BeginBattle(std::optional<std::uint64_t> seed) {
    // A battle goes on the game's stream as it stands (or starts one of its own seed); a replay
    // continues the stream exactly where the recorded battle found it.
    if (_playback)
        engine::Random::RestoreState(_playback->random);
    else if (seed)
        engine::Random::InitState(*seed);
    _pending.clear();
    _placed.clear();
    _startCounts.clear();
    _step = 0;
    _inBattle = true;
    _started = false;
    _startTime = 0.0;
    _lastTimeScale = 1.f;
    _nextPlayback = 0;
    _written = false;
    // lastWritten() names this battle's file, never the one before when this one is not written.
    _lastWritten.clear();
    _record = ReplayFile{};
    _record.seed = _playback ? _playback->seed : seed.value_or(0);
    // Saved after the restore or seeding above, so the state is the one the battle's first random
    // draw starts from. The seed alone would not do: it is 0 when the battle simply goes on with
    // the running stream.
    _record.random = engine::Random::SaveState();
    _record.content = GameSetup::contentDigest();
    // Whole milliseconds: a frame of 0.02 seconds is stored as 20. Rounding keeps a float slightly
    // below the true value from losing a millisecond.
    _record.stepMs = static_cast<int>(std::lround(engine::Runtime::Current().frameSeconds() * 1000.f));
    const engine::Runtime::Clocks c = engine::Runtime::Current().clocks();
    _record.time = c.time;
    _record.unscaledTime = c.unscaledTime;
    _record.fixedTime = c.fixedTime;
    _record.fixedAccumulator = c.fixedAccumulator;
    _record.frame = c.frameCount;
    if (!_playback) _record.profile = SnapshotProfile();
    if (_playback) {
        // The first step is number 1 and its speed must stand before its time advances, so it is
        // set here; OnFrameEnd does the same for later steps. Speed 1 is the base when the file
        // has no change at step 1.
        engine::Time::setTimeScale(1.f);
        SetPlaybackTimeScaleFor(1);
    }
    if (PlayerData* pd = PlayerData::instance) {
        _record.sandbox = pd->gameType == GameType::Sandbox;
        _record.side = pd->selectedCountry;
        _record.enemy = pd->enemyCountry;
        _record.mission = pd->selectedBattleId;
    }
}

// Carries out one command and returns whether it took effect. The command is changable on purpose:
// a placement gets its team and a removal its unit number here, since neither is known when the
// player asks. While recording, a command that returns false is dropped from the record; in
// playback it brings a warning.
bool BattleRecorder::Apply(ReplayCommand& c, const engine::Ref<Bot>& unit) {
    GameController* gc = GameController::instance;
    if (!gc || !gc->botController) return false;
    BotController* bc = gc->botController;
    switch (c.kind) {
        case ReplayCommandKind::Place: {
            if (gc->isStartBattle) return false;
            // Read before the spawn, so it names the team whose turn it was. Playback compares it
            // with the recorded team to notice that the battles have parted.
            c.team = gc->curSandboxPoint;
            Bot* placed =
                bc->SpawnBotInZone(engine::Vector3(c.position[0], c.position[1], c.position[2]), c.unit);
            if (!placed) return false;
            // The position in this list is the unit's number in the file. Removing a unit does not
            // erase its entry, so numbers stay fixed: after placing units 0, 1 and 2 and removing
            // 1, the last is still 2.
            _placed.emplace_back(placed);
            return true;
        }
        case ReplayCommandKind::Remove: {
            if (gc->isStartBattle) return false;
            // While recording, the number is looked up from the unit; in playback the file already
            // supplies it and there is no unit to look for.
            if (!_playback) {
                const auto it = std::find_if(_placed.begin(), _placed.end(), [&](const engine::Ref<Bot>& r) {
                    return r.get() == unit.get();
                });
                // An empty unit is refused explicitly, because its null pointer could match a list
                // entry that has become empty too.
                if (!unit || it == _placed.end()) return false;
                c.placed = static_cast<int>(it - _placed.begin());
            }
            if (c.placed < 0 || c.placed >= static_cast<int>(_placed.size())) return false;
            Bot* target = _placed[static_cast<std::size_t>(c.placed)].get();
            return target && SpawnSelectedBot::RemovePlacedUnit(target);
        }
        case ReplayCommandKind::AutoPlace: {
            if (gc->isStartBattle || c.team < 0 || c.team >= static_cast<int>(bc->teamsInfos.size()))
                return false;
            bc->SpawnRandomBots(bc->teamsInfos[static_cast<std::size_t>(c.team)], c.unit, c.team == 0,
                                c.team);
            return true;
        }
        case ReplayCommandKind::Start:
            if (gc->isStartBattle) return false;
            gc->StartBattle();
            return true;
        case ReplayCommandKind::SandboxStep:
            if (gc->isStartBattle) return false;
            gc->GoToNextSandboxPoint();
            return true;
        case ReplayCommandKind::TimeScale:
            // Applied by whoever steps the battle (before the step's time advances); here it is
            // only written down.
            return true;
    }
    return false;
}

// Advances the step, then handles the speed, the commands and the start of the battle in that
// order. Commands applied here belong to the step that is about to run.
void BattleRecorder::OnFrameBegin() {
    if (!_inBattle) return;
    ++_step;
    // Once decided the record is closed at its end step: what happens over the result panels
    // (their time scale, a tap on the field) is not part of the battle, and a command after the
    // end step would make the record one the replay reader refuses.
    if (decided()) return;
    // The game speed this step runs at: a change (the pause menu, a speed button) is a command.
    const float scale = engine::Time::timeScale();
    // The comparison starts from 1, so a battle entered at speed 2 records that at step 1. The
    // change is added before the step's other commands.
    if (!_playback && scale != _lastTimeScale) {
        ReplayCommand c;
        c.step = _step;
        c.kind = ReplayCommandKind::TimeScale;
        c.value = scale;
        _record.commands.push_back(c);
    }
    _lastTimeScale = scale;

    if (_playback) {
        const auto& cmds = _playback->commands;
        while (_nextPlayback < cmds.size() && cmds[_nextPlayback].step <= _step) {
            ReplayCommand c = cmds[_nextPlayback++];
            // A command for a step already past is skipped, as applying it late would not repeat
            // the recorded battle.
            if (c.step < _step) continue;
            // Apply overwrites the team of a placement, so the recorded one is kept aside for the
            // comparison below.
            const ReplayCommand recorded = c;
            if (!Apply(c, nullptr))
                engine::Log::Warning("Replay: the ", ReplayFile::KindName(c.kind), " of step ", c.step,
                                     " did not apply: the battle has left its recording");
            else if (c.kind == ReplayCommandKind::Place && c.team != recorded.team)
                engine::Log::Warning("Replay: step ", c.step, " placed for team ", c.team, ", recorded for ",
                                     recorded.team);
            _record.commands.push_back(c);
        }
    } else {
        std::vector<Pending> pending;
        // The queue is emptied before anything is applied. A command queued while these run lands
        // in the fresh queue and waits for the next step, and the loop's vector is not changed
        // under it.
        pending.swap(_pending);
        for (Pending& p : pending) {
            p.command.step = _step;
            if (Apply(p.command, p.unit)) _record.commands.push_back(p.command);
        }
    }

    GameController* gc = GameController::instance;
    // The start is read from the game's state, after this step's commands, so the counts include
    // units placed in the same step. It is taken once per battle and is the zero point for the
    // result's seconds.
    if (!_started && gc && gc->isStartBattle && gc->botController) {
        _started = true;
        _startTime = engine::Time::timeAsDouble();
        for (const TeamInfo& t : gc->botController->teamsInfos) _startCounts.push_back(Counts(t));
    }
}

void BattleRecorder::SetPlaybackTimeScaleFor(long long step) {
    // The game speed is set before the step's time advances, as it was when recorded.
    for (const ReplayCommand& c : _playback->commands) {
        // Stopping early relies on the commands being in step order. If one step holds several
        // speed changes, the last one stands.
        if (c.step > step) break;
        if (c.step == step && c.kind == ReplayCommandKind::TimeScale) engine::Time::setTimeScale(c.value);
    }
}

void BattleRecorder::OnFrameEnd() {
    // Done ahead of the return below, so recorded speeds are also followed while armies are still
    // being placed.
    if (_inBattle && _playback) SetPlaybackTimeScaleFor(_step + 1);
    if (!_inBattle || !_started || decided()) return;
    GameController* gc = GameController::instance;
    if (gc && gc->isGameEnd) TakeResult();
}

// Gathers the battle's outcome into JSON text, closes the record at the current step and writes
// it. Without a bot controller it leaves the record untouched. The ordered JSON type keeps keys as
// inserted, so equal battles give equal text.
void BattleRecorder::TakeResult() {
    GameController* gc = GameController::instance;
    BotController* bc = gc ? gc->botController : nullptr;
    if (!bc) return;
    nlohmann::ordered_json j;
    // Assumes two teams: if team 0 lost first the winner is 1, if team 1 lost first it is 0, and a
    // negative value means no loser and is stored as null.
    j["winner"] = bc->firstLosingTeam < 0 ? nlohmann::ordered_json(nullptr)
                                          : nlohmann::ordered_json(bc->firstLosingTeam == 0 ? 1 : 0);
    j["seconds"] = Round(engine::Time::timeAsDouble() - _startTime, 3);
    nlohmann::ordered_json teams = nlohmann::ordered_json::array();
    for (std::size_t t = 0; t < bc->teamsInfos.size(); ++t) {
        const TeamInfo& team = bc->teamsInfos[t];
        nlohmann::ordered_json e;
        e["team"] = t;
        // A team with no count from the start of the battle gets zeros instead of a read past the
        // end of the list.
        e["units_start"] = Kinds(t < _startCounts.size() ? _startCounts[t] : std::array<int, 3>{});
        e["units_alive"] = Kinds(Counts(team));
        e["shots"] = team.shots;
        e["hits"] = team.hits;
        e["damage"] = Round(team.damageDealt, 2);
        teams.push_back(e);
    }
    j["teams"] = teams;
    // Every unit's own figures too, in the order the units were created: a battle fought again
    // must match unit for unit, not only in its team totals.
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    for (const UnitStats& u : bc->battleStats.Units(engine::Time::timeAsDouble())) {
        nlohmann::ordered_json e;
        e["team"] = u.team;
        e["type"] = u.unitType;
        e["alive"] = u.alive;
        e["kills"] = u.kills;
        e["damage_dealt"] = Round(u.damageDealt, 2);
        e["damage_taken"] = Round(u.damageTaken, 2);
        e["shots"] = u.shots;
        e["hits"] = u.hits;
        e["distance"] = Round(u.distance, 2);
        e["seconds_alive"] = Round(u.secondsAlive, 3);
        units.push_back(e);
    }
    j["units"] = units;
    j["reward"] = gc->reward;
    _record.result = j.dump();
    _record.endStep = _step;
    if (LocationController* lc = gc->locationController) {
        // A negative id, such as one for nothing selected, is stored as 0.
        _record.location = std::max(0, lc->selectedLocationId);
        _record.battlefield = std::max(0, lc->selectedBattleFieldId);
        _record.timeOfDay = lc->dayTimeStateIndex;
    }
    _record.computerPlacesArmy = bc->isNeedRandomBots;
    WriteFile();
}

void BattleRecorder::WriteFile() {
    if (_playback || !writeFiles || _written) return;
    // Marked before the attempt, so a battle is tried once and a failed write is not repeated when
    // the scene unloads.
    _written = true;
    const std::filesystem::path& dir = engine::Application::persistentDataPath();
    if (dir.empty()) return;
    std::string written, error;
    if (Store(_record, dir.string(), written, error)) {
        _lastWritten = written;
        engine::Log::Info("Replay written to ", written);
    } else {
        engine::Log::Warning("The battle's replay was not written: ", error);
    }
}

BattleRecorder::~BattleRecorder() {
    // Covers a recorder destroyed in mid-battle. After a scene unload the battle flag is already
    // off, so nothing is written twice.
    LeaveBattle();
}

void BattleRecorder::LeaveBattle() {
    // A battle left before its decision is recorded too, with no result.
    if (_inBattle && _started && !decided()) {
        _record.endStep = _step;
        WriteFile();
    }
}

void BattleRecorder::OnSceneUnloading() {
    // Has to come first, since it checks the battle flag that the next line clears.
    LeaveBattle();
    _inBattle = false;
    _pending.clear();
    _placed.clear();
}

// Writes one record under a new name in the replay folder, then deletes the oldest files beyond
// the limit. The written path is filled in just when the file was stored; otherwise the error says
// why.
bool BattleRecorder::Store(const ReplayFile& file, const std::string& dataDir, std::string& written,
                           std::string& error) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(dataDir) / kReplayFolder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // Names sort by time; a second battle within the same second gets the next number.
    fs::path path;
    for (int n = 0; n < 1000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "battle-%s-%03d.json", stamp, n);
        path = dir / name;
        // The first unused number is taken, so two battles ending in one second become 000 and
        // 001.
        if (!fs::exists(path, ec)) break;
    }
    if (!file.WriteFile(path.string(), error)) return false;
    written = path.string();
    std::vector<fs::path> kept;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Files with another prefix or extension are neither counted nor deleted.
        if (name.rfind("battle-", 0) == 0 && it->path().extension() == ".json") kept.push_back(it->path());
    }
    // The fixed-width time and the zero-padded number make alphabetical order the order of age,
    // oldest first.
    std::sort(kept.begin(), kept.end());
    // With a limit of 3 and 5 files, indices 0 and 1 go. The limit is added to i because
    // subtracting it from an unsigned size would wrap when there are fewer files. A failed
    // deletion is ignored: the new replay is already stored.
    for (std::size_t i = 0; i + kMaxReplays < kept.size(); ++i) fs::remove(kept[i], ec);
    return true;
}

}  // namespace toyfront
