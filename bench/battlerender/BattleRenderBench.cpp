// Frame cost of a drawn battle off-screen at 1280 x 720: a sandbox battle of 200 units a side on
// a themed location, fighting, seen from over the field; then the same frame with every unit
// hidden. Prints both frame times (median, every frame waits for the GPU), their ratio and the
// draw calls per frame.
//
//   battlerender_bench [--frames N] [--seed N] [--fight-seconds S]   # S: game seconds before measuring (4)
//   battlerender_bench --screenshots DIR   # the README pictures: placement and battle, mission 0
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/Bullet.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/cameras/CameraOrbit.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleStart.h"

using namespace toyfront;

namespace {

// Both the surface size and the size printed in the report, so the two cannot disagree.
constexpr int kWidth = 1280, kHeight = 720;

// Opens the off-screen surface on the first call and returns the same one afterwards. A failed
// open is remembered as null as well. main tests for null before it calls Bench or Screenshots,
// which is why they and Measure use the pointer unchecked.
engine::RenderWindow* Surface() {
    static std::unique_ptr<engine::RenderWindow> s =
        engine::RenderWindow::Open({.width = kWidth, .height = kHeight, .headless = true});
    return s.get();
}

// Steps whole frames until the game clock reaches t, and runs none if it is already there. The
// 1e-6 slack absorbs rounding in the summed frame times, which could otherwise cost one extra
// frame.
void RunUntil(engine::Runtime& rt, double t) {
    while (engine::Time::timeAsDouble() + 1e-6 < t) rt.RunFrames(1);
}

// The orbit camera stopped, the view from behind team 0 over the whole field.
void Overview(float back, float height) {
    engine::Camera* cam = engine::Camera::main();
    // The orbit component goes off before the camera is placed, so that it does not compete for
    // the transform in the frames that follow.
    if (auto* orbit = cam->gameObject()->GetComponent<CameraOrbit>()) orbit->setEnabled(false);
    BattleField* field = GameController::instance->currentBattleField();
    const engine::Vector3 start = field->startPoints[0]->position();
    const float x = (field->startPoints[0]->position().x + field->startPoints[1]->position().x) * 0.5f;
    // Subtracting back moves the camera away from the field because team 0 faces +z, as in
    // PlaceGrid. With start.z = -40 and back = 38 the camera stands at z = -78 and looks at z =
    // -6, a little on team 0's side of the origin.
    cam->transform()->setPosition(engine::Vector3(x, height, start.z - back));
    cam->transform()->LookAt(engine::Vector3(x, 0.f, start.z * 0.15f));
}

// A grid of units of every type inside a team's sandbox zone, front row towards the enemy.
void PlaceGrid(int team, int count) {
    GameController* gc = GameController::instance;
    PlayerData* pd = PlayerData::instance;
    BattleField* field = gc->currentBattleField();
    engine::GameObject* zone = field->sandboxSpawnZoneGOs[static_cast<std::size_t>(team)];
    auto* box = zone->GetComponent<engine::BoxCollider>();
    // The collider's centre is local, so it is converted to world space. The size is used as
    // stored, which fits a zone whose transform neither scales nor rotates it.
    const engine::Vector3 c = zone->transform()->TransformPoint(box->center());
    const engine::Vector3 size = box->size();
    // The types come from the currently selected country, so the caller must select the team's
    // country first. The list must not be empty, since the loop takes i modulo its size.
    const int types =
        static_cast<int>(pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].possibleVehicles.size());
    const float spacing = 3.f;
    // Columns fill 80% of the zone's width: a width of 40 gives 32 / 3, so 10 columns. The minimum
    // of 1 keeps the division and modulo below valid in a very narrow zone.
    const int columns = std::max(1, static_cast<int>(size.x * 0.8f / spacing));
    // The front row stands 2 units inside the edge that faces the enemy: the +z edge for team 0,
    // the -z edge for team 1.
    const float front = team == 0 ? c.z + size.z * 0.5f - 2.f : c.z - size.z * 0.5f + 2.f;
    // The sign by which further rows step back from the front, away from the enemy.
    const float towards = team == 0 ? -1.f : 1.f;
    for (int i = 0; i < count; ++i) {
        // With 10 columns, unit 23 lands in column 3 of row 2: x is (3 - 5) * 3 = -6 from the
        // centre, and z is 6 behind the front row.
        const engine::Vector3 at(c.x + (static_cast<float>(i % columns) - columns * 0.5f) * spacing, 0.f,
                                 front + towards * static_cast<float>(i / columns) * spacing);
        gc->botController->SpawnBotInZone(at, i % types);
    }
}

// While Measure runs, the draw counters hold sums; it divides them by the frame count before
// returning, so callers see averages per frame.
struct Frames {
    double medianMs = 0, meanMs = 0;
    double drawCalls = 0, shadowDrawCalls = 0, spriteDrawCalls = 0, batches = 0, triangles = 0;
};

// Needs at least one frame, for the divisions and for the median's index; main clamps the option
// accordingly. The battle moves on while it is measured: 120 frames at 1/60 s cover 2 game
// seconds.
Frames Measure(engine::Runtime& rt, int frames) {
    Frames f;
    std::vector<double> ms;
    auto& rs = rt.GetSystem<engine::RenderSystem>();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.RunFrames(1);
        // Waiting for the GPU inside the timed span makes the sample include the rendering itself,
        // not just the time to submit it.
        Surface()->device().Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        f.drawCalls += rs.stats().drawCalls;
        f.shadowDrawCalls += rs.stats().shadowDrawCalls;
        f.spriteDrawCalls += rs.stats().spriteDrawCalls;
        f.batches += rs.stats().instancedBatches;
        f.triangles += static_cast<double>(rs.stats().triangles);
    }
    for (double m : ms) f.meanMs += m / frames;
    f.drawCalls /= frames, f.shadowDrawCalls /= frames, f.spriteDrawCalls /= frames, f.batches /= frames,
        f.triangles /= frames;
    std::sort(ms.begin(), ms.end());
    // For an even count this is the upper of the two middle samples: with 120 frames, the 61st
    // smallest.
    f.medianMs = ms[ms.size() / 2];
    return f;
}

int Screenshots(const std::string& dir) {
    // A fixed seed, set before the scene loads, so that random choices made while loading repeat
    // from run to run.
    engine::Random::InitState(5);
    engine::Runtime rt;
    rt.setFrameSeconds(1.f / 30.f);
    std::string error;
    if (!BattleStart::Register("", error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    BattleChoice choice;
    choice.autoPlace = true;
    if (!BattleStart::Choose(choice, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    engine::SceneManager::LoadScene(BattleScene::kName);
    // Daylight for the pictures.
    LocationController* lc = GameController::instance->locationController;
    // With one state left in the list and its fog chance at zero, the random pick below has a
    // single outcome. This has to follow LoadScene, which brings up the controller being edited.
    lc->dayTimeStates = {lc->dayTimeStates[0]};
    lc->dayTimeStates[0].fogChance = 0.f;
    lc->SetRandomDayTimeState();
    engine::RenderSettings::setFog(false);
    // The placement phase: the opening move has just ended, the zone is open.
    RunUntil(rt, 8.2);
    Overview(38.f, 30.f);
    // Draws one frame from the new viewpoint; the last one rendered still shows the old camera
    // position.
    rt.RunFrames(1);
    Surface()->WriteScreenshot(dir + "/battle-placement.png");
    // The fight, from over the field.
    RunUntil(rt, 16.0);
    Surface()->WriteScreenshot(dir + "/battle-fight.png");
    std::printf("wrote %s/battle-placement.png and %s/battle-fight.png\n", dir.c_str(), dir.c_str());
    return 0;
}

int Bench(int frames, std::uint64_t seed, double fightSeconds) {
    engine::Random::InitState(seed);
    engine::Runtime rt;
    // The conversion of fightSeconds into frames further down relies on this rate of 60 per
    // second.
    rt.setFrameSeconds(1.f / 60.f);
    std::string error;
    if (!BattleStart::Register("", error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    BattleChoice choice;
    choice.mode = GameType::Sandbox;
    if (!BattleStart::Choose(choice, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    engine::SceneManager::LoadScene(BattleScene::kName);
    GameController* gc = GameController::instance;
    PlayerData* pd = PlayerData::instance;
    for (int team = 0; team < 2; ++team) {
        // PlaceGrid reads its unit types from the selected country, so it is switched for each
        // team and set back to the player's side after the loop.
        pd->selectedCountry = team == 0 ? choice.side : choice.enemy;
        PlaceGrid(team, 200);
        gc->GoToNextSandboxPoint();
    }
    pd->selectedCountry = choice.side;
    // Counted from the controller's lists, so the report shows the units really present and not
    // the 200 requested.
    const std::size_t units0 = gc->botController->teamsInfos[0].botsTanks.size() +
                               gc->botController->teamsInfos[0].botsPlanes.size() +
                               gc->botController->teamsInfos[0].botsArts.size();
    const std::size_t units1 = gc->botController->teamsInfos[1].botsTanks.size() +
                               gc->botController->teamsInfos[1].botsPlanes.size() +
                               gc->botController->teamsInfos[1].botsArts.size();
    Overview(70.f, 55.f);
    // Into the fight: units closing in, shots in the air (later: wrecks of every kind about).
    // Drawn only from the last frame on: the frames before only move the battle on.
    engine::Camera* view = engine::Camera::main();
    view->setEnabled(false);
    // The default of 4 seconds gives 240 frames. Zero seconds still runs one, so the placed units
    // get an update before measuring.
    rt.RunFrames(std::max(1, static_cast<int>(fightSeconds * 60.0)));
    view->setEnabled(true);
    const Frames battle = Measure(rt, frames);
    // Bots and bullets are deactivated, not destroyed; the location and the interface stay, giving
    // the baseline for the ratio.
    for (Bot* bot : engine::Object::FindObjectsOfType<Bot>(true)) bot->gameObject()->SetActive(false);
    for (Bullet* b : engine::Object::FindObjectsOfType<Bullet>(true)) b->gameObject()->SetActive(false);
    // Unmeasured frames between the two series, so that the change itself does not weigh on the
    // second one.
    rt.RunFrames(5);
    const Frames empty = Measure(rt, frames);

    const LocationController* lc = gc->locationController;
    std::printf("location %d battlefield %d, time of day %d%s; %zu + %zu units, %d frames each at %d x %d\n",
                lc->selectedLocationId, lc->selectedBattleFieldId, lc->dayTimeStateIndex,
                lc->fogOn ? " (fog)" : "", units0, units1, frames, kWidth, kHeight);
    auto line = [](const char* name, const Frames& f) {
        std::printf(
            "%-9s median %.2f ms, mean %.2f ms; %.0f draw calls/frame (%.0f shadow, %.0f interface), %.0f "
            "instanced batches, %.0f triangles\n",
            name, f.medianMs, f.meanMs, f.drawCalls, f.shadowDrawCalls, f.spriteDrawCalls, f.batches,
            f.triangles);
    };
    line("battle", battle);
    line("no units", empty);
    // Medians keep a single slow frame from shifting the result: 9 ms against 6 ms prints 1.50.
    std::printf("ratio %.2f (median battle / median no units)\n", battle.medianMs / empty.medianMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    std::uint64_t seed = 1;
    std::string shots;
    double fightSeconds = 4.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Null when the option is the last argument, so an option without its value falls through
        // to the usage text and status 2.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--frames" && v)
            frames = std::max(1, std::atoi(v)), ++i;
        else if (a == "--seed" && v)
            seed = std::strtoull(v, nullptr, 10), ++i;
        else if (a == "--fight-seconds" && v)
            fightSeconds = std::max(0.0, std::atof(v)), ++i;
        else if (a == "--screenshots" && v)
            shots = v, ++i;
        else
            return std::fprintf(stderr,
                                "usage: battlerender_bench [--frames N] [--seed N] [--fight-seconds S] "
                                "[--screenshots DIR]\n"),
                   2;
    }
    engine::Log::setLevel(engine::LogLevel::Warning);
    if (!Surface())
        return std::fprintf(stderr, "no off-screen GL surface (SDL offscreen driver, EGL, Mesa)\n"), 1;
    // Settings live in memory, so a run neither reads nor changes a stored profile. The store
    // outlasts the runtime, which is local to Bench or Screenshots, and is detached before it is
    // destroyed.
    auto store = engine::SettingsStore::InMemory();
    engine::Settings::Use(store.get());
    const int status = shots.empty() ? Bench(frames, seed, fightSeconds) : Screenshots(shots);
    engine::Settings::Use(nullptr);
    return status;
}
