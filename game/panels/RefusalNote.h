#pragma once
// The short line that tells why a tap placed nothing ("No room here", "Not enough points", ...),
// shown for a moment where the finger was, so the player sees both where and why.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Text;
}

namespace toyfront {

class RefusalNote : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 1.6f;  // real time: placement runs before the battle

    engine::Ref<engine::Text> text;
    // The line shown last (empty before any), and whether it is still on screen.
    const std::string& line() const { return _line; }
    bool shown() const;

    // Shows line centred at position (canvas units from the parent's centre) for kShowSeconds.
    void Show(const std::string& line, engine::Vector2 position);
    void Update() override;

private:
    std::string _line;
    float _left = 0.f;
};

}  // namespace toyfront
