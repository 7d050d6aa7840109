/*
 * Builds two columns of widgets on a menu page, at equal distances right and left of its centre.
 * Each column object carries the components that do the work, and the buttons are its children. On
 * the right, click handlers call those components through Refs; on the left, the component is
 * handed its buttons as fields. The caller gets the banner component back.
 */
#include "game/plugins/PromotionWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/plugins/CrossPromoBanner.h"
#include "game/plugins/DravexSocialButtons.h"
#include "game/plugins/URLButton.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

namespace {

const Color kPaper(0.93f, 0.9f, 0.8f, 1);
const Color kGold(1, 0.9f, 0.4f, 1);
const Color kSteel(0.33f, 0.42f, 0.55f, 1);
const Color kFacebook(0.23f, 0.35f, 0.6f, 1);
const Color kVk(0.27f, 0.46f, 0.69f, 1);
const Color kStore(0.27f, 0.72f, 0.36f, 1);

// The caption box is 12 units narrower and 8 lower than the button, which leaves a margin of 6 at
// the sides and 4 above and below. The caption child must keep the name "Label", since Build looks
// it up by that name to recolour it.
engine::Button* Captioned(engine::Transform* parent, const char* name, Vector2 at, Color color,
                          const char* zh, const char* en) {
    engine::Button* b = PanelTemplates::AddButton(parent, name, at, Vector2(190, 62), color);
    PanelTemplates::AddLabel(b->transform(), "Label", Vector2(0, 0), Vector2(178, 54), zh, en, 22);
    return b;
}

}  // namespace

CrossPromoBanner* PromotionWidgets::Build(engine::Transform* page) {
    // Right margin: the banner over the two store buttons.
    engine::GameObject* right =
        PanelTemplates::AddChild(page, "PromoColumn", Vector2(kColumnX, 0), Vector2(200, 520));
    // The component sits on the column and not on BannerCanvas, so it stays active while the
    // canvas below is hidden.
    auto* banner = right->AddComponent<CrossPromoBanner>();
    // Centred at 110 and 250 high, the canvas reaches down to -15; the first store button, centred
    // at -60 and 62 high, has its top at -29, so the two do not overlap.
    engine::GameObject* view =
        PanelTemplates::AddChild(right->transform(), "BannerCanvas", Vector2(0, 110), Vector2(200, 250));
    engine::Image* frame = PanelTemplates::AddBox(view->transform(), "BannerFrame", Vector2(0, 0),
                                                  Vector2(200, 250), kPaper, 18);
    // The frame is only a backdrop: without raycasts it takes no taps, and just the picture
    // reacts.
    frame->setRaycastTarget(false);
    PanelTemplates::AddLabel(view->transform(), "BannerTitle", Vector2(0, 100), Vector2(190, 36), "推荐游戏",
                             "TRY THIS GAME", 22, Color(0.16f, 0.16f, 0.18f, 1));
    engine::Button* tap = PanelTemplates::AddButton(view->transform(), "BannerImage", Vector2(0, -18),
                                                    Vector2(180, 180), Color::white());
    // The button's own Image is the banner's picture slot, so whatever the banner shows there is
    // also the tap area.
    auto* picture = tap->gameObject()->GetComponent<engine::Image>();
    banner->uiBannerImg = picture;
    // The handler holds a Ref and tests it on each click, so a click after the component is gone
    // only plays the sound.
    engine::Ref<CrossPromoBanner> bannerRef = banner;
    tap->onClick += [bannerRef] {
        PanelSound::Play(PanelSound::kButton);
        if (CrossPromoBanner* b = bannerRef.get()) b->BtnBanner();
    };
    view->SetActive(false);

    // One URLButton serves both store buttons below; each handler calls a different method of it.
    auto* store = right->AddComponent<URLButton>();
    engine::Ref<URLButton> storeRef = store;
    engine::Button* more =
        Captioned(right->transform(), "MoreGamesBtn", Vector2(0, -60), kStore, "更多游戏", "MORE GAMES");
    more->onClick += [storeRef] {
        PanelSound::Play(PanelSound::kButton);
        if (URLButton* s = storeRef.get()) s->FreeGamesBtn();
    };
    engine::Button* rate =
        Captioned(right->transform(), "RateUsBtn", Vector2(0, -135), kGold, "给我们评分", "RATE US");
    rate->onClick += [storeRef] {
        PanelSound::Play(PanelSound::kButton);
        if (URLButton* s = storeRef.get()) s->RateUs();
    };
    // Captioned has no parameter for the text colour, so the dark caption that reads well on gold
    // is set afterwards. If the child or its Text is not found, the caption keeps its default
    // colour.
    if (auto* label = rate->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>())
            text->setColor(Color(0.16f, 0.16f, 0.18f, 1));

    // Left margin: privacy and the two share pages.
    engine::GameObject* left =
        PanelTemplates::AddChild(page, "SocialColumn", Vector2(-kColumnX, 0), Vector2(200, 300));
    // No click handler is added in this column; the component receives the three buttons through
    // its fields.
    auto* social = left->AddComponent<DravexSocialButtons>();
    PanelTemplates::AddLabel(left->transform(), "ShareTitle", Vector2(0, 120), Vector2(200, 36), "分享",
                             "SHARE", 24, kGold);
    // The share buttons stand 75 units apart (60 and -15), while privacy at -110 is 95 below the
    // second, which sets it off from the share group.
    social->privacyButton =
        Captioned(left->transform(), "PrivacyBtn", Vector2(0, -110), kSteel, "隐私政策", "PRIVACY");
    social->facebookButton =
        Captioned(left->transform(), "FacebookBtn", Vector2(0, 60), kFacebook, "脸书", "FACEBOOK");
    social->vkButton = Captioned(left->transform(), "VkBtn", Vector2(0, -15), kVk, "VK", "VK");
    return banner;
}

}  // namespace toyfront
