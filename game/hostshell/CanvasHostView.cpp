/*
 * Draws the host's own screens, an advert with a countdown, a toast and a privacy text, on one
 * canvas built in code. The Show methods first call Build, which creates the tree when it is
 * missing or incomplete, then set the texts and activate their part; the Hide methods deactivate
 * it and keep the tree for next time. The owner drives time from outside through UpdateAdvert and
 * Advance, and receives taps on the close buttons through closeAdvert and closePrivacy.
 */
#include "game/hostshell/CanvasHostView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/panels/LanguageManager.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Read on each call, so the Show methods put their fixed texts in the current language whenever
// they open.
std::string Pick(const char* zh, const char* en) {
    return LanguageManager::mLanguage == Language::Chinese ? zh : en;
}

// A child placed by its anchors (fractions of the parent), pivot, offset and size in canvas units.
GameObject* Place(const char* name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                  Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    RectTransform* rt = RectTransform::Require(go);
    // Equal anchors make a point, so the size delta below is the child's real size, whatever the
    // parent measures.
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setPivot(pivot);
    rt->setAnchoredPosition(position);
    rt->setSizeDelta(size);
    return go;
}

// A child that fills its parent, less inset on every side.
GameObject* Fill(const char* name, GameObject* parent, float inset = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    RectTransform* rt = RectTransform::Require(go);
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setOffsetMin({inset, inset});
    // The upper corner is measured from the parent's upper right, hence the minus sign. An inset
    // of 12 in the 720 x 64 toast leaves 696 x 40.
    rt->setOffsetMax({-inset, -inset});
    return go;
}

engine::Text* Label(GameObject* go, int fontSize, const Color& color, engine::TextAnchor alignment) {
    auto* t = go->AddComponent<engine::Text>();
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setAlignment(alignment);
    // Labels lie on top of buttons and panels; as raycast targets they would catch the taps meant
    // for what is below.
    t->setRaycastTarget(false);
    return t;
}

// Radius 0 leaves a plain rectangle without a sprite. A rounded one is drawn sliced, so its
// corners keep their shape at any panel size.
engine::Image* Panel(GameObject* go, const Color& color, int radius) {
    auto* img = go->AddComponent<engine::Image>();
    if (radius > 0) {
        img->setSprite(engine::SpriteFactory::RoundedRect(radius));
        img->setType(engine::Image::Type::Sliced);
    }
    img->setColor(color);
    return img;
}

// A rounded button with a centred label; click runs the handler the view holds at that moment.
engine::Text* CloseButton(GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                          std::function<void()>* handler) {
    GameObject* go = Place("Close", parent, anchor, pivot, position, {140, 52});
    Panel(go, Color(0.96f, 0.55f, 0.16f), 14);
    // The lambda keeps a pointer to the view's own std::function member, so a handler assigned
    // after Build still takes effect and an empty one is ignored. The pointer is valid just as
    // long as the view lives, which is why the destructor takes the tree down.
    go->AddComponent<engine::Button>()->onClick += [handler] {
        if (*handler) (*handler)();
    };
    return Label(Fill("Label", go), 24, Color::white(), engine::TextAnchor::MiddleCenter);
}

}  // namespace

GameObject* CanvasHostView::root() const {
    return _root.get();
}

CanvasHostView::~CanvasHostView() {
    // The buttons call back into this view: they must not outlive it.
    if (engine::Runtime::TryCurrent())
        if (GameObject* r = _root.get()) engine::Object::Destroy(r);
}

// Can be called before every use: a complete tree is kept as it is, and false means that no
// runtime is current, on which the Show methods give up.
bool CanvasHostView::Build() {
    if (!engine::Runtime::TryCurrent()) return false;
    // The Show methods use these parts without further null checks, so a part they come to rely on
    // belongs in this list.
    const bool complete = _root && _advert && _advertTitle && _advertSeconds && _advertHint && _advertClose &&
                          _toast && _toastText && _privacy && _privacyTitle && _privacyText &&
                          _privacyClose && _privacyContent;
    if (complete) return true;
    // Something took part of the tree away: start over rather than draw half of it.
    if (GameObject* old = _root.get()) engine::Object::Destroy(old);

    GameObject* root = GameObject::Create("DesktopHostShell");
    // Keeps the tree across scene loads, so a change of scene does not take an open advert or
    // toast away.
    engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setSortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280, 720});
    scaler->setMatchWidthOrHeight(0.5f);
    _root = root;

    // The advert: covers the whole screen and takes every tap, so the game below stays untouched.
    GameObject* advert = Fill("Advert", root);
    Panel(advert, Color(0.02f, 0.03f, 0.06f, 0.92f), 0);
    _advertTitle = Label(Place("Title", advert, {0.5f, 1}, {0.5f, 1}, {0, -90}, {1000, 60}), 36,
                         Color::white(), engine::TextAnchor::MiddleCenter);
    _advertSeconds = Label(Place("Seconds", advert, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {400, 200}), 120,
                           Color(1, 0.86f, 0.42f), engine::TextAnchor::MiddleCenter);
    _advertHint = Label(Place("Hint", advert, {0.5f, 0.5f}, {0.5f, 1}, {0, -80}, {1000, 40}), 26,
                        Color(0.85f, 0.9f, 1), engine::TextAnchor::MiddleCenter);
    // Passes the member's address, not its present value.
    _advertClose = CloseButton(advert, {1, 1}, {1, 1}, {-32, -32}, &closeAdvert);
    advert->SetActive(false);
    _advert = advert;

    GameObject* toast = Place("Toast", root, {0.5f, 0}, {0.5f, 0}, {0, 80}, {720, 64});
    // The toast lets taps through to whatever is below it, unlike the advert and privacy
    // backgrounds.
    Panel(toast, Color(0.07f, 0.09f, 0.15f, 0.88f), 18)->setRaycastTarget(false);
    _toastText = Label(Fill("Text", toast, 12), 24, Color::white(), engine::TextAnchor::MiddleCenter);
    toast->SetActive(false);
    _toast = toast;

    GameObject* privacy = Fill("Privacy", root);
    Panel(privacy, Color(0, 0, 0, 0.6f), 0);
    GameObject* frame = Place("Frame", privacy, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 600});
    Panel(frame, Color(0.97f, 0.96f, 0.93f), 20);
    _privacyTitle = Label(Place("Title", frame, {0.5f, 1}, {0.5f, 1}, {0, -20}, {900, 48}), 30,
                          Color(0.1f, 0.1f, 0.12f), engine::TextAnchor::MiddleCenter);
    GameObject* viewport = Place("Viewport", frame, {0.5f, 1}, {0.5f, 1}, {0, -80}, {900, 420});
    Panel(viewport, Color(1, 1, 1, 1), 0);
    // The image gives the mask its shape but is not drawn itself, so the frame's colour shows
    // behind the text.
    viewport->AddComponent<engine::Mask>()->setShowMaskGraphic(false);
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->setHorizontal(false);
    scroll->setMovementType(engine::ScrollRect::MovementType::Clamped);
    GameObject* content = Place("Content", viewport, {0, 1}, {0.5f, 1}, {0, 0}, {0, 420});
    RectTransform* contentRect = RectTransform::Of(content->transform());
    // Place set both anchors to the top left; moving the upper one to the right edge stretches the
    // content over the viewport's width. From then on a size delta of 0 in x means full width,
    // while y is still the height.
    contentRect->setAnchorMax({1, 1});
    scroll->setContent(contentRect);
    _privacyContent = contentRect;
    _privacyText =
        Label(Fill("Text", content, 8), 22, Color(0.15f, 0.15f, 0.18f), engine::TextAnchor::UpperLeft);
    _privacyClose = CloseButton(frame, {0.5f, 0}, {0.5f, 0}, {0, 24}, &closePrivacy);
    privacy->SetActive(false);
    _privacy = privacy;
    return true;
}

void CanvasHostView::ShowAdvert(const std::string& tag, float secondsLeft) {
    if (!Build()) return;
    // An empty tag shows the bare title; a tag "bonus" gives "Video advert · bonus".
    _advertTitle->setText(Pick("视频广告", "Video advert") + (tag.empty() ? "" : " · " + tag));
    _advertHint->setText(Pick("看完广告即可获得奖励", "Watch to the end for your reward"));
    _advertClose->setText(Pick("关闭", "Close"));
    // No countdown value can be -1, so UpdateAdvert is sure to write the number, even if the last
    // advert stopped at the same one.
    _shownSeconds = -1;
    UpdateAdvert(secondsLeft);
    _advert->SetActive(true);
}

void CanvasHostView::UpdateAdvert(float secondsLeft) {
    if (!_advertSeconds) return;
    // Rounds up, so the display reaches 0 just when the time is up: 4.2 shows 5 and 0.3 shows 1.
    // Negative time is held at 0.
    const int whole = static_cast<int>(std::ceil(std::max(0.f, secondsLeft)));
    // Called with fractions of a second, this writes the text just when the whole number changes.
    if (whole == _shownSeconds) return;
    _shownSeconds = whole;
    _advertSeconds->setText(std::to_string(whole));
}

void CanvasHostView::HideAdvert() {
    if (GameObject* a = _advert.get()) a->SetActive(false);
}

// There is one toast: a new call replaces the text and restarts the time, with no queue.
void CanvasHostView::ShowToast(const std::string& text, float seconds) {
    if (!Build()) return;
    _toastText->setText(text);
    _toast->SetActive(true);
    _toastLeft = seconds;
}

void CanvasHostView::ShowPrivacyText(const std::string& text) {
    if (!Build()) return;
    _privacyTitle->setText(Pick("隐私政策", "Privacy policy"));
    _privacyClose->setText(Pick("关闭", "Close"));
    // Must be set before the height is measured below. The 16 added there is the text's inset of 8
    // above and below: a preferred height of 1200 gives 1216, and one of 300 is raised to the
    // viewport's 420.
    _privacyText->setText(text);
    // The content is as tall as the text, so the view scrolls over exactly all of it.
    _privacyContent->setSizeDelta({0, std::max(420.f, _privacyText->preferredHeight() + 16)});
    _privacy->SetActive(true);
    // Position 1 is the top. Without this, a text opened again would start where the last reader
    // had scrolled to.
    if (auto* scroll = _privacy->GetComponentInChildren<engine::ScrollRect>())
        scroll->setVerticalNormalizedPosition(1);
}

void CanvasHostView::HidePrivacyText() {
    if (GameObject* p = _privacy.get()) p->SetActive(false);
}

// Runs down the toast alone; the advert's time comes in through UpdateAdvert. A 2 second toast
// advanced by 0.5 is hidden on the fourth call, and later calls return at once until ShowToast
// sets a new time.
void CanvasHostView::Advance(float unscaledSeconds) {
    if (_toastLeft <= 0) return;
    _toastLeft -= unscaledSeconds;
    if (_toastLeft <= 0)
        if (GameObject* t = _toast.get()) t->SetActive(false);
}

}  // namespace toyfront
