#pragma once
// The small pop-up that opens the next locked campaign level for a rewarded video.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class UnlockPanel final : public BasePanel {
public:
    static constexpr const char* kVideoTag = "unLock";

    engine::Ref<engine::Button> unLockBtn, closeBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void RequestVideo();

    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
