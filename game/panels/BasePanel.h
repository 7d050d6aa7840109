#pragma once
// Base of every panel: the behaviour on the root of a panel template. It owns the panel's
// entrance and exit animations, the pop-in of its buttons and the host's safe-area inset of its
// content frame. Panels are made and destroyed by the registry (UIManager), never directly.
//
// Life of a panel:
//   created   Awake (the creation hook): finds or adds the two opacity groups and asks the host
//             for the channel record, whose safeSize insets formTransForm when it arrives.
//             A class that overrides Awake calls BasePanel::Awake first.
//   shown     ShowPanel(): by default the entrance animation, on the unscaled clock.
//   started   Start, on the first frame the panel is active: Init() and then ButtonsAnime(); so
//             Init runs once per panel instance, after the first ShowPanel(). Do not override
//             Start; put the wiring in Init.
//   hidden    HidePanel(cellBack): by default the exit animation, whose opacity fade runs on the
//             game clock (it waits while the time scale is 0); when the fade ends the panel is
//             deactivated and cellBack runs (the registry's destroys the panel).
//
// Template layout the base expects: the root carries the panel class (and optionally an opacity
// group, panelCanvasGroup); its first child carries the other opacity group (canvasGroup, usually
// on the full-screen backdrop); formTransForm is the content frame, stretched over the panel, which
// the animations scale and move and the inset narrows.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace toyfront {

class BasePanel : public engine::Behaviour {
public:
    // Seconds and distances of the two animations.
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kPopUpScale = 1.5f, kPopUpSeconds = 0.1f;
    static constexpr float kPopDownScale = 0.8f, kPopDownSeconds = 0.12f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kDropDistance = 1100.f, kDropSeconds = 0.5f;  // canvas units
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kFadeOutSeconds = 0.5f;

    // Pop the listed buttons in when the panel starts.
    bool OpenButtnAnime = false;
    // Seconds of each button's pop-in.
    float fadeTime = 1.0f;
    // Set by the template; the framework does not read it.
    engine::Ref<engine::RectTransform> rectTransform;
    // The content frame: scaled and moved by the animations, inset by the safe-area inset.
    engine::Ref<engine::RectTransform> formTransForm;
    // Laid out for portrait: the inset then moves the top edge instead of the left and right.
    bool IsPortrait = false;
    // The buttons that pop in when the panel starts.
    std::vector<engine::Ref<engine::GameObject>> buttons;
    // Opacity group of the root's first child, and of the root itself (found or added at creation).
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::CanvasGroup> panelCanvasGroup;
    // The last inset applied in portrait / in landscape (canvas units).
    int hight = 0;
    int width = 0;
    // Runs when the exit animation ends.
    std::function<void()> hideCellBack;

    // Wires the panel's buttons and fills its texts; once per instance, when it starts.
    virtual void Init() {}
    // Default: the entrance animation.
    virtual void ShowPanel();
    // Default: the exit animation, then cellBack.
    virtual void HidePanel(std::function<void()> cellBack);

    // Entrance: activates the panel, fades both groups in over 0.3 s and plays the pop scale
    // 1.5 / 0.8 / 1.0 on the frame (0.32 s), all on the unscaled clock.
    void PanelFadeIn();
    // Exit: drops the frame 1100 units over 0.5 s and shrinks it to 0 over 0.3 s (unscaled), and
    // fades both groups out over 0.5 s on the game clock; when the fade ends the panel is
    // deactivated and cellBack (kept in hideCellBack) runs.
    void PanelFadeOut(std::function<void()> cellBack);
    // Pops the listed buttons from scale 0 to 1 over fadeTime (out-bounce, game clock) when
    // OpenButtnAnime is set, giving each a ButtonAnime when its pop ends.
    void ButtonsAnime();
    // Insets the frame by safeSize canvas units: the top edge in portrait, the left and right
    // edges in landscape. Negative sizes count as 0.
    void ApplySafeSize(int safeSize);
    // The exit animation is running (its fade has not ended yet).
    bool hiding() const;

    void Awake() override;
    void Start() override;

protected:
    BasePanel() = default;

private:
    friend class UIManager;
    // Stops a running exit and puts the panel back as fully shown, so that showing a panel again
    // while it leaves keeps it instead of letting the old exit destroy it afterwards.
    void AbortHide();
    void KillAnimations();
    engine::Transform* Frame() const;

    std::vector<engine::Tween> _animations;  // entrance or exit, whichever ran last
    engine::Tween _exitFade;
    // Where the frame rests when shown: the centre, or below it by half a portrait inset.
    engine::Vector3 _restPosition;
};

}  // namespace toyfront
