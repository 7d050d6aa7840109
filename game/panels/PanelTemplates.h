#pragma once
// The templates of the panel layer, registered under their resource paths: the shared canvas
// "UI/Canvas" and one "UI/<PanelClass>" per panel. Panels are laid out in landscape on the
// 1280 x 720 reference canvas; the host's safe-area inset narrows each panel's content frame at
// run time (BasePanel::ApplySafeSize). The builder helpers give every panel the skeleton
// BasePanel expects, so a panel's own builder only adds its content.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace toyfront {

class BasePanel;

class PanelTemplates {
public:
    static constexpr const char* kCanvasPath = "UI/Canvas";
    static constexpr float kReferenceWidth = 1280.f, kReferenceHeight = 720.f;

    // Registers the canvas and every panel template in the current runtime's resources.
    static void Register();
    // The panels over a battle: result, pause, reward notices and the rate-us dialog.
    static void RegisterBattlePanels();
    // Registers one template at path, named name, built by builder (active copies).
    static void RegisterPanel(const std::string& name, void (*builder)(engine::GameObject& root));

    // The canvas root: a screen overlay canvas scaled from the 1280 x 720 reference so that the
    // whole reference area stays visible on any screen shape.
    static void BuildCanvas(engine::GameObject& root);
    // The skeleton of a panel on root: root stretched over the canvas, child 0 "Mask" a
    // full-screen backdrop (it catches taps meant for what lies below) with the backdrop opacity
    // group, child 1 "Form" the content frame stretched over the panel. Wires the panel's
    // rectTransform and formTransForm, landscape. Returns the frame.
    static engine::RectTransform* BuildPanelFrame(engine::GameObject& root, BasePanel& panel,
                                                  engine::Color backdrop = engine::Color(0, 0, 0, 0.6f));

    // A child centred at position (canvas units from the parent's centre) with this size.
    static engine::GameObject* AddChild(engine::Transform* parent, const std::string& name,
                                        engine::Vector2 position, engine::Vector2 size);
    // A rounded, tinted picture.
    static engine::Image* AddBox(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                                 engine::Vector2 size, engine::Color color, int radius = 16);
    // A centred label switching between its Chinese and English text with the language.
    static engine::Text* AddLabel(engine::Transform* parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size, const std::string& chinese,
                                  const std::string& english, int fontSize,
                                  engine::Color color = engine::Color::white());
    // A rounded button of this colour; add a label or an icon as its child.
    static engine::Button* AddButton(engine::Transform* parent, const std::string& name,
                                     engine::Vector2 position, engine::Vector2 size, engine::Color color);
};

}  // namespace toyfront
