#pragma once
// Shared pieces of the UI tests: a glyph source with round-number metrics (so layout results can
// be written down exactly), and a runtime with one canvas on a known screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace uitest {

// At size s: Latin characters and spaces advance s/2, CJK characters (and the U+FFFD box) s;
// ascender 0.8 s, descender -0.2 s, line height 1.2 s. Bitmaps fill the advance box above the
// baseline up to the ascender (none for spaces).
class FixedGlyphs final : public engine::TextLayout::GlyphSource {
public:
    engine::FontMetrics GetMetrics(int px) override {
        const float s = static_cast<float>(px);
        return {0.8f * s, -0.2f * s, 1.2f * s};
    }
    engine::Glyph GetGlyph(std::uint32_t cp, int px) override {
        const float s = static_cast<float>(px);
        engine::Glyph g;
        g.codepoint = cp;
        g.found = true;
        const bool wide = engine::TextLayout::IsCjk(cp) || cp == 0xFFFD;
        g.advance = wide ? s : s * 0.5f;
        if (cp != ' ' && cp != '\t') {
            g.size = engine::Vector2(g.advance, 0.8f * s);
            g.bearing = engine::Vector2(0, 0.8f * s);
        }
        return g;
    }
};

// A runtime with a screen of the given size and one root canvas (no scaler unless asked).
class CanvasFixture : public ::testing::Test {
protected:
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

    engine::Runtime& rt() { return *runtime; }
    // A new empty runtime, for table rows that each need their own world.
    void Fresh() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        canvasObject = nullptr;
        canvas = nullptr;
    }
    void MakeCanvas(engine::Vector2 screen, engine::Vector2 reference = {}, float match = 0) {
        rt().GetSystem<engine::RenderSystem>().setScreenSize(screen);
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        if (reference.x > 0) {
            auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
            scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
            scaler->setReferenceResolution(reference);
            scaler->setMatchWidthOrHeight(match);
        }
        canvas->UpdateLayout(screen);
    }

    // A child rectangle anchored at one point of its parent, positioned by its centre.
    static engine::RectTransform* Box(engine::Transform* parent, const std::string& name,
                                      engine::Vector2 anchor, engine::Vector2 position,
                                      engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* rt = engine::RectTransform::Require(go);
        rt->setAnchorMin(anchor);
        rt->setAnchorMax(anchor);
        rt->setAnchoredPosition(position);
        rt->setSizeDelta(size);
        return rt;
    }
    // The mouse, fed through engine::Input one frame at a time.
    void Frame(int n = 1) { rt().RunFrames(n, 1.f / 60.f); }
    void MoveTo(engine::Vector2 p) {
        engine::Input::FeedMousePosition(p);
        Frame();
    }
    void Press() {
        engine::Input::FeedMouseButton(0, true);
        Frame();
    }
    void Release() {
        engine::Input::FeedMouseButton(0, false);
        Frame();
    }
    void Click(engine::Vector2 p) {
        MoveTo(p);
        Press();
        Release();
    }
    // Press at from, move to to in steps frames, release there.
    void DragMouse(engine::Vector2 from, engine::Vector2 to, int steps) {
        MoveTo(from);
        Press();
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release();
    }
    void Wheel(float notches) {
        engine::Input::FeedScroll({0, notches});
        Frame();
    }

    static engine::Image* Panel(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size) {
        return Box(parent, name, anchor, position, size)->gameObject()->AddComponent<engine::Image>();
    }
};

}  // namespace uitest
