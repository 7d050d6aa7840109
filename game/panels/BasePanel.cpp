/*
 * Shows and hides a pop-up panel with fades and a scaling frame, and fits it to the host's safe
 * area. Awake finds or creates the opacity groups and asks the host for the inset; Start runs Init
 * and then the button entrance. Each show or hide first kills the tweens kept in _animations, so
 * the two do not pull on the same frame. _exitFade marks a hide in progress, and its completion
 * deactivates the object and runs the stored callback. Frame movement is measured from
 * _restPosition, which ApplySafeSize may shift mid-animation.
 */
#include "game/panels/BasePanel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/ButtonAnime.h"

namespace toyfront {

using engine::CanvasGroup;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

CanvasGroup* FindOrAddGroup(engine::GameObject* go) {
    auto* group = go->GetComponent<CanvasGroup>();
    return group ? group : go->AddComponent<CanvasGroup>();
}

}  // namespace

void BasePanel::Awake() {
    panelCanvasGroup = FindOrAddGroup(gameObject());
    engine::Transform* root = transform();
    // The first child is taken as the backdrop, so the child order in the template matters.
    if (root->childCount() > 0) {
        canvasGroup = FindOrAddGroup(root->GetChild(0)->gameObject());
    } else {
        // Without a child both fades act on the root's group, which is still a visible fade.
        engine::Log::Warning("BasePanel ", name(),
                             ": the template has no child for the backdrop opacity group");
        canvasGroup = panelCanvasGroup;
    }
    if (!formTransForm) {
        engine::Log::Warning("BasePanel ", name(),
                             ": the template sets no formTransForm; the root is animated");
        formTransForm = engine::RectTransform::Require(gameObject());
    }
    // The rest begins at the origin and moves when ApplySafeSize lays the frame out.
    _restPosition = Vector3::zero();

    // The host's channel record carries the safe-area inset. The panel may be gone by the time
    // it answers, so the listener holds a reference, not the panel.
    Ref<BasePanel> self(this);
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([self](const ChannelObj& channel) {
                                 if (BasePanel* panel = self.get()) panel->ApplySafeSize(channel.safeSize());
                             }));
}

void BasePanel::Start() {
    Init();
    ButtonsAnime();
}

void BasePanel::ShowPanel() {
    PanelFadeIn();
}

void BasePanel::HidePanel(std::function<void()> cellBack) {
    PanelFadeOut(std::move(cellBack));
}

engine::Transform* BasePanel::Frame() const {
    engine::RectTransform* form = formTransForm.get();
    return form ? form->transform() : nullptr;
}

// _exitFade is a second handle to a tween already in the list, so it is reset together with it and
// hiding() turns false.
void BasePanel::KillAnimations() {
    for (engine::Tween& t : _animations) t.Kill();
    _animations.clear();
    _exitFade = {};
}

void BasePanel::PanelFadeIn() {
    // Killing a running exit fade first keeps its completion from deactivating the panel that is
    // being shown.
    KillAnimations();
    gameObject()->SetActive(true);
    CanvasGroup* backdrop = canvasGroup.get();
    CanvasGroup* whole = panelCanvasGroup.get();
    if (backdrop) backdrop->setAlpha(0);
    if (whole) whole->setAlpha(0);
    engine::Transform* frame = Frame();
    if (frame) frame->setLocalPosition(_restPosition);

    // Unscaled: pop-ups open over a paused game (time scale 0).
    if (backdrop) _animations.push_back(engine::DOFade(backdrop, 1.f, kFadeInSeconds).SetUpdate(true));
    // Awake may have made both references the same group, which then needs just one fade.
    if (whole && whole != backdrop)
        _animations.push_back(engine::DOFade(whole, 1.f, kFadeInSeconds).SetUpdate(true));
    if (frame) {
        engine::Sequence pop = engine::DOTween::Sequence();
        // The pop starts from the frame's current scale, which is 0 once an earlier hide has
        // finished shrinking it.
        pop.Append(engine::DOScale(frame, kPopUpScale, kPopUpSeconds))
            .Append(engine::DOScale(frame, kPopDownScale, kPopDownSeconds))
            .Append(engine::DOScale(frame, 1.f, kSettleSeconds))
            .SetUpdate(true);
        _animations.push_back(pop);
    }
}

void BasePanel::PanelFadeOut(std::function<void()> cellBack) {
    KillAnimations();
    CanvasGroup* backdrop = canvasGroup.get();
    CanvasGroup* whole = panelCanvasGroup.get();
    if (backdrop) backdrop->setAlpha(1);
    engine::Transform* frame = Frame();
    if (frame) {
        frame->setLocalPosition(_restPosition);
        _animations.push_back(engine::DOLocalMoveY(frame, _restPosition.y - kDropDistance, kDropSeconds)
                                  .SetEase(engine::Ease::OutQuint)
                                  .SetUpdate(true));
        // A pop cut short may have left another scale, so the shrink is started from full size.
        frame->setLocalScale(Vector3::one());
        _animations.push_back(engine::DOScale(frame, 0.f, kShrinkSeconds).SetUpdate(true));
    }

    // The fade is on the game clock on purpose: a pop-up closed while the game is frozen stays
    // registered until time runs again.
    Ref<BasePanel> self(this);
    engine::Sequence fade = engine::DOTween::Sequence();
    if (backdrop) fade.Insert(0, engine::DOFade(backdrop, 0.f, kFadeOutSeconds));
    if (whole && whole != backdrop) fade.Insert(0, engine::DOFade(whole, 0.f, kFadeOutSeconds));
    // With no group to fade, the empty interval gives the sequence its usual length, so the panel
    // is still deactivated after the same time.
    if (!backdrop && !whole) fade.AppendInterval(kFadeOutSeconds);
    fade.OnComplete([self] {
        BasePanel* panel = self.get();
        if (!panel) return;
        panel->_exitFade = {};
        panel->gameObject()->SetActive(false);
        if (panel->hideCellBack) {
            // The callback is moved out and the member cleared before the call, so a callback that
            // hides the panel again can store a new one without destroying the function being run.
            std::function<void()> done = std::move(panel->hideCellBack);
            panel->hideCellBack = nullptr;
            done();
        }
    });
    _animations.push_back(fade);
    _exitFade = fade;
    // A new hide replaces the callback of one still in progress.
    hideCellBack = std::move(cellBack);
}

bool BasePanel::hiding() const {
    return _exitFade.IsActive();
}

// Undoes what PanelFadeOut changed and drops the callback, so the caller of HidePanel is not told
// of a hide that did not finish. When no hide is running it returns early and leaves a show
// animation alone.
void BasePanel::AbortHide() {
    if (!hiding()) return;
    KillAnimations();
    hideCellBack = nullptr;
    if (CanvasGroup* g = canvasGroup.get()) g->setAlpha(1);
    if (CanvasGroup* g = panelCanvasGroup.get()) g->setAlpha(1);
    if (engine::Transform* frame = Frame()) {
        frame->setLocalPosition(_restPosition);
        frame->setLocalScale(Vector3::one());
    }
}

void BasePanel::ButtonsAnime() {
    if (buttons.empty() || !OpenButtnAnime) return;
    for (const Ref<engine::GameObject>& b : buttons)
        if (engine::GameObject* go = b.get()) go->transform()->setLocalScale(Vector3::zero());
    for (const Ref<engine::GameObject>& b : buttons) {
        engine::GameObject* go = b.get();
        if (!go) continue;
        // These tweens are not kept in _animations, so KillAnimations does not stop them. The
        // captured Ref covers a button destroyed meanwhile, and the component check avoids adding
        // a second ButtonAnime.
        engine::DOScale(go->transform(), 1.f, fadeTime).SetEase(engine::Ease::OutBounce).OnComplete([b] {
            engine::GameObject* button = b.get();
            if (button && !button->GetComponent<ButtonAnime>()) button->AddComponent<ButtonAnime>();
        });
    }
}

void BasePanel::ApplySafeSize(int safeSize) {
    if (safeSize < 0) {
        engine::Log::Warning("BasePanel ", name(), ": safe-area inset ", safeSize, " taken as 0");
        safeSize = 0;
    }
    engine::RectTransform* form = formTransForm.get();
    if (!form) return;
    engine::Transform* frame = form->transform();
    // Lay out from the resting place, so that a frame caught mid-animation does not carry the
    // animation's offset into its new edges.
    const Vector3 animated = frame->localPosition();
    frame->setLocalPosition(_restPosition);
    const auto s = static_cast<float>(safeSize);
    if (IsPortrait) {
        hight = safeSize;
        // The notch is at the top: the top edge comes down.
        form->setOffsetMax(Vector2(0, -s));
        form->setOffsetMin(Vector2(0, 0));
    } else {
        width = safeSize;
        // Landscape insets both sides: a safeSize of 60 sets the right offset to -60 and the left
        // one to 60.
        form->setOffsetMax(Vector2(-s, 0));
        form->setOffsetMin(Vector2(s, 0));
    }
    // Sync comes before the position is read back, so that the new rest reflects the edges just
    // set.
    form->Sync();
    // The old rest is needed to carry over an animation's offset: with the old rest at y 0, a
    // frame caught at -30 and a new rest at -20, the frame goes to -50.
    const Vector3 oldRest = _restPosition;
    _restPosition = frame->localPosition();
    // An animation in flight goes on from the same place relative to the new rest.
    if (animated != oldRest) frame->setLocalPosition(animated - oldRest + _restPosition);
}

}  // namespace toyfront
