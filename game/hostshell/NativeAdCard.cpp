/*
 * Builds the widget tree of an advert card and switches it between layouts. Build creates all four
 * picture groups on the same spot, so just one of them should be visible at a time. Reset hides
 * them and blanks texts and pictures; Fill then writes a plan's texts, shows the one group it
 * names and returns the image slots for the caller to load into. Fill hides nothing itself, so a
 * card that is used again needs Reset first. Widgets are held by reference and tested before use,
 * since some cards lack a few of them.
 */
#include "game/hostshell/NativeAdCard.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

void NativeAdCard::Reset() const {
    for (const auto* g : {&imageGroup, &smallGroup, &threeGroup, &videoGroup})
        if (engine::GameObject* go = g->get()) go->SetActive(false);
    for (const auto* t : {&source, &title, &actionText})
        if (engine::Text* text = t->get()) text->setText("");
    std::vector<engine::Image*> pictures = {image.get(), smallImage.get(), video.get()};
    for (const auto& i : threeImages) pictures.push_back(i.get());
    // The three-picture group carries an image of its own, which Fill hands out as the first slot,
    // so it must be cleared along with the others.
    if (engine::GameObject* g = threeGroup.get())
        if (auto* own = g->GetComponent<engine::Image>()) pictures.push_back(own);
    for (engine::Image* p : pictures)
        if (p) {
            p->setSprite(std::shared_ptr<engine::Sprite>());
            // Fill does not raise the alpha again; whoever puts a picture into a slot must also
            // set its colour, or the picture stays invisible.
            p->setColor(Color(1, 1, 1, 0));  // nothing to draw until a picture arrives
        }
}

// Slot i of the result belongs to plan.pictures[i]. The card's root is not activated here, so
// filling a hidden card leaves it hidden.
std::vector<engine::Ref<engine::Image>> NativeAdCard::Fill(const NativeAdPlan& plan) const {
    if (engine::Text* t = source.get()) t->setText(plan.source);
    if (engine::Text* t = title.get()) t->setText(plan.title);
    if (engine::Text* t = actionText.get()) t->setText(plan.button);
    if (engine::Button* close = closeBtn.get()) {
        auto* rt = engine::RectTransform::Of(close);
        rt->setSizeDelta(plan.closeSize);
        // Build anchors the close area and its pivot to the card's top-right corner, so position
        // (0, 0) puts it exactly into that corner and negative values move it left and down.
        rt->setAnchoredPosition(plan.closePosition);
        if (auto* look = close->gameObject()->GetComponent<engine::Image>()) look->setColor(plan.closeColour);
    }
    std::vector<engine::Ref<engine::Image>> slots;
    auto show = [](const engine::Ref<engine::GameObject>& g) {
        if (engine::GameObject* go = g.get()) go->SetActive(true);
    };
    switch (plan.layout) {
        case NativeAdPlan::Layout::BigImage:
            show(imageGroup);
            slots.push_back(image);
            break;
        case NativeAdPlan::Layout::Video:
            show(videoGroup);
            slots.push_back(video);
            break;
        case NativeAdPlan::Layout::SmallImage:
            show(smallGroup);
            slots.push_back(smallImage);
            break;
        case NativeAdPlan::Layout::ThreeImages:
            show(threeGroup);
            // The group's own image comes before its three children, which makes four slots. When
            // the group or its image is gone, a null slot keeps the first place, so the children
            // still match pictures 1 to 3.
            slots.push_back(threeGroup ? threeGroup->GetComponent<engine::Image>() : nullptr);
            for (const auto& i : threeImages) slots.push_back(i);
            break;
        case NativeAdPlan::Layout::None:
            break;
    }
    // Cuts the slots to the pictures at hand: four slots and two pictures leave the first two.
    // With one slot and three pictures there is still one slot, so callers must go by the length
    // of the result.
    slots.resize(std::min(slots.size(), plan.pictures.size()));
    return slots;
}

namespace {

// A picture group: a quiet frame behind its pictures (seen while they load).
engine::GameObject* Group(engine::Transform* parent, const char* name, Vector2 at, Vector2 size) {
    engine::GameObject* g = PanelTemplates::AddChild(parent, name, at, size);
    // The frame is 8 units larger than the group, so 4 show on each side. It takes no raycasts, so
    // it does not catch clicks.
    PanelTemplates::AddBox(g->transform(), "Frame", Vector2(0, 0), size + Vector2(8, 8),
                           Color(0.86f, 0.85f, 0.82f, 1), 10)
        ->setRaycastTarget(false);
    return g;
}

engine::Image* Picture(engine::Transform* parent, const char* name, Vector2 at, Vector2 size) {
    auto* img = PanelTemplates::AddChild(parent, name, at, size)->AddComponent<engine::Image>();
    // A picture keeps its proportions inside the slot, so the group's frame can show beside it.
    img->setPreserveAspect(true);
    img->setRaycastTarget(false);
    return img;
}

}  // namespace

NativeAdCard NativeAdCard::Build(engine::Transform* parent, const std::string& name, Vector2 size,
                                 bool withButton) {
    NativeAdCard c;
    engine::Image* back =
        PanelTemplates::AddBox(parent, name, Vector2(0, 0), size, Color(0.97f, 0.96f, 0.93f, 1), 18);
    engine::Transform* t = back->transform();
    c.root = back->gameObject();
    const float w = size.x, h = size.y;
    // For a height of 400 the pictures are 248 high and centred at 48, reaching from -76 to 172.
    // The text strip below is centred at -140 and 104 high, from -192 to -88, which leaves a gap
    // of 12. Change these fractions together.
    const float pictureH = h * 0.62f, pictureY = h * 0.12f;
    engine::GameObject* big = Group(t, "AdImageGroup", Vector2(0, pictureY), Vector2(w - 32, pictureH));
    c.image = Picture(big->transform(), "AdImage", Vector2(0, 0), Vector2(w - 32, pictureH));
    c.imageGroup = big;

    engine::GameObject* small = Group(t, "AdSmallGroup", Vector2(0, pictureY), Vector2(w - 32, pictureH));
    // A square slot flush with the group's left edge: for a card of 632 by 400 the group is 600
    // wide and the slot 248, so its centre is at -176 and it spans -300 to -52.
    c.smallImage = Picture(small->transform(), "AdSmallImage", Vector2(-(w - 32) / 2 + pictureH / 2, 0),
                           Vector2(pictureH, pictureH));
    c.smallGroup = small;

    engine::GameObject* three = Group(t, "AdThreeGroup", Vector2(0, pictureY), Vector2(w - 32, pictureH));
    // Reset and Fill find this image through GetComponent on the group, not through a field of the
    // card.
    auto* threeOwn = three->AddComponent<engine::Image>();
    threeOwn->setRaycastTarget(false);
    // Three columns with two gaps of 8 fill the group's width of w - 32. For w = 648 a column is
    // 200 wide and the centres are at -208, 0 and 208.
    const float third = (w - 48) / 3;
    for (int i = 0; i < 3; ++i)
        c.threeImages.push_back(Picture(three->transform(), ("AdThreeImage" + std::to_string(i)).c_str(),
                                        Vector2(-third - 8 + (third + 8) * i, 0), Vector2(third, pictureH)));
    c.threeGroup = three;

    engine::GameObject* video = Group(t, "AdVideoGroup", Vector2(0, pictureY), Vector2(w - 32, pictureH));
    c.video = Picture(video->transform(), "Advideo", Vector2(0, 0), Vector2(w - 32, pictureH));
    // The poster stands for the video: a play mark over it.
    auto* play = PanelTemplates::AddChild(video->transform(), "PlayMark", Vector2(0, 0), Vector2(72, 72))
                     ->AddComponent<engine::Image>();
    play->setSprite(engine::SpriteFactory::Circle(72));
    play->setColor(Color(0, 0, 0, 0.45f));
    play->setRaycastTarget(false);
    RewardArt::AddIcon(play->transform(), engine::IconKind::Play, Vector2(4, 0), 40, Color::white());
    c.videoGroup = video;

    // The texts along the bottom: source, title, and the action button.
    engine::Button* texts = PanelTemplates::AddButton(t, "AdTextGroup", Vector2(0, -h / 2 + h * 0.15f),
                                                      Vector2(w - 24, h * 0.26f), Color(1, 1, 1, 0));
    // The strip under the texts is itself a button with a fully transparent face, so the whole
    // area can take a click.
    c.textGroup = texts->gameObject();
    // With the action button the texts keep to the left 55 percent or so; otherwise they run
    // across nearly the whole card.
    const float textW = withButton ? w * 0.55f : w - 40;
    c.title = RewardArt::AddText(texts->transform(), "AdTitle",
                                 Vector2(-(w - 24) / 2 + textW / 2 + 8, h * 0.04f), Vector2(textW, h * 0.12f),
                                 static_cast<int>(h * 0.075f), Color(0.12f, 0.12f, 0.14f, 1));
    c.title->setAlignment(engine::TextAnchor::MiddleLeft);
    // Advert titles come in any length: long ones shrink to fit their line.
    c.title->setResizeTextForBestFit(true);
    c.title->setResizeTextMinSize(12);
    c.title->setResizeTextMaxSize(static_cast<int>(h * 0.075f));
    c.source = RewardArt::AddText(
        texts->transform(), "AdSourceText", Vector2(-(w - 24) / 2 + textW / 2 + 8, -h * 0.07f),
        Vector2(textW, h * 0.09f), static_cast<int>(h * 0.055f), Color(0.45f, 0.45f, 0.48f, 1));
    c.source->setAlignment(engine::TextAnchor::MiddleLeft);
    // Without the button, actionBtn, actionText and downloadBtn stay null; Reset and Fill skip the
    // missing text.
    if (withButton) {
        engine::Button* action =
            PanelTemplates::AddButton(texts->transform(), "AdBtn", Vector2((w - 24) / 2 - w * 0.13f - 8, 0),
                                      Vector2(w * 0.26f, h * 0.16f), RewardArt::kGreen);
        c.actionText = RewardArt::AddText(action->transform(), "AdBtnText", Vector2(0, 0),
                                          Vector2(w * 0.24f, h * 0.14f), static_cast<int>(h * 0.07f));
        c.actionBtn = action;
        // Sits between texts and action button. On a card of 600 by 400 the texts end at 50, this
        // button spans 58 to 114 and the action button 124 to 280.
        engine::Button* download = PanelTemplates::AddButton(
            texts->transform(), "AdDownloadBtn", Vector2((w - 24) / 2 - w * 0.26f - 18 - h * 0.07f, 0),
            Vector2(h * 0.14f, h * 0.14f), Color(0.3f, 0.55f, 0.9f, 1));
        RewardArt::AddIcon(download->transform(), engine::IconKind::ArrowDown, Vector2(0, 0),
                           static_cast<int>(h * 0.09f), Color::white());
        c.downloadBtn = download;
    }

    // The close area at the top-right corner (sized by the advert) and the cross inside it.
    engine::GameObject* closeGo = PanelTemplates::AddChild(t, "AdCloseBtn", Vector2(0, 0), Vector2(48, 48));
    auto* closeRect = engine::RectTransform::Require(closeGo);
    // Both anchors and the pivot lie in the top-right corner, so a new size from Fill grows the
    // area left and down while the corner stays put.
    closeRect->setAnchorMin(Vector2(1, 1));
    closeRect->setAnchorMax(Vector2(1, 1));
    closeRect->setPivot(Vector2(1, 1));
    auto* closeLook = closeGo->AddComponent<engine::Image>();
    // Invisible until Fill applies the plan's colour, for which this image has to be on the
    // button's own object.
    closeLook->setColor(Color(0, 1, 34.f / 255, 0));
    c.closeBtn = closeGo->AddComponent<engine::Button>();
    // The cross is a sibling of the close area, so it keeps its size and place, 6 units from the
    // top and right edges, whatever area the advert asks for.
    engine::Button* cross = PanelTemplates::AddButton(t, "AdCloseIcon", Vector2(w / 2 - 22, h / 2 - 22),
                                                      Vector2(32, 32), Color(0, 0, 0, 0.45f));
    RewardArt::AddIcon(cross->transform(), engine::IconKind::Close, Vector2(0, 0), 22, Color::white());
    c.closeIcon = cross->gameObject()->GetComponent<engine::Image>();

    // Neither Reset nor Fill shows the root, so the owner of the card has to activate it.
    back->gameObject()->SetActive(false);
    return c;
}

}  // namespace toyfront
