#pragma once
// The rain of the lucky-bag-rain panel: from the first frame its object is active, a button of
// the template "UI/Btn/FDBtn" is dropped every createSpeed seconds from the next spawn point,
// falling DidLine units straight down (or down and to the left) in minDownSpeed to maxDownSpeed
// seconds, while a countdown of `time` seconds runs; at 0 the panel closes. Everything runs on
// the unscaled clock, as the game is frozen. A tap on a button counts one for the open panel and
// removes the button; a button that ends its fall goes without counting.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace toyfront {

class RainAnime final : public engine::Behaviour {
public:
    static constexpr const char* kButtonPath = "UI/Btn/FDBtn";

    std::vector<engine::Ref<engine::Transform>> downPostions;
    std::vector<engine::Ref<engine::Transform>> italicPostions;
    engine::Ref<engine::Text> timeText;
    float minDownSpeed = 1.f;  // seconds of the quickest fall
    float maxDownSpeed = 4.f;
    float createSpeed = 0.4f;  // seconds between two buttons
    int time = 20;             // seconds left
    int index = 0;
    engine::Vector3 DownLine;
    float DidLine = 1400.f;  // fall distance, reference canvas units
    bool DownType = false;   // true: diagonal rain from italicPostions
    std::vector<engine::Ref<engine::GameObject>> buttons;

    void Start() override;
    engine::GameObject* InitBtn();
    void DieBtn(engine::GameObject* obj);
    void ClearBtn();

    // The template of a rain button: a red envelope that is a button.
    static void BuildButton(engine::GameObject& root);
    // The red envelope picture alone.
    static void BuildEnvelope(engine::GameObject& root);

private:
    engine::Coroutine ButtonLoop();
    engine::Coroutine TimeDown();
};

}  // namespace toyfront
