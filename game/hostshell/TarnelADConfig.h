#pragma once
// Close-button and click settings of a native advert (part of TarnelNaviteAdData).
namespace toyfront {

struct TarnelADConfig {
    bool closeBgBtn = false;  // a tap on the close background counts as an advert click
    bool isTest = false;      // make the close area visible
    bool isTextBtn = false;   // a tap on the text group counts as an advert click
    int closeBtnWidth = 0;    // pixels
    int closeBtnHeight = 0;
    int closePosX = 0;  // pixels; y grows downward
    int closePosY = 0;

    bool operator==(const TarnelADConfig&) const = default;
};

}  // namespace toyfront
