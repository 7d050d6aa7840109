#pragma once
// The nine-box draw: nine closed boxes, each hiding a fixed prize. A draw opens one box picked at
// random (the engine's seeded stream) among those still closed and pays its prize; opened boxes
// stay open for good. The first two boxes of the installation are free, every further one costs
// a rewarded video; when all nine are open the grid is exhausted.
//
// The free allowance counts the boxes opened in total, not the draws of one opening of the panel,
// so closing and reopening the panel never gives a third free box.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
}  // namespace engine

namespace toyfront {

class GirdImg;
class GirdItem;

class GirdPanel final : public BasePanel {
public:
    static constexpr int kBoxes = 9;
    static constexpr const char* kVideoTag = "GirdDraw";
    static constexpr const char* kBoxKey = "GirdBox";

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> openBtn;  // draw for a video
    engine::Ref<engine::Button> freeBtn;
    std::vector<engine::Ref<GirdItem>> Items;
    std::vector<engine::Ref<GirdImg>> imgs;
    // 0 the coin picture, 1 the stamina picture.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // Ids of the boxes still closed.
    std::vector<int> dwIds;
    int drawCount = 0;
    int drawLimitCount = 2;

    void Init() override;
    // The entrance animation, then the host's in-game advert.
    void ShowPanel() override;

    // A free draw (while the free allowance lasts).
    void DrawBox();
    // A draw for a rewarded video.
    void AdDrawBox();
    // Opens box id: pays, stores, uncovers it and shows the notice.
    void OnDraw(int id);

    struct Prize {
        int type = 0;  // RewardNotice::kCoins or kBrawns
        int amount = 0;
    };
    // Even boxes coins (100, 200, 300, 400, 2000 for box 8), odd boxes stamina (1 to 4).
    static Prize PrizeOf(int id);
    static bool IsOpened(int id);
    int openedCount() const { return kBoxes - static_cast<int>(dwIds.size()); }

    // The template "UI/GirdPanel".
    static void BuildTemplate(engine::GameObject& root);

private:
    // Reads the boxes from the store into the covers, pictures and dwIds.
    void Reload();
    void ShowButtons();
    void ShowImg(int id);
    // Opens one closed box at random; false when none is left (after the alert).
    bool OpenRandomBox();
};

}  // namespace toyfront
