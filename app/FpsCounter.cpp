/*
 * Builds a canvas and label that outlive scene changes, then times the frames and rewrites that
 * label. Create wires the label into the component; Update gathers a frame count and the longest
 * gap over a window of at least a second, publishes them to the label and the log, and starts the
 * next window.
 */
#include "app/FpsCounter.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace toyfront {

using engine::Vector2;

FpsCounter* FpsCounter::Create() {
    engine::GameObject* root = engine::GameObject::Create("FpsCounter");
    engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setSortingOrder(32000);  // over every panel
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution(Vector2(1280, 720));
    scaler->setMatchWidthOrHeight(0.5f);
    engine::GameObject* label = engine::GameObject::Create("Fps");
    label->transform()->SetParent(root->transform(), false);
    engine::RectTransform* rt = engine::RectTransform::Require(label);
    rt->setAnchorMin(Vector2(0, 1));
    rt->setAnchorMax(Vector2(0, 1));
    rt->setPivot(Vector2(0, 1));
    rt->setAnchoredPosition(Vector2(96, -8));
    rt->setSizeDelta(Vector2(420, 28));
    auto* text = label->AddComponent<engine::Text>();
    text->setFontSize(20);
    text->setColor(engine::Color(1.f, 1.f, 0.3f, 1.f));
    text->setText("-- fps");
    text->setRaycastTarget(false);
    auto* counter = root->AddComponent<FpsCounter>();
    counter->_text = text;
    return counter;
}

void FpsCounter::Update() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier frame to measure from, so it only sets both clocks; -1 marks
    // that state.
    if (_frames < 0) {
        _windowStart = _last = now;
        _frames = 0;
        return;
    }
    _worstMs = std::max(_worstMs, std::chrono::duration<double, std::milli>(now - _last).count());
    _last = now;
    ++_frames;
    const double seconds = std::chrono::duration<double>(now - _windowStart).count();
    // The window closes on the first frame at or past one second, hence the division by real
    // elapsed time: 60 frames in 1.25 s give 48.0 fps and 20.8 ms.
    if (seconds < 1.0) return;
    _fps = _frames / seconds;
    char line[96];
    std::snprintf(line, sizeof line, "%.1f fps  %.1f ms (worst %.1f)", _fps, 1000.0 / _fps, _worstMs);
    // The label is looked up through its Ref each time; without it the log line is still written.
    if (engine::Text* t = _text.get()) t->setText(line);
    engine::Log::Info("frame rate: ", line);
    _windowStart = now;
    _frames = 0;
    _worstMs = 0;
}

}  // namespace toyfront
