#pragma once
// The skin shop: skins bought with panel coins and worn one at a time; skin 0 is owned and worn
// from the start. The worn skin trims the player's army in battle (SkinLook). A skin is bought
// once (a second buy of an owned skin charges nothing) and only an owned skin can be worn.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class SkinItem;

class SkinShopPanel final : public BasePanel {
public:
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Button> GetCoinsBtn;
    // The card at index i has id i.
    std::vector<engine::Ref<SkinItem>> skinItems;
    std::string SaveSkinName = "OrrimexItemSkin";
    std::string SaveCurrentSkinName = "CurrentOrrimexSkinNum";

    void Init() override;
    // The entrance animation, then the host's common advert.
    void ShowPanel() override;
    // The exit animation, then the host's home advert.
    void HidePanel(std::function<void()> cellBack) override;

    void Buy(int id);
    void Use(int id);
    void ChangeCoins();
    // Every card takes its stored state.
    void RefItem();
    int StoredState(int id) const;

    // The template "UI/SkinShopPanel".
    static void BuildTemplate(engine::GameObject& root);

private:
    void StoreState(int id, int state);
};

}  // namespace toyfront
