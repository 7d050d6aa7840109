/*
 * Shows the replay's progress as a bar and a line of text over the battle. Create builds a root
 * object with its own canvas that outlives scene loads, and puts a dark back, a growing fill and
 * the text on it. LateUpdate then reads the shared state() each frame and sets the fill's width
 * and the text, so whoever drives the replay writes state() and needs no pointer to the timeline.
 */
#include "game/scenes/ReplayTimeline.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace toyfront {

using engine::Vector2;

namespace {

// Above the battle screen's card strip, which fills the bottom of the screen.
constexpr float kBarY = 226.f;

// Both anchors sit at the bottom centre of the parent, so at is measured from there, and because
// the anchors coincide sizeDelta is the box's real size.
engine::RectTransform* Box(engine::GameObject* parent, const char* name, Vector2 at, Vector2 size,
                           Vector2 pivot) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    engine::RectTransform* rt = engine::RectTransform::Require(go);
    rt->setAnchorMin(Vector2(0.5f, 0.f));
    rt->setAnchorMax(Vector2(0.5f, 0.f));
    rt->setPivot(pivot);
    rt->setAnchoredPosition(at);
    rt->setSizeDelta(size);
    return rt;
}

}  // namespace

// One state for the whole process, made on first use, so it can be written before Create has run.
ReplayTimeline::State& ReplayTimeline::state() {
    static State s;
    return s;
}

ReplayTimeline* ReplayTimeline::Create() {
    engine::GameObject* root = engine::GameObject::Create("ReplayTimeline");
    engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setSortingOrder(31000);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Positions and sizes here are in units of a 1280 by 720 screen; at 2560 by 1440 they are
    // doubled.
    scaler->setReferenceResolution(Vector2(1280, 720));
    scaler->setMatchWidthOrHeight(0.5f);

    engine::RectTransform* back =
        Box(root, "TimelineBack", Vector2(0, kBarY), Vector2(kBarWidth, 14), Vector2(0.5f, 0.f));
    auto* backImage = back->gameObject()->AddComponent<engine::Image>();
    backImage->setColor(engine::Color(0.f, 0.f, 0.f, 0.55f));
    backImage->setRaycastTarget(false);
    // The pivot is on the left edge, at -450, so a change of width alone makes the bar grow to the
    // right.
    engine::RectTransform* fill =
        Box(root, "TimelineFill", Vector2(-kBarWidth / 2, kBarY), Vector2(0, 14), Vector2(0.f, 0.f));
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->setColor(engine::Color(1.f, 0.8f, 0.2f, 0.95f));
    fillImage->setRaycastTarget(false);
    engine::RectTransform* label =
        Box(root, "TimelineText", Vector2(0, kBarY + 18), Vector2(kBarWidth, 28), Vector2(0.5f, 0.f));
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->setFontSize(20);
    text->setColor(engine::Color(1.f, 1.f, 1.f, 1.f));
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);

    auto* timeline = root->AddComponent<ReplayTimeline>();
    timeline->_text = text;
    timeline->_fill = fill;
    return timeline;
}

void ReplayTimeline::LateUpdate() {
    const State& s = state();
    // A total of zero shows an empty bar and avoids the division; the clamp keeps the fill inside
    // the back when the time runs past the total. At 30 of 120 s the share is 0.25 and the fill
    // 225 units wide.
    const double share = s.totalSeconds > 0 ? std::clamp(s.seconds / s.totalSeconds, 0.0, 1.0) : 0.0;
    if (engine::RectTransform* fill = _fill.get())
        fill->setSizeDelta(Vector2(kBarWidth * static_cast<float>(share), 14));
    if (engine::Text* text = _text.get()) {
        // snprintf cuts a longer line to fit the buffer. %g keeps the speed short: 2x, 0.5x.
        char line[128];
        std::snprintf(line, sizeof line, "REPLAY  %5.1f / %.1f s   %gx%s   (Space, +/-, Left/Right, 0-9)",
                      s.seconds, s.totalSeconds, s.speed, s.paused ? "   PAUSED" : "");
        text->setText(line);
    }
}

}  // namespace toyfront
