#pragma once
// The widgets of one native-advert card, as both views hold them, and what the views do with
// them: clear the card, fill it from a plan (texts, close area, the layout's group and its
// picture slots) and build it for a template.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/hostshell/NativeAdPlan.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace toyfront {

struct NativeAdCard {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> imageGroup;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> textGroup;
    engine::Ref<engine::GameObject> smallGroup;
    engine::Ref<engine::Image> smallImage;
    engine::Ref<engine::GameObject> threeGroup;
    std::vector<engine::Ref<engine::Image>> threeImages;
    engine::Ref<engine::GameObject> videoGroup;
    engine::Ref<engine::Image> video;
    engine::Ref<engine::Button> closeBtn;   // the close area
    engine::Ref<engine::Image> closeIcon;   // the cross that closes
    engine::Ref<engine::Button> actionBtn;  // null on the icon view's card
    engine::Ref<engine::Text> actionText;
    engine::Ref<engine::Button> downloadBtn;
    engine::Ref<engine::Text> source;
    engine::Ref<engine::Text> title;

    // Hides every layout group, empties the texts and removes every picture.
    void Reset() const;
    // Texts, close area and the plan's layout group. Returns the picture slots in plan order.
    std::vector<engine::Ref<engine::Image>> Fill(const NativeAdPlan& plan) const;

    // A card of size (canvas units) centred in parent, hidden; withButton adds the action button.
    static NativeAdCard Build(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                              bool withButton);
};

}  // namespace toyfront
