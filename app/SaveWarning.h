#pragma once
// "Progress is not being saved" at the bottom of the window, over every scene, for as long as
// the profile takes no saves: opened read-only (another game has it, or the disk takes no
// writes) or after a save that failed. It also lets a second game on the same profile take it
// over once the first one closes: the store reads the file anew as its owner, the loaded
// profile follows it (so the second game never writes its stale view over the first one's
// progress), and the line goes away.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace toyfront {

class SaveWarning : public engine::Behaviour {
public:
    // A surviving canvas with the line; call once the profile exists.
    static SaveWarning* Create();

    void Update() override;

    bool shown() const;
    const std::string& line() const;

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace toyfront
