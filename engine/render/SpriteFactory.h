#pragma once
// Sprites drawn in code, so the interface needs no picture files: anti-aliased white shapes that a
// quad's colour tints. Rounded rectangles and circles come 9-sliced (corners keep their size).
// Results are cached by their parameters for the process, so asking twice gives the same sprite.
#include <memory>

#include "engine/render/Sprite.h"

namespace engine {

enum class IconKind {
    Close,  // X
    Check,  // tick
    Plus,
    Minus,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Play,   // triangle pointing right
    Pause,  // two bars
    Star,   // five points
    Heart,
    Coin,      // ring with a dot
    Gear,      // settings cog
    Home,      // house
    SoundOn,   // speaker with waves
    SoundOff,  // speaker with a cross
    Lock,
    Restart,  // circular arrow
};

class SpriteFactory {
public:
    // White rounded rectangle, radius in pixels, 9-sliced at the radius. outline > 0 makes a ring
    // of that many pixels instead of a filled shape.
    static std::shared_ptr<Sprite> RoundedRect(int radius, float outline = 0);
    // White disc (or ring with outline > 0) diameter pixels wide, 9-sliced at the radius so it can
    // also stretch into a pill.
    static std::shared_ptr<Sprite> Circle(int diameter, float outline = 0);
    // A white icon on a transparent size x size square (size clamped to [8, 512]).
    static std::shared_ptr<Sprite> Icon(IconKind kind, int size = 64);
    // A 1 x 1 white sprite: flat colour panels.
    static std::shared_ptr<Sprite> White();
};

}  // namespace engine
