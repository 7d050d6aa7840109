#pragma once
// The campaign levels as buttons spread over pages. Levels 1 to BrawnManager::Levels() are open,
// the rest locked (a locked level is opened, one at a time, by a rewarded video in UnlockPanel).
// Pressing an open level spends one stamina point and starts it through "LoadScene".
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class LevelPanel final : public BasePanel {
public:
    static constexpr int kLevelCount = 30;
    static constexpr int kLevelsPerPage = 10;

    // Index i is level i + 1; each carries a Button and, as child 1, its lock icon.
    std::vector<engine::Ref<engine::GameObject>> levelButtons;
    std::vector<engine::Ref<engine::GameObject>> pages;
    engine::Ref<engine::Button> closeBtn, prevBtn, nextBtn;
    // The control that opens UnlockPanel.
    engine::Ref<engine::Button> unlockBtn;
    int pageIndex = 0;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // levelID counts from 1.
    void GetClickLevelID(int levelID);
    void UnLocked();
    void SetUnLockingStatus();
    void LockLevels();
    void PagePrev();
    void PageNext();

    static void BuildTemplate(engine::GameObject& root);

private:
    void ShowPage();
};

}  // namespace toyfront
