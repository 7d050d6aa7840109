#pragma once
// The freeze of the game while a lucky-bag challenge is open: the time scale goes to 0 when the
// first challenge opens and comes back, when the last one closes, to what it was before, so a
// challenge over a paused battle leaves it paused and one over the slow motion at a battle's end
// leaves the slow motion. One count per runtime.
namespace toyfront {

class PromotionPause {
public:
    static void Freeze();
    static void Release();
    // Challenges holding the freeze.
    static int depth();
};

}  // namespace toyfront
