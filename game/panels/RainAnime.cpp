/*
 * Drops envelope buttons and counts the rain down in two coroutines that share the field time:
 * TimeDown lowers it, and ButtonLoop stops once it is 0. InitBtn makes a button and leaves its
 * landing point in DownLine, which ButtonLoop then uses for the fall. A tap and a finished fall
 * both end in DieBtn, which keeps the list buttons in step with the living objects; ClearBtn
 * removes whatever is left at the end.
 */
#include "game/panels/RainAnime.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteFactory.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/FDYPanel.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::GameObject;
using engine::Log;
using engine::Vector3;

void RainAnime::Start() {
    StartCoroutine(ButtonLoop());
    StartCoroutine(TimeDown());
}

// Returns null when the button template is not loaded; ButtonLoop then skips the fall but keeps
// its rhythm. On success the button is listed in buttons and DownLine belongs to it until the next
// call.
GameObject* RainAnime::InitBtn() {
    const auto* original = engine::Resources::Load<engine::Template>(kButtonPath);
    if (!original) return nullptr;
    engine::Transform* canvas = UIManager::Instance().Canvas();
    GameObject* button = engine::Object::Instantiate(*original, canvas);
    const float s = engine::Random::Range(0.8f, 1.2f);
    // z stays 1: a flat button needs no depth, and a zero scale would leave it without an inverse.
    button->transform()->setLocalScale(Vector3(s, s, 1));
    const auto& spawns = DownType ? italicPostions : downPostions;
    // ButtonLoop raises index after every round, so it wraps here: with 5 spawn points, index 5
    // becomes 0. An empty list also gives 0, which is why the list is tested before it is indexed.
    if (index >= static_cast<int>(spawns.size())) index = 0;
    if (!spawns.empty())
        if (engine::Transform* at = spawns[static_cast<std::size_t>(index)].get())
            button->transform()->setPosition(at->position());
    engine::Ref<RainAnime> self(this);
    engine::Ref<GameObject> ref(button);
    // The handler holds Refs because the rain or the button may be gone by the time of the tap.
    // The tap is counted before the button is removed; if the rain has gone, the button is
    // destroyed directly, as there is no list left to update.
    if (auto* b = button->GetComponent<engine::Button>())
        b->onClick += [self, ref] {
            if (FDYPanel* panel = FDYPanel::Live()) panel->OnBtnClick();
            if (RainAnime* rain = self.get())
                rain->DieBtn(ref.get());
            else if (GameObject* go = ref.get())
                engine::Object::Destroy(go);
        };
    // The fall is DidLine reference units: world units are screen pixels, scaled with the canvas.
    const float fall = DidLine * (canvas ? canvas->lossyScale().y : 1.f);
    const Vector3 p = button->transform()->position();
    // Taking the same distance off x and y makes the diagonal fall run at 45 degrees; the straight
    // fall reads y alone. This must follow setPosition above, since it starts from the spawn
    // point.
    DownLine = Vector3(p.x - fall, p.y - fall, 0);
    buttons.push_back(ref);
    return button;
}

void RainAnime::DieBtn(GameObject* obj) {
    // The callbacks pass ref.get(), which is null once the button is gone, so a landing after a
    // tap does nothing.
    if (!obj) return;
    // Entries whose object was destroyed elsewhere are swept out in the same pass, so the list
    // does not collect dead Refs.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [obj](const engine::Ref<GameObject>& r) { return r.get() == obj || !r; }),
                  buttons.end());
    engine::Object::Destroy(obj);
}

void RainAnime::ClearBtn() {
    for (auto& ref : buttons)
        if (GameObject* go = ref.get()) engine::Object::Destroy(go);
    buttons.clear();
}

engine::Coroutine RainAnime::ButtonLoop() {
    while (time > 0) {
        GameObject* button = InitBtn();
        // A new duration for each button over the same distance makes some fall faster than
        // others.
        const float d = engine::Random::Range(minDownSpeed, maxDownSpeed);
        if (button) {
            engine::Ref<RainAnime> self(this);
            engine::Ref<GameObject> ref(button);
            auto fallen = [self, ref] {
                if (RainAnime* rain = self.get())
                    rain->DieBtn(ref.get());
                else if (GameObject* go = ref.get())
                    engine::Object::Destroy(go);
            };
            if (DownType)
                engine::DOMove(button->transform(), DownLine, d)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .OnComplete(fallen);
            else
                engine::DOMoveY(button->transform(), DownLine.y, d)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .OnComplete(fallen);
        }
        ++index;
        co_await engine::WaitForSecondsRealtime{createSpeed};
    }
}

// The count drops before the first wait, so the default 20 shows 19 at once. It reaches 0 after
// about 19 seconds, and the wait that follows shows 0 for one more second, in which ButtonLoop
// starts no new button, before the panel closes.
engine::Coroutine RainAnime::TimeDown() {
    while (time > 0) {
        --time;
        if (engine::Text* t = timeText.get()) t->setText(std::to_string(time));
        co_await engine::WaitForSecondsRealtime{1.f};
    }
    Log::Info("红包雨结束");
    UIManager::Instance().HidePanel<FDYPanel>();
    // The buttons were created under the UIManager's canvas rather than under this object, so
    // those still falling are removed explicitly.
    ClearBtn();
}

void RainAnime::BuildButton(GameObject& root) {
    BuildEnvelope(root);
    root.AddComponent<engine::Button>();
}

void RainAnime::BuildEnvelope(GameObject& root) {
    using engine::Color;
    using engine::Vector2;
    engine::RectTransform* rt = engine::RectTransform::Require(&root);
    // A root that already has a width keeps its size; the other measures below are fractions of
    // it. At 96 by 120 the flap is 43.2 high and centred 36 up, the seal is 44.16 across, and the
    // mark's font size is 28.8 cut to 28.
    if (rt->sizeDelta().x <= 0) rt->setSizeDelta(Vector2(96, 120));
    const Vector2 size = rt->sizeDelta();
    auto* body = root.AddComponent<engine::Image>();
    body->setSprite(engine::SpriteFactory::RoundedRect(18));
    body->setType(engine::Image::Type::Sliced);
    body->setColor(Color(0.88f, 0.16f, 0.2f, 1));
    // The flap and the gold seal of a red envelope.
    PanelTemplates::AddBox(root.transform(), "Flap", Vector2(0, size.y * 0.3f),
                           Vector2(size.x, size.y * 0.36f), Color(0.72f, 0.1f, 0.14f, 1), 16)
        ->setRaycastTarget(false);
    auto* seal = PanelTemplates::AddChild(root.transform(), "Seal", Vector2(0, size.y * 0.1f),
                                          Vector2(size.x * 0.46f, size.x * 0.46f))
                     ->AddComponent<engine::Image>();
    seal->setSprite(engine::SpriteFactory::Circle(64));
    seal->setColor(RewardArt::kGold);
    // Flap and seal ignore the pointer, leaving the body image to receive the tap.
    seal->setRaycastTarget(false);
    PanelTemplates::AddLabel(seal->transform(), "Mark", Vector2(0, 0),
                             Vector2(size.x * 0.46f, size.x * 0.46f), "福", "$",
                             static_cast<int>(size.x * 0.3f), Color(0.72f, 0.1f, 0.14f, 1));
}

}  // namespace toyfront
