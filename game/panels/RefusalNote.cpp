/*
 * Shows a line for a fixed time and fades it out, driven by one countdown, _left. Show refills it
 * and Update drains it; zero or less means hidden.
 */
#include "game/panels/RefusalNote.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace toyfront {

bool RefusalNote::shown() const {
    return _left > 0.f;
}

void RefusalNote::Show(const std::string& line, engine::Vector2 position) {
    _line = line;
    // A new refusal during the fade restarts the full time and resets the alpha to 1.
    _left = kShowSeconds;
    if (engine::Text* t = text.get()) t->setText(line);
    if (auto* rt = engine::RectTransform::Of(this)) rt->setAnchoredPosition(position);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->setAlpha(1.f);
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->gameObject()->SetActive(true);
}

void RefusalNote::Update() {
    if (_left <= 0.f) return;
    _left -= engine::Time::unscaledDeltaTime();
    // Fades over its last third.
    if (auto* group = GetComponent<engine::CanvasGroup>())
        group->setAlpha(std::clamp(_left / (kShowSeconds / 3.f), 0.f, 1.f));
    // Runs once per showing, since the next Update returns early. The children are switched off,
    // not this object, so Update keeps running.
    if (_left <= 0.f)
        for (int i = 0; i < transform()->childCount(); ++i)
            transform()->GetChild(i)->gameObject()->SetActive(false);
}

}  // namespace toyfront
