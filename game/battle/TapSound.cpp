#include "game/battle/TapSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/battle/AudioManager.h"

namespace toyfront {

void TapSound::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("TapSound on '", name(), "': no button on the object");
        return;
    }
    _button = button;
    _click = button->onClick += [this] {
        AudioManager* sound = AudioManager::instance;
        if (!sound) return;
        if (start)
            sound->PlayStartSound();
        else
            sound->PlayTapSound();
    };
}

void TapSound::OnDestroy() {
    // The button may outlive this component; its handler must not call into a destroyed one.
    if (engine::Button* button = _button.get()) button->onClick -= _click;
}

}  // namespace toyfront
