#pragma once
// The menu side's pictures, painted in code at start so that they need no files: three loading
// backgrounds (a toy battlefield at noon, at dusk and in snow, each with a tank on a hill) and the
// starter pack's gift box. Each is made once per runtime and shared; sprites are resources under
// the paths below, so templates and tests find them by name.
#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

namespace toyfront {

class MenuArt {
public:
    static constexpr const char* kLoadingPaths[] = {"UI/Art/LoadingNoon", "UI/Art/LoadingDusk",
                                                    "UI/Art/LoadingSnow"};
    static constexpr const char* kPackPath = "UI/Art/Pack";

    // The three loading backgrounds, in the order of kLoadingPaths.
    static std::vector<std::shared_ptr<engine::Sprite>> LoadingBackgrounds();
    // The starter pack's picture.
    static std::shared_ptr<engine::Sprite> Pack();
};

}  // namespace toyfront
