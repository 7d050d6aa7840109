#pragma once
// Puts the promotion banner and the store and social buttons on a menu page: the banner with
// "more games" and "rate us" in the right margin, the privacy, Facebook and VK buttons in the
// left one, beside the page's own buttons. The banner stays hidden until its picture is in.
namespace engine {
class Transform;
}

namespace toyfront {

class CrossPromoBanner;

class PromotionWidgets {
public:
    // Canvas units from the page's centre of the two margins' columns.
    static constexpr float kColumnX = 530.f;

    // Builds both columns on page; returns the banner (which starts its sequence when the page
    // first becomes active).
    static CrossPromoBanner* Build(engine::Transform* page);
};

}  // namespace toyfront
