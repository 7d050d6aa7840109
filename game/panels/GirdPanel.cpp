/*
 * Runs the draw from the stored settings to the screen. The settings hold one flag per box and
 * decide what is open; Reload copies them into the covers, the pictures and dwIds, and openedCount
 * is derived from dwIds, so it can be relied on only after a Reload. Free and video draws both end
 * in OpenRandomBox, which picks an id from dwIds and hands it to OnDraw to pay, store and uncover.
 * ShowButtons has to follow a draw, because the opened count decides which of the two buttons is
 * active.
 */
#include "game/panels/GirdPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteFactory.h"
#include "engine/store/Settings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/GirdImg.h"
#include "game/panels/GirdItem.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"
#include "game/panels/RewardNotice.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Log;
using engine::Settings;

namespace {

// Box 4 gets the key "GirdBox4". The progress of existing players hangs on this form; with another
// one every box would read as closed again.
std::string BoxKey(int id) {
    return std::string(GirdPanel::kBoxKey) + std::to_string(id);
}

void AllOpenedAlert() {
    AdShow::AdAlert("恭喜已领取完全部九宫格奖励!",
                    "Congratulations on receiving all the Nine Palaces rewards!");
}

}  // namespace

GirdPanel::Prize GirdPanel::PrizeOf(int id) {
    // The index is the box id, so moving an entry changes the prize of a box that players may
    // already have opened. The first number is the type, the second the amount.
    static constexpr Prize kPrizes[kBoxes] = {{1, 100}, {2, 1},   {1, 200}, {2, 2},   {1, 300},
                                              {2, 3},   {1, 400}, {2, 4},   {1, 2000}};
    // An id outside 0 to 8 gives type 0 and amount 0.
    if (id < 0 || id >= kBoxes) return {};
    return kPrizes[id];
}

bool GirdPanel::IsOpened(int id) {
    // A key that was never written reads as 0, so a new installation starts with all boxes closed.
    return Settings::GetInt(BoxKey(id), 0) == 1;
}

void GirdPanel::Reload() {
    // Reload runs before every draw, so the list must start empty; otherwise ids would pile up and
    // openedCount would come out too low. On a new installation it ends with nine ids, an
    // openedCount of 0.
    dwIds.clear();
    for (int id = 0; id < kBoxes; ++id)
        if (!IsOpened(id)) dwIds.push_back(id);
    for (auto& ref : Items)
        if (GirdItem* item = ref.get()) item->UpdateState(IsOpened(item->id) ? 1 : 0);
    for (auto& ref : imgs) {
        GirdImg* img = ref.get();
        if (!img) continue;
        img->type = PrizeOf(img->id).type;
        img->state = IsOpened(img->id) ? 1 : 0;
        if (engine::Image* picture = img->reward.get()) {
            // Stamina takes sprite 1, anything else sprite 0. If the sprite list is too short, the
            // picture keeps the sprite it has.
            const std::size_t which = img->type == 2 ? 1 : 0;
            if (which < sprites.size()) picture->setSprite(sprites[which]);
            picture->setColor(img->type == 2 ? RewardArt::kHeart : RewardArt::kCoin);
            // A closed box keeps its prize at scale zero, ready for ShowImg to grow it; a box
            // opened earlier shows its prize at full size at once.
            picture->transform()->setLocalScale(engine::Vector3::zero());
            if (img->state == 1) picture->transform()->setLocalScale(engine::Vector3::one());
        }
    }
}

void GirdPanel::Init() {
    // Must come before ShowButtons: with dwIds still empty openedCount would be 9, and a new
    // player would get the video button instead of the free one.
    Reload();
    engine::Ref<GirdPanel> self(this);
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<GirdPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = openBtn.get())
        b->onClick += [self] {
            if (GirdPanel* p = self.get()) p->AdDrawBox();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = freeBtn.get())
        b->onClick += [self] {
            if (GirdPanel* p = self.get()) p->DrawBox();
            PanelSound::Play(PanelSound::kButton);
        };
    ShowButtons();
}

void GirdPanel::ShowButtons() {
    // With a limit of 2 and seven ids left, openedCount is 9 - 7 = 2, and 2 < 2 is false, so the
    // video button takes over.
    const bool free = openedCount() < drawLimitCount;
    if (engine::Button* b = openBtn.get()) b->gameObject()->SetActive(!free);
    if (engine::Button* b = freeBtn.get()) b->gameObject()->SetActive(free);
}

void GirdPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

bool GirdPanel::OpenRandomBox() {
    // DrawBox has just reloaded, but AdDrawBox comes here without doing so, and the pick must come
    // from the current list.
    Reload();
    if (dwIds.empty()) {
        AllOpenedAlert();
        return false;
    }
    // Picks a position in the list, not an id: with dwIds {1, 4, 7} position 2 means box 7. Range
    // has to leave out its upper bound, or the index would run past the end.
    const int pick =
        dwIds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(dwIds.size())))];
    OnDraw(pick);
    return true;
}

void GirdPanel::DrawBox() {
    Reload();
    if (dwIds.empty()) {
        AllOpenedAlert();
        return;
    }
    // Tested again although the button is hidden once the allowance is used up; a click that still
    // gets here opens nothing and only brings the buttons up to date.
    if (openedCount() < drawLimitCount) {
        // Counts the free draws only. The allowance is judged by openedCount, not by this number.
        ++drawCount;
        OpenRandomBox();
    }
    ShowButtons();
}

void GirdPanel::AdDrawBox() {
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true, VideoCallback([](bool watched) {
                                 if (!watched) {
                                     AdShow::AdAlert("进行抽奖失败!", "Failed to draw lottery!");
                                     return;
                                 }
                                 // The box is owed even if the grid was closed meanwhile.
                                 if (GirdPanel* p = UIManager::Instance().ShowPanel<GirdPanel>()) {
                                     // This order matters: OpenRandomBox reloads dwIds and takes
                                     // the drawn box out, and ShowButtons then reads the new
                                     // count.
                                     p->OpenRandomBox();
                                     p->ShowButtons();
                                 }
                             }));
}

// The id must belong to a closed box. Nothing here tests that, and a second call for the same box
// would pay its prize again; OpenRandomBox meets the rule by picking from a list it has just
// reloaded.
void GirdPanel::OnDraw(int id) {
    const Prize prize = PrizeOf(id);
    BrawnManager& store = BrawnManager::Instance();
    if (prize.type == RewardNotice::kBrawns) {
        Log::Info("奖励", prize.amount, "体力");
        store.AddBrawns(prize.amount);
    } else {
        Log::Info("奖励", prize.amount, "金币");
        store.AddCoins(prize.amount);
    }
    Settings::SetInt(BoxKey(id), 1);
    Settings::Save();
    // Keeps openedCount right without another Reload: remove moves the ids to keep to the front
    // and erase cuts off the rest, so {1, 4, 7} without 4 becomes {1, 7}.
    dwIds.erase(std::remove(dwIds.begin(), dwIds.end(), id), dwIds.end());
    for (auto& ref : Items)
        if (GirdItem* item = ref.get(); item && item->id == id) item->UpdateState(1);
    ShowImg(id);
    RewardNotice::Show(prize.type, prize.amount, [] { RewardNotice::RefreshHome(); });
}

void GirdPanel::ShowImg(int id) {
    for (auto& ref : imgs) {
        GirdImg* img = ref.get();
        if (!img || img->id != id) continue;
        img->state = 1;
        if (engine::Image* picture = img->reward.get()) {
            picture->transform()->setLocalScale(engine::Vector3::zero());
            // Ends at scale 1, the size Reload gives an opened box, so both agree once the picture
            // has grown.
            engine::DOScale(picture->transform(), 1.f, 1.f).SetUpdate(true);
        }
    }
}

void GirdPanel::BuildTemplate(engine::GameObject& root) {
    using engine::Color;
    using engine::Vector2;
    auto* panel = root.AddComponent<GirdPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* box =
        PanelTemplates::AddBox(form, "Window", Vector2(0, 0), Vector2(1040, 620), RewardArt::kWindow, 24)
            ->transform();
    RewardArt::AddTitle(box, Vector2(250, 230), "九宫格", "Nine boxes");
    panel->closeBtn = RewardArt::AddCloseButton(box, Vector2(488, 278));
    // Reload relies on this order: coin at 0, heart at 1.
    panel->sprites = {engine::SpriteFactory::Icon(engine::IconKind::Coin, 96),
                      engine::SpriteFactory::Icon(engine::IconKind::Heart, 96)};

    engine::Image* grid =
        PanelTemplates::AddBox(box, "Grid", Vector2(-230, -10), Vector2(540, 540), Color(0, 0, 0, 0.25f), 22);
    grid->setRaycastTarget(false);
    for (int id = 0; id < kBoxes; ++id) {
        // The remainder gives the column and the quotient the row. Box 0 lies at (-170, 170); box
        // 5 is in column 2, row 1, at (170, 0). Steps of 170 leave a gap of 14 between cells 156
        // wide.
        const Vector2 at(-170.f + 170.f * (id % 3), 170.f - 170.f * (id / 3));
        engine::Image* cell = PanelTemplates::AddBox(grid->transform(), "Cell" + std::to_string(id), at,
                                                     Vector2(156, 156), RewardArt::kCard, 18);
        cell->setRaycastTarget(false);
        // The prize under the cover, with its amount.
        auto* picture = PanelTemplates::AddChild(cell->transform(), "Prize", Vector2(0, 14), Vector2(84, 84))
                            ->AddComponent<engine::Image>();
        picture->setRaycastTarget(false);
        const Prize prize = PrizeOf(id);
        const std::string n = std::to_string(prize.amount);
        // The label is a child of the picture, so it shrinks and grows with it, and its number
        // comes from PrizeOf, so it follows the prize table.
        PanelTemplates::AddLabel(picture->transform(), "Amount", Vector2(0, -58), Vector2(140, 46), n, n, 28,
                                 RewardArt::kInk);
        auto* img = cell->gameObject()->AddComponent<GirdImg>();
        img->id = id;
        img->reward = picture;
        panel->imgs.push_back(img);

        // The cover: a gift box.
        engine::Image* cover = PanelTemplates::AddBox(cell->transform(), "Box", Vector2(0, 0),
                                                      Vector2(156, 156), RewardArt::kOrange, 18);
        cover->setRaycastTarget(false);
        PanelTemplates::AddBox(cover->transform(), "Ribbon", Vector2(0, 0), Vector2(26, 156), RewardArt::kRed,
                               4)
            ->setRaycastTarget(false);
        PanelTemplates::AddBox(cover->transform(), "Band", Vector2(0, 0), Vector2(156, 26), RewardArt::kRed,
                               4)
            ->setRaycastTarget(false);
        PanelTemplates::AddLabel(cover->transform(), "Mark", Vector2(0, 0), Vector2(60, 60), "?", "?", 48);
        // The item sits on the cell and not on the cover, because the cover is what it switches
        // off.
        auto* item = cell->gameObject()->AddComponent<GirdItem>();
        item->id = id;
        item->box = cover->gameObject();
        panel->Items.push_back(item);
    }

    PanelTemplates::AddLabel(box, "Hint", Vector2(250, 120), Vector2(440, 90), "前两个免费，之后观看视频开启",
                             "The first two boxes are free, then a video opens each", 24,
                             Color(0.85f, 0.88f, 0.95f, 1))
        ->setHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    panel->freeBtn = RewardArt::AddActionButton(box, "FreeBtn", Vector2(250, -40), Vector2(300, 84),
                                                "免费开启", "Open free", false, RewardArt::kOrange);
    panel->openBtn = RewardArt::AddActionButton(box, "OpenBtn", Vector2(250, -40), Vector2(300, 84),
                                                "视频开启", "Open by video", true);
    // Both buttons have the same place and size, so only one may be active. The free one is the
    // starting choice until Init calls ShowButtons.
    panel->openBtn->gameObject()->SetActive(false);
}

}  // namespace toyfront
