/*
 * Recomputes both arrows from the strip's current position in LateUpdate, so drags and presses
 * alike are reflected without any event; pressing an arrow moves the same position that the
 * refresh reads.
 */
#include "game/panels/CardStripHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace toyfront {

namespace {
// Hidden width in canvas units; 0 when a part is absent, negative when the content is narrower
// than the strip.
float Slack(const engine::ScrollRect* s) {
    const engine::RectTransform* content = s ? s->content() : nullptr;
    const engine::RectTransform* view = s ? engine::RectTransform::Of(s) : nullptr;
    if (!content || !view) return 0.f;
    return content->rect().width - view->rect().width;
}
}  // namespace

bool CardStripHint::overflows() const {
    return Slack(scroll.get()) > 1.f;
}

void CardStripHint::Slide(int direction) {
    engine::ScrollRect* s = scroll.get();
    const float slack = Slack(s);
    if (!s || slack <= 1.f) return;
    s->StopMovement();
    // Converts units to the 0 to 1 scroll range: with 488 units of slack, one press of 122 moves
    // 0.25. The early return above keeps slack from being zero here.
    const float p = s->horizontalNormalizedPosition() + static_cast<float>(direction) * step / slack;
    s->setHorizontalNormalizedPosition(std::clamp(p, 0.f, 1.f));
}

void CardStripHint::Start() {
    engine::Ref<CardStripHint> self(this);
    if (engine::Button* b = left.get())
        b->onClick += [self] {
            if (CardStripHint* h = self.get()) h->Slide(-1);
        };
    if (engine::Button* b = right.get())
        b->onClick += [self] {
            if (CardStripHint* h = self.get()) h->Slide(1);
        };
    LateUpdate();
}

void CardStripHint::LateUpdate() {
    engine::ScrollRect* s = scroll.get();
    const bool more = overflows();
    const float p = s ? s->horizontalNormalizedPosition() : 0.f;
    auto show = [](const engine::Ref<engine::Button>& b, bool on) {
        if (engine::Button* button = b.get())
            if (button->gameObject()->activeSelf() != on) button->gameObject()->SetActive(on);
    };
    // The 0.01 margin hides an arrow at its end despite small rounding in the position.
    show(left, more && p > 0.01f);
    show(right, more && p < 0.99f);
}

}  // namespace toyfront
