// toyfront: the game. Parses the command line, sets up the random stream, the settings store and
// the start scene, then hands the runtime to a frame loop (headless or windowed).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/BalanceCommand.h"
#include "app/DemoScene.h"
#include "app/FpsCounter.h"
#include "app/LanguageOption.h"
#include "app/Options.h"
#include "app/ReplayCommand.h"
#include "app/ReplayViewerProcess.h"
#include "app/SaveWarning.h"
#include "app/SimulateCommand.h"
#include "app/StopSignals.h"
#include "app/WindowLoopFactory.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessFrameLoop.h"
#include "engine/platform/WebRequest.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BKMusic.h"
#include "game/battle/SoundLibrary.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/HostShellStartup.h"
#include "game/hostshell/NativeAdViews.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PromotionStartup.h"
#include "game/panels/StartScene.h"
#include "game/panels/WatchReplay.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleStart.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PlayLoopScenes.h"

namespace {

int RunGame(const toyfront::Options& o) {
    // Headless runs are reproducible by default; a windowed game gets a fresh stream each time.
    const std::uint64_t seed =
        o.seed ? *o.seed
        : o.headless
            ? 0u
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                  static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    toyfront::UseLanguageOption(o.lang);

    // The windowed game may fetch its network time and promotion list; a headless run stays on
    // this machine (tests, tools).
    engine::WebRequest::setInternetAllowed(!o.headless);

    // Declared before the runtime: behaviours may still read settings while it tears down.
    std::unique_ptr<engine::SettingsStore> store;
    int status = 0;
    {
        engine::Runtime rt;
        // The road around the battle: start scene (loading and consent), home and the two
        // loading scenes. With no --scene the game opens at the start scene.
        toyfront::PlayLoopScenes::Register();
        toyfront::RegisterDemoScene();
        // The battle scene and what it needs.
        if (std::string error; !toyfront::BattleStart::Register("", error)) {
            std::fprintf(stderr, "toyfront: %s\n", error.c_str());
            return 2;
        }
        const std::string scene = !o.scene.empty() ? o.scene : toyfront::StartScene::kName;
        if (!engine::SceneManager::HasScene(scene)) {
            std::fprintf(stderr, "toyfront: no scene named '%s'\n", scene.c_str());
            return 2;
        }
        toyfront::BattleChoice choice;
        choice.mode = o.sandbox ? toyfront::GameType::Sandbox : toyfront::GameType::Deafult;
        choice.side = o.side.value_or(choice.side);
        choice.enemy = o.enemy.value_or(choice.enemy);
        choice.mission = o.mission.value_or(choice.mission);
        choice.autoPlace = o.autoplace;
        if (std::string error; !toyfront::BattleStart::Check(choice, error)) {
            std::fprintf(stderr, "toyfront: %s\n", error.c_str());
            return 2;
        }

        // Before anything touches the data directory: a run that cannot start leaves no trace.
        // The window loop also serves --headless, on an off-screen surface, so frames really render;
        // the plain headless loop remains when no window back-end is built in.
        std::unique_ptr<engine::FrameLoop> loop = toyfront::CreateWindowFrameLoop();
        if (!loop && o.headless) loop = std::make_unique<engine::HeadlessFrameLoop>();
        if (!loop) return 2;

        // The language and the host shell serve the whole run, from before the first scene.
        toyfront::LanguageManager::Create();
        // The panel layer's templates: the battle scene opens its HUD from them.
        toyfront::PanelTemplates::Register();
        if (std::string hostError; !toyfront::HostShellStartup::Start(rt, o.host, hostError)) {
            std::fprintf(stderr, "toyfront: %s\n", hostError.c_str());
            return 2;
        }
        // Where the host's promotion events open their lucky-bag panels.
        toyfront::PromotionStartup::Install();
        // Where the host's native adverts are drawn.
        toyfront::NativeAdViews::Install();

        const std::filesystem::path dataDir =
            o.dataDir.empty() ? engine::SettingsStore::DefaultDataDir() : std::filesystem::path(o.dataDir);
        engine::Application::setPersistentDataPath(dataDir);
        // A second game on the same profile waits a moment for the first to close, then shows
        // the profile read-only rather than overwrite the other's progress.
        engine::SettingsStore::OpenOptions storeOptions;
        storeOptions.lockWait = std::chrono::seconds(3);
        storeOptions.looksWhole = toyfront::PlayerData::LooksWhole;
        store = engine::SettingsStore::OpenFile(dataDir, storeOptions);
        engine::Settings::Use(store.get());
        // The player sees it when progress stops being saved, and once more should it fail again
        // after a save that worked (a disk that filled, freed, and filled again).
        store->saveFailed = [](const std::string& reason) {
            toyfront::AdShow::AdAlert("进度未能保存：" + reason, "Progress is not being saved: " + reason);
        };
        if (store->isReadOnly())
            toyfront::AdShow::AdAlert("进度不会被保存：" + store->readOnlyReason(),
                                      "Progress is not being saved: " + store->readOnlyReason());
        rt.GetSystem<toyfront::StopSignals>();
        rt.applicationQuitting += [] { engine::Settings::Save(); };
        // The profile lives for the whole run: the menus pick the side and the battle in it.
        if (!toyfront::GameSetup::CreateProfileStore()) {
            std::fprintf(stderr, "toyfront: the profile store could not be created\n");
            return 2;
        }
        // While the profile takes no saves, and the take-over once the other game on it closes.
        toyfront::SaveWarning::Create();

        // The two sound managers live for the whole run (they read the stored sound levels). A
        // window plays through the sound device; headless runs mix into the null device.
        toyfront::SoundLibrary::RegisterClips();
        toyfront::SoundLibrary::CreateAudioManager();
        toyfront::SoundLibrary::CreateBKMusic();
        toyfront::PanelSound::player = [](const std::string& res) {
            if (toyfront::BKMusic* music = toyfront::BKMusic::Instance()) music->PlaySound(res);
        };
        if (!o.headless) rt.GetSystem<engine::AudioSystem>().OpenDevice();

        if (scene == toyfront::BattleScene::kName || scene == toyfront::BattleScene::kClassicName) {
            if (std::string error; !toyfront::BattleStart::Choose(choice, error)) {
                std::fprintf(stderr, "toyfront: %s\n", error.c_str());
                return 2;
            }
        }
        // The result panels' watch button opens the battle's replay in a viewer window of its own.
        std::unique_ptr<toyfront::ReplayViewerProcess> viewer;
        if (!o.headless) {
            viewer = std::make_unique<toyfront::ReplayViewerProcess>(
                toyfront::ReplayViewerProcess::OwnExecutable(), o.width, o.height);
            toyfront::WatchReplay::SetOpener([v = viewer.get()](const std::string& file, std::string& error) {
                return v->Open(file, error);
            });
        }
        if (o.fps) toyfront::FpsCounter::Create();
        engine::FrameLoopConfig cfg;
        // The first scene already builds on the game's fixed step (a battle records it).
        rt.setFrameSeconds(cfg.frameSeconds);
        engine::SceneManager::LoadScene(scene);

        cfg.headless = o.headless;
        cfg.frames = o.frames ? *o.frames : (o.headless ? 1 : -1);
        cfg.width = o.width;
        cfg.height = o.height;
        cfg.fullscreen = !o.headless && !o.windowed;
        cfg.screenshotPath = o.screenshot;
        cfg.varyFrameTimes = o.varyFrames;

        engine::Log::Info("toyfront: seed ", seed, ", data in ", dataDir.string());
        status = loop->Run(rt, cfg);
        toyfront::WatchReplay::SetOpener(nullptr);
    }
    engine::Settings::Use(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1] && std::strcmp(argv[1], "simulate") == 0)
        return toyfront::RunSimulateCommand(argc, argv);
    if (argc > 1 && argv[1] && std::strcmp(argv[1], "balance") == 0)
        return toyfront::RunBalanceCommand(argc, argv);
    if (argc > 1 && argv[1] && std::strcmp(argv[1], "replay") == 0)
        return toyfront::RunReplayCommand(argc, argv);

    const toyfront::OptionsParse parsed = toyfront::ParseOptions(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "toyfront: %s\n%s", parsed.error.c_str(), toyfront::Usage().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(toyfront::Usage().c_str(), stdout);
        return 0;
    }
    // Before anything runs: a screenshot into a missing folder would otherwise fail only after
    // every frame has rendered, and a data directory that cannot hold files would run in memory.
    if (const std::string problem = toyfront::CheckOptionPaths(*parsed.options); !problem.empty()) {
        std::fprintf(stderr, "toyfront: %s\n", problem.c_str());
        return 2;
    }
    toyfront::StopSignals::Install();
    return RunGame(*parsed.options);
}
