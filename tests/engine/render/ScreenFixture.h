#pragma once
// One off-screen GL surface for the whole test program (a context per test would cost more than
// the tests), and a fresh runtime per test. Without the offscreen driver every test fails with
// the reason: these tests exist to show pixels, so they must not pass by skipping.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/window/RenderWindow.h"

namespace engine::testing {

class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The same tests run twice: on desktop GL, and (TOYFRONT_SCREEN_GLES) on an OpenGL ES 3.0
    // context, the API phones have.
#ifdef TOYFRONT_SCREEN_GLES
    static constexpr bool kGlesOnly = true;
#else
    static constexpr bool kGlesOnly = false;
#endif
    static void SetUpTestSuite() {
        if (!surface())
            surface() = RenderWindow::Open(
                {.width = kWidth, .height = kHeight, .headless = true, .glesOnly = kGlesOnly});
        if (surface() && kGlesOnly && !surface()->device().gles()) surface().reset();
    }
    static void TearDownTestSuite() {
        surface().reset();
    }
    static std::unique_ptr<RenderWindow>& surface() {
        static std::unique_ptr<RenderWindow> s;
        return s;
    }

    void SetUp() override {
        ASSERT_TRUE(surface()) << "no off-screen GL surface: SDL's offscreen video driver needs libegl1, "
                                  "libegl-mesa0 and libgl1-mesa-dri (see the log above)";
        surface()->UpdateScreen();
        rt = std::make_unique<Runtime>();
        // No multisampling: edges stay exact, so a pixel is either one surface or the other.
        rt->GetSystem<RenderSystem>().setMsaaSamples(1);
    }
    void TearDown() override {
        rt.reset();
    }

    // A camera at position looking at target, solid background unless sky is wanted.
    Camera* MakeCamera(const Vector3& position, const Vector3& target, bool sky = false) {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->setPosition(position);
        go->transform()->LookAt(target);
        Camera* cam = go->AddComponent<Camera>();
        cam->setClearFlags(sky ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor);
        cam->setBackgroundColor(Color(0, 0, 0, 1));
        return cam;
    }

    FrameCapture Frame() {
        rt->RunFrames(1);
        return surface()->Capture();
    }

    std::unique_ptr<Runtime> rt;
};

inline float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace engine::testing
