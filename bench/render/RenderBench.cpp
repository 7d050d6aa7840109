// Frame cost of a full battlefield off-screen at 1280 x 720: terrain, sky, sun with soft shadows,
// and 2,000 unit-sized meshes of 10 kinds, against the same battlefield empty. Every frame waits
// for the GPU (glFinish), so the times are whole frames, not just the CPU's share.
//
//   render_bench --benchmark_min_time=3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/window/RenderWindow.h"

namespace {

using namespace engine;

// Opened on the first call and kept, so every benchmark here draws to the same surface. If opening
// gives null, that null is kept too and later calls do not try again.
RenderWindow* Surface() {
    static std::unique_ptr<RenderWindow> surface =
        RenderWindow::Open({.width = 1280, .height = 720, .headless = true});
    return surface.get();
}

// The tint goes on the renderer, not the material, so units of one kind can share a material and
// still show their team's colour.
void AddMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, const Vector3& p, float yaw,
             const Color& tint = Color::white()) {
    GameObject* go = GameObject::Create("Unit");
    go->transform()->setPosition(p);
    go->transform()->setEulerAngles(Vector3(0, yaw, 0));
    go->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(mat));
    r->setTint(tint);
}

// The battlefield: 100 m of rolling terrain, gradient sky, fog, a sun with soft shadows, and a
// camera over one end looking across, the way a battle is seen.
void BuildBattlefield() {
    RenderSettings::setFog(true);
    RenderSettings::setFogDensity(0.008f);
    RenderSettings::setSkybox(
        Material::CreateSky(Color(0.25f, 0.5f, 0.9f), Color(0.8f, 0.87f, 0.95f), Color(0.5f, 0.5f, 0.5f)));
    // 129 points a side make 128 cells over the 100 m, about 0.78 m each. Heights lie row by row
    // along x: the point x = 2, z = 1 is h[131].
    const int n = 129;
    std::vector<float> h(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) h[z * n + x] = 0.6f * std::sin(x * 0.11f) * std::cos(z * 0.09f);
    AddMesh(MeshFactory::Terrain(n, n, 100, 100, h), Material::Create(Color(0.4f, 0.65f, 0.3f)),
            Vector3::zero(), 0);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles(Vector3(50, -30, 0));
    sun->AddComponent<Light>()->setShadows(LightShadows::Soft);
    GameObject* cam = GameObject::Create("Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition(Vector3(0, 32, -52));
    // Must follow setPosition, since the view direction runs from where the camera stands to the
    // target.
    cam->transform()->LookAt(Vector3(0, 0, 0));
    auto* c = cam->AddComponent<Camera>();
    c->setFieldOfView(55);
    c->setFarClipPlane(300);
}

// Ten kinds of unit-sized model: five primitives and five combined from parts.
std::vector<std::shared_ptr<Mesh>> UnitKinds() {
    // Places a part in its model by offset and scale, without rotation. In the tank, a centred box
    // of side 1 scaled to height 0.5 at y = -0.25 fills -0.5 to 0, so the cylinder of height 0.3
    // at y = 0.15 rests on it.
    auto part = [](std::shared_ptr<Mesh> m, Vector3 at, Vector3 scale = Vector3::one()) {
        return MeshCombinePart{std::move(m), Matrix4x4::TRS(at, Quaternion::identity(), scale),
                               Color::white()};
    };
    return {
        MeshFactory::Box(),
        MeshFactory::Cylinder(0.5f, 1, 16),
        MeshFactory::Cone(0.5f, 1, 16),
        MeshFactory::Sphere(0.5f, 16, 10),
        MeshFactory::Capsule(0.3f, 1, 12),
        MeshFactory::Combine({part(MeshFactory::Box(), {0, -0.25f, 0}, {1, 0.5f, 1}),
                              part(MeshFactory::Cylinder(0.25f, 0.3f, 12), {0, 0.15f, 0}),
                              part(MeshFactory::Box(), {0, 0.15f, 0.35f}, {0.08f, 0.08f, 0.6f})}),  // tank
        MeshFactory::Combine({part(MeshFactory::Capsule(0.2f, 0.7f, 10), {0, -0.1f, 0}),
                              part(MeshFactory::Sphere(0.15f, 10, 6), {0, 0.38f, 0})}),  // soldier
        MeshFactory::Combine({part(MeshFactory::Cylinder(0.08f, 0.4f, 8), {0, -0.3f, 0}),
                              part(MeshFactory::Cone(0.45f, 0.7f, 12), {0, 0.15f, 0})}),  // tree
        MeshFactory::Combine({part(MeshFactory::Box(), {0, 0, 0}, {0.3f, 0.2f, 1}),
                              part(MeshFactory::Box(), {0, 0.05f, 0.1f}, {1, 0.05f, 0.25f})}),  // plane
        MeshFactory::Combine({part(MeshFactory::Cylinder(0.35f, 0.7f, 14), {0, -0.15f, 0}),
                              part(MeshFactory::Cone(0.45f, 0.3f, 14), {0, 0.35f, 0})}),  // tower
    };
}

// Kinds and materials are parallel lists: one index picks both. Units fill rows of 50, so 2,000
// make 40 rows, 20 for each team.
void BuildUnits(int count) {
    const auto kinds = UnitKinds();
    std::vector<std::shared_ptr<Material>> materials;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        materials.push_back(
            Material::Create(Color::HSVToRGB(static_cast<float>(i) / kinds.size(), 0.6f, 0.9f)));
    // The fixed seed gives every run the same field. Each unit draws x, z and yaw in that order;
    // an added or moved draw shifts all later ones, and times no longer compare with earlier runs.
    Random::InitState(42);
    const int columns = 50;
    for (int i = 0; i < count; ++i) {
        // As 50 is a multiple of the 10 kinds, each column holds a single kind: unit 53 is in row
        // 1, column 3, and has kind 3.
        const int k = i % static_cast<int>(kinds.size());
        // Columns run from -40 to 38.4 m before the random shift. A shift of at most 0.3 m each
        // way keeps neighbours in a row about 1 m apart or more.
        const float x =
            (static_cast<float>(i % columns) - columns / 2.0f) * 1.6f + Random::Range(-0.3f, 0.3f);
        // The integer division gives the row: row 0 is at z = -32 and row 20 at z = 0, where the
        // second team begins.
        const float z = (static_cast<float>(i / columns) - 20.0f) * 1.6f + Random::Range(-0.3f, 0.3f);
        const Color team = (i / columns) < 20 ? Color(1, 0.85f, 0.85f) : Color(0.85f, 0.9f, 1);
        AddMesh(kinds[k], materials[k], Vector3(x, 0.5f, z), Random::Range(0.0f, 360.0f), team);
    }
}

// Returns the median, so one slow frame does not move the result: of 15 sorted times, the one at
// index 7. Needs at least one frame, as an empty list has no middle.
double FrameMs(Runtime& rt, int frames) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.RunFrames(1);
        Surface()->device().Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Measures the empty field, then adds the units in the same runtime, so both medians share the
// surface and multisample count. The library may call this several times while it settles the
// iteration count; each call builds its scene in a new Runtime.
void RunBattlefield(benchmark::State& state, int units) {
    if (!Surface()) {
        state.SkipWithError("no offscreen GL surface (SDL offscreen driver, EGL, Mesa)");
        return;
    }
    Runtime rt;
    rt.GetSystem<RenderSystem>().setMsaaSamples(static_cast<int>(state.range(0)));
    BuildBattlefield();
    rt.RunFrames(3);  // uploads and shader warm-up
    const double emptyMs = FrameMs(rt, 15);
    BuildUnits(units);
    // Draws the new units a few times first, to keep their first-use cost out of the timed loop.
    rt.RunFrames(3);
    for (auto _ : state) {
        rt.RunFrames(1);
        Surface()->device().Finish();
    }
    // Read only once the units are in place, so the counters describe the full field and not the
    // empty baseline.
    const RenderStats& s = rt.GetSystem<RenderSystem>().stats();
    const double fullMs = FrameMs(rt, 15);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["batches"] = s.instancedBatches;
    state.counters["visible"] = s.visibleRenderers;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["empty_ms"] = emptyMs;
    state.counters["median_ms"] = fullMs;
    state.counters["ratio"] = fullMs / emptyMs;
}

// The control: with no units both medians time the same scene, so a ratio far from 1 shows how
// noisy the machine is.
void BM_EmptyBattlefield(benchmark::State& state) {
    RunBattlefield(state, 0);
}
void BM_TwoThousandMeshes(benchmark::State& state) {
    RunBattlefield(state, 2000);
}

// Argument: multisample count (4 is the game's default, 1 is off).
BENCHMARK(BM_EmptyBattlefield)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall time is used because waiting for the GPU may cost the CPU little, and CPU time would then
// understate a frame.
BENCHMARK(BM_TwoThousandMeshes)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
