/*
 * Rebuilds a recorded battle in the current runtime and steps it forward. Load checks the file,
 * fills an in-memory settings store from the recorded profile, sets up the run-wide parts on top
 * of it, then sets the clocks and hands the file to BattleRecorder before the battle scene loads.
 * The runner itself keeps just the file and the store; the step count and the result are read from
 * the shared BattleRecorder. Restart reuses the store and the PlayerData that Load left behind, so
 * Load has to come first.
 */
#include "game/scenes/ReplayRunner.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BKMusic.h"
#include "game/battle/SoundLibrary.h"
#include "game/hostshell/HostShellStartup.h"
#include "game/hostshell/NativeAdViews.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PromotionStartup.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleChoice.h"
#include "game/scenes/BattleRecorder.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleStart.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PlayLoopScenes.h"

namespace toyfront {

// The order matters: the digest and Validate both need loaded content, and the recorded side,
// enemy and mission are looked up in that content, so they are tested after the digests are known
// to agree.
bool ReplayRunner::Check(const ReplayFile& file, std::string& error) {
    if (file.version != ReplayFile::kVersion) {
        error = "the replay is of version " + std::to_string(file.version) + "; this game plays version " +
                std::to_string(ReplayFile::kVersion);
        return false;
    }
    if (!GameSetup::hasContent()) {
        error = "no content is loaded";
        return false;
    }
    if (file.content != GameSetup::contentDigest()) {
        error = "the replay was recorded with other content (" + file.content + ", this game has " +
                GameSetup::contentDigest() + "); it would not play the same battle";
        return false;
    }
    const BattleChoice choice{.mode = file.sandbox ? GameType::Sandbox : GameType::Deafult,
                              .side = file.side,
                              .enemy = file.enemy,
                              .mission = file.mission};
    if (!choice.Validate(GameSetup::content(), "the replay's ", error)) return false;
    return true;
}

ReplayRunner::ReplayRunner() = default;

// Settings holds a plain pointer to the store, so it is taken out of use before _store frees it.
// The addresses are compared so that a store put in use by someone else since then stays in use.
ReplayRunner::~ReplayRunner() {
    if (_store && &engine::Settings::Current() == _store.get()) engine::Settings::Use(nullptr);
}

// Runs on whatever settings store is in use at the call, so a caller that wants its own profile
// installs the store first. A failing step returns at once and does not undo the steps before it.
bool ReplayRunner::PrepareRuntime(std::string& error) {
    engine::Runtime& rt = engine::Runtime::Current();
    PlayLoopScenes::Register();
    if (!BattleStart::Register("", error)) return false;
    LanguageManager::Create();
    PanelTemplates::Register();
    if (!HostShellStartup::Start(rt, "", error)) return false;
    PromotionStartup::Install();
    NativeAdViews::Install();
    if (!GameSetup::CreateProfileStore()) {
        error = "the profile store could not be created";
        return false;
    }
    SoundLibrary::RegisterClips();
    SoundLibrary::CreateAudioManager();
    SoundLibrary::CreateBKMusic();
    // The music object is looked up at each sound and not captured, so the hook never holds a
    // stale pointer; while there is none, the sound is dropped.
    PanelSound::player = [](const std::string& res) {
        if (BKMusic* music = BKMusic::Instance()) music->PlaySound(res);
    };
    return true;
}

// A failure after Check leaves the runtime partly set up, with the new store already in use; start
// again from a fresh runtime.
bool ReplayRunner::Load(const ReplayFile& file, std::string& error) {
    if (!Check(file, error)) return false;
    _file = file;
    engine::Runtime& rt = engine::Runtime::Current();
    // A stepMs of 20 becomes 0.02 s. StepTo reads this value back as the length of each step.
    rt.setFrameSeconds(static_cast<float>(file.stepMs) / 1000.f);

    _store = engine::SettingsStore::InMemory();
    for (const ReplayProfileValue& v : file.profile) {
        switch (v.type) {
            case ReplayProfileValue::Type::Int:
                _store->SetInt(v.key, v.intValue);
                break;
            case ReplayProfileValue::Type::Float:
                _store->SetFloat(v.key, v.floatValue);
                break;
            case ReplayProfileValue::Type::String:
                _store->SetString(v.key, v.stringValue);
                break;
        }
    }
    // Has to come before PrepareRuntime, which creates the profile store on the settings in use;
    // the other way round the battle would start from the wrong profile.
    engine::Settings::Use(_store.get());
    if (!PrepareRuntime(error)) return false;
    PlayerData* pd = PlayerData::instance;

    const BattleChoice choice{.mode = file.sandbox ? GameType::Sandbox : GameType::Deafult,
                              .side = file.side,
                              .enemy = file.enemy,
                              .mission = file.mission};
    // Written once the profile is in place, so the recorded choice wins over whatever the profile
    // held.
    choice.WriteTo(*pd);
    BattleScene::options().isNeedRandomBots = file.computerPlacesArmy;
    BattleScene::options().autoStart = false;
    // No seed is passed through the options; the recorded seed and random streams are in the file
    // that PlayBack receives.
    BattleScene::options().seed.reset();
    // Set after the run-wide parts are up and before the scene loads, so the scene is built at the
    // recorded times.
    rt.setClocks(engine::Runtime::Clocks{file.time, file.unscaledTime, file.fixedTime, file.fixedAccumulator,
                                         file.frame});
    engine::Time::setTimeScale(1.f);
    BattleRecorder& recorder = BattleRecorder::Current();
    recorder.writeFiles = false;
    // Has to precede LoadScene: the scene sets up during that call, as the inBattle() test right
    // after it relies on.
    recorder.PlayBack(file);
    engine::SceneManager::LoadScene(BattleScene::kName);
    if (!recorder.inBattle()) {
        error = "the battle scene did not set up";
        return false;
    }
    return true;
}

// Does not run PrepareRuntime again, and counts on autoStart, the seed option and writeFiles still
// being as Load set them.
bool ReplayRunner::Restart(std::string& error) {
    engine::Runtime& rt = engine::Runtime::Current();
    if (!_store || !PlayerData::instance) {
        error = "the replay was not loaded";
        return false;
    }
    // Emptied first, so that keys the fought battle added do not survive into the new one; writing
    // the recorded keys alone would leave them.
    _store->DeleteAll();
    for (const ReplayProfileValue& v : _file.profile) {
        switch (v.type) {
            case ReplayProfileValue::Type::Int:
                _store->SetInt(v.key, v.intValue);
                break;
            case ReplayProfileValue::Type::Float:
                _store->SetFloat(v.key, v.floatValue);
                break;
            case ReplayProfileValue::Type::String:
                _store->SetString(v.key, v.stringValue);
                break;
        }
    }
    // The live PlayerData has to read the refilled store again before the choice is written over
    // it.
    PlayerData::instance->LoadData();
    const BattleChoice choice{.mode = _file.sandbox ? GameType::Sandbox : GameType::Deafult,
                              .side = _file.side,
                              .enemy = _file.enemy,
                              .mission = _file.mission};
    choice.WriteTo(*PlayerData::instance);
    BattleScene::options().isNeedRandomBots = _file.computerPlacesArmy;
    rt.setClocks(engine::Runtime::Clocks{_file.time, _file.unscaledTime, _file.fixedTime,
                                         _file.fixedAccumulator, _file.frame});
    engine::Time::setTimeScale(1.f);
    BattleRecorder& recorder = BattleRecorder::Current();
    recorder.PlayBack(_file);
    engine::SceneManager::LoadScene(BattleScene::kName);
    if (!recorder.inBattle()) {
        error = "the battle scene did not set up";
        return false;
    }
    return true;
}

// Goes forward only: a target at or before the current step runs nothing. From step 10 to target
// 13 it runs 11, 12 and 13 and, with drawLast, draws 13 alone. If the battle ends or the runtime
// quits sooner, no step is drawn.
void ReplayRunner::StepTo(engine::Runtime& rt, long long target, bool drawLast) {
    BattleRecorder& recorder = BattleRecorder::Current();
    const float step = rt.frameSeconds();
    while (recorder.inBattle() && recorder.step() < target && !rt.quitRequested()) {
        const long long next = recorder.step() + 1;
        rt.Step(step, drawLast && next == target);
    }
}

long long ReplayRunner::step() const {
    return BattleRecorder::Current().step();
}

long long ReplayRunner::StepAt(double seconds) const {
    // Written as a negation so that NaN gives 0 too, as zero and negative times do.
    if (!(seconds > 0.0)) return 0;
    // Rounds to the nearest step: at 20 ms, 1.5 s is step 75 and 0.035 s (1.75 steps) is step 2.
    // The answer is not capped at lastStep().
    return static_cast<long long>(std::llround(seconds * 1000.0 / _file.stepMs));
}

// Commands are in step order, so the last one has the highest step. With neither a result step nor
// commands the answer is 0.
long long ReplayRunner::lastStep() const {
    if (_file.endStep > 0) return _file.endStep;
    return _file.commands.empty() ? 0 : _file.commands.back().step;
}

std::string ReplayRunner::result() const {
    return BattleRecorder::Current().record().result;
}

}  // namespace toyfront
