/*
 * Builds a window of numbered level buttons spread over pages, wires them, and starts the level
 * that is pressed. BuildTemplate fills levelButtons in level order; Init and SetUnLockingStatus
 * rely on that order, while SetLock relies on the order of each button's children. A press goes
 * through GetClickLevelID, which pays first and then leaves the choice in BrawnManager for the
 * loading scene to read. The arrows move pageIndex and let ShowPage switch which page object is
 * active.
 */
#include "game/panels/LevelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/LoadScene.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"
#include "game/panels/UnlockPanel.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;
using L = MenuLayout;

namespace {

engine::Button* ButtonOf(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.get();
    return g ? g->GetComponent<engine::Button>() : nullptr;
}

void SetLock(const engine::Ref<engine::GameObject>& go, bool locked) {
    engine::GameObject* g = go.get();
    if (!g) return;
    if (engine::Button* b = g->GetComponent<engine::Button>()) b->setInteractable(!locked);
    // The lock icon is found by position, as child 1; a button with fewer than two children just
    // has its pressing switched.
    if (g->transform()->childCount() > 1) g->transform()->GetChild(1)->gameObject()->SetActive(locked);
}

}  // namespace

void LevelPanel::Init() {
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] { UIManager::Instance().HidePanel<LevelPanel>(); };
    // The handlers hold a Ref instead of this and check it on each press, so a press does nothing
    // once the Ref gives no panel.
    engine::Ref<LevelPanel> self(this);
    if (engine::Button* b = prevBtn.get())
        b->onClick += [self] {
            if (LevelPanel* p = self.get()) p->PagePrev();
        };
    if (engine::Button* b = nextBtn.get())
        b->onClick += [self] {
            if (LevelPanel* p = self.get()) p->PageNext();
        };
    if (engine::Button* b = unlockBtn.get())
        b->onClick += [self] {
            if (LevelPanel* p = self.get()) p->UnLocked();
        };
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        engine::Button* b = ButtonOf(levelButtons[i]);
        if (!b) continue;
        // Copied into the handler by value: index 0 becomes level 1.
        const int level = static_cast<int>(i) + 1;
        b->onClick += [self, level] {
            if (LevelPanel* p = self.get()) p->GetClickLevelID(level);
        };
    }
    // The order matters: SetUnLockingStatus only opens buttons, so locking afterwards would close
    // the open levels again.
    LockLevels();
    SetUnLockingStatus();
    pageIndex = 0;
}

void LevelPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdLevelChoose();
}

void LevelPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void LevelPanel::LockLevels() {
    for (const auto& b : levelButtons) SetLock(b, true);
}

// Opens the first Levels() buttons and leaves the others as they are; with Levels() at 12, indexes
// 0 to 11 open. The second bound keeps a count above the number of buttons inside the list.
void LevelPanel::SetUnLockingStatus() {
    const int open = BrawnManager::Instance().Levels();
    for (int i = 0; i < open && i < static_cast<int>(levelButtons.size()); ++i)
        SetLock(levelButtons[static_cast<std::size_t>(i)], false);
}

void LevelPanel::ShowPage() {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (engine::GameObject* page = pages[i].get()) page->SetActive(static_cast<int>(i) == pageIndex);
    AdShow::AdCom();
}

void LevelPanel::PagePrev() {
    if (pages.empty()) return;
    // Wraps round: with three pages, going back from index 0 gives 2.
    pageIndex = pageIndex - 1 < 0 ? static_cast<int>(pages.size()) - 1 : pageIndex - 1;
    ShowPage();
}

void LevelPanel::PageNext() {
    if (pages.empty()) return;
    pageIndex = pageIndex + 1 >= static_cast<int>(pages.size()) ? 0 : pageIndex + 1;
    ShowPage();
}

void LevelPanel::GetClickLevelID(int levelID) {
    BrawnManager& store = BrawnManager::Instance();
    // The point is spent before anything is stored, so a refusal leaves the earlier choice and the
    // scene unchanged.
    if (!store.SpendBrawnToPlay()) return;
    store.tempLevelId = levelID;
    // Mode 1 makes LoadScene::EnterBattle use the level; it chooses the sandbox for other values.
    store.tempModeId = 1;
    engine::SceneManager::LoadScene(LoadScene::kName);
    PanelSound::Play(PanelSound::kButton);
}

void LevelPanel::UnLocked() {
    UIManager::Instance().ShowPanel<UnlockPanel>();
    PanelSound::Play(PanelSound::kButton);
}

void LevelPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<LevelPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(1100, 620), "选择关卡", "Choose a level");
    panel->closeBtn = L::AddCloseButton(window);

    // Rounds up so a part-filled last page still counts: (30 + 9) / 10 is 3, and 31 levels would
    // give 4.
    const int pageCount = (kLevelCount + kLevelsPerPage - 1) / kLevelsPerPage;
    for (int p = 0; p < pageCount; ++p) {
        engine::GameObject* page =
            PanelTemplates::AddChild(window, "Page" + std::to_string(p), Vector2(0, -10), Vector2(900, 420));
        // Matches the pageIndex of 0 that Init sets without calling ShowPage.
        page->SetActive(p == 0);
        panel->pages.push_back(page);
        for (int k = 0; k < kLevelsPerPage; ++k) {
            const int level = p * kLevelsPerPage + k + 1;
            if (level > kLevelCount) break;
            // Two rows of five: k = 7 is column 2 of the lower row, at x = -340 + 340 = 0 and y =
            // -110.
            const Vector2 at(-340.f + 170.f * static_cast<float>(k % 5), k < 5 ? 90.f : -110.f);
            engine::Button* b = PanelTemplates::AddButton(page->transform(), "Level" + std::to_string(level),
                                                          at, Vector2(140, 150), L::kSky);
            engine::ColorBlock colours = b->colors();
            colours.disabledColor = Color(0.55f, 0.55f, 0.55f, 1);
            b->setColors(colours);
            // Child 0 the number, child 1 the lock.
            L::AddValue(b->transform(), "Number", Vector2(0, 10), Vector2(130, 90), 60)
                ->setText(std::to_string(level));
            // Must stay the second child added, since SetLock reaches it by index; anything new on
            // the button goes after it.
            L::AddIcon(b->transform(), engine::IconKind::Lock, Vector2(44, 50), Vector2(40, 40), L::kGold)
                ->gameObject()
                ->setName("Lock");
            for (int s = 0; s < 3; ++s)
                L::AddIcon(b->transform(), engine::IconKind::Star, Vector2(-34.f + 34.f * s, -52),
                           Vector2(26, 26), Color(1, 1, 1, 0.55f));
            panel->levelButtons.push_back(b->gameObject());
        }
    }
    struct Arrow {
        const char* name;
        float x;
        engine::IconKind icon;
        engine::Ref<engine::Button>* slot;
    } arrows[] = {{"PrevBtn", -500, engine::IconKind::ArrowLeft, &panel->prevBtn},
                  {"NextBtn", 500, engine::IconKind::ArrowRight, &panel->nextBtn}};
    for (const Arrow& a : arrows) {
        engine::Button* b =
            PanelTemplates::AddButton(window, a.name, Vector2(a.x, -10), Vector2(72, 120), L::kPanelBlue);
        L::AddIcon(b->transform(), a.icon, Vector2(0, 0), Vector2(44, 44));
        *a.slot = b;
    }
    engine::Button* unlock = L::AddTextButton(window, "UnlockBtn", Vector2(0, -262), Vector2(320, 64),
                                              L::kOrange, "解锁下一关", "Unlock next level", 26);
    panel->unlockBtn = unlock;
}

}  // namespace toyfront
