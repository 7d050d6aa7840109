// toyfront: the game. Parses the command line, sets up the random stream, the settings store and
// the start scene, then hands the runtime to a frame loop (headless or windowed).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/DemoScene.h"
#include "app/FpsCounter.h"
#include "app/Options.h"
#include "app/SimulateCommand.h"
#include "app/WindowLoopFactory.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessFrameLoop.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BKMusic.h"
#include "game/battle/SoundLibrary.h"
#include "game/hostshell/HostShellStartup.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleStart.h"

namespace {

constexpr const char* kStartScene = "Start";

int RunGame(const toyfront::Options& o) {
    // Headless runs are reproducible by default; a windowed game gets a fresh stream each time.
    const std::uint64_t seed =
        o.seed ? *o.seed
        : o.headless
            ? 0u
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                  static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    if (o.lang == "en") engine::Application::setSystemLanguageOverride(engine::SystemLanguage::English);
    if (o.lang == "zh")
        engine::Application::setSystemLanguageOverride(engine::SystemLanguage::ChineseSimplified);

    // Declared before the runtime: behaviours may still read settings while it tears down.
    std::unique_ptr<engine::SettingsStore> store;
    int status = 0;
    {
        engine::Runtime rt;
        engine::SceneManager::RegisterScene(kStartScene, 0, [] {});
        toyfront::RegisterDemoScene();
        // The battle scene and what it needs. A window with no --scene opens the battle of
        // campaign mission 0, side 0 against side 1; a headless run keeps the empty start scene.
        if (std::string error; !toyfront::BattleStart::Register("", error)) {
            std::fprintf(stderr, "toyfront: %s\n", error.c_str());
            return 2;
        }
        const std::string scene = !o.scene.empty() ? o.scene
                                  : o.headless     ? kStartScene
                                                   : toyfront::BattleScene::kName;
        if (!engine::SceneManager::HasScene(scene)) {
            std::fprintf(stderr, "toyfront: no scene named '%s'\n", scene.c_str());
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

        const std::filesystem::path dataDir =
            o.dataDir.empty() ? engine::SettingsStore::DefaultDataDir() : std::filesystem::path(o.dataDir);
        engine::Application::setPersistentDataPath(dataDir);
        store = engine::SettingsStore::OpenFile(dataDir);
        engine::Settings::Use(store.get());
        rt.applicationQuitting += [] { engine::Settings::Save(); };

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
            if (std::string error; !toyfront::BattleStart::Choose(toyfront::BattleChoice{}, error)) {
                std::fprintf(stderr, "toyfront: %s\n", error.c_str());
                return 2;
            }
        }
        if (o.fps) toyfront::FpsCounter::Create();
        engine::SceneManager::LoadScene(scene);

        engine::FrameLoopConfig cfg;
        cfg.headless = o.headless;
        cfg.frames = o.frames ? *o.frames : (o.headless ? 1 : -1);
        cfg.width = o.width;
        cfg.height = o.height;
        cfg.fullscreen = !o.headless && !o.windowed;
        cfg.screenshotPath = o.screenshot;

        engine::Log::Info("toyfront: seed ", seed, ", data in ", dataDir.string());
        status = loop->Run(rt, cfg);
    }
    engine::Settings::Use(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1] && std::strcmp(argv[1], "simulate") == 0)
        return toyfront::RunSimulateCommand(argc, argv);

    const toyfront::OptionsParse parsed = toyfront::ParseOptions(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "toyfront: %s\n%s", parsed.error.c_str(), toyfront::Usage().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(toyfront::Usage().c_str(), stdout);
        return 0;
    }
    return RunGame(*parsed.options);
}
