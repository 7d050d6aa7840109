#pragma once
// The battle menus drawn for the screen tests: BattleMenusFixture on the shared off-screen
// surface at 960 x 540, in a runtime of each test's own with the toys' looks on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/window/RenderWindow.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/battlemenus/BattleMenusFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront::test {

class BattleMenusScreenFixture : public ::testing::Test, public BattleMenusFixture {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    static engine::RenderWindow* surface() { return OffscreenSurface::Get(); }
    static void SetUpTestSuite() {
        LoadContentOnce();
        OffscreenSurface::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() { OffscreenSurface::Close(); }

    void SetUp() override {
        ASSERT_TRUE(surface()) << OffscreenSurface::kMissing;
        surface()->UpdateScreen();
        StartDrawnMenus();
    }
    void TearDown() override {
        Stop();
        runtime.reset();
        BattleScene::options() = BattleScene::Options{};
    }

    // The runtime and the battle menus in it, drawn as the game draws them.
    void StartDrawnMenus() {
        runtime = std::make_unique<engine::Runtime>();
        runtime->GetSystem<engine::RenderSystem>().setMsaaSamples(1);
        BattleScene::options().playable = true;
        UnitLookRenderer::Enable();
        StartMenus(*runtime, kWidth, kHeight);
    }

    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace toyfront::test
