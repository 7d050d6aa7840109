#pragma once
// The interface's pictures: every SVG file in the art folder (content/art) rasterised by librsvg
// into one sprite atlas when the game starts, each registered as the sprite resource
// "Art/<file name without .svg>" (coin, stamina, lock, pause, play, sound_on, sound_off, settings,
// star, star_empty, heart, home, close, check, plus, back, next, retry, trophy, rank, info, clock,
// gift, target, soldier, language; panel, panel_paper, panel_dark, frame, frame_selected,
// button_green/orange/red/grey/blue, badge, ribbon, card, bar_back, bar_fill).
//
// The folder's art.json gives the pixels per SVG unit ("scale") and the 9-slice borders of the
// stretchable pictures ("slices": name -> one border for all sides, or [left, bottom, right, top]),
// both in SVG units. A broken file costs only its own picture: it is named in the log and in
// errors(), and everything else still loads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace toyfront {

class InterfaceArt {
public:
    static constexpr const char* kPrefix = "Art/";

    struct Result {
        std::vector<std::string> loaded;  // picture names, sorted
        std::vector<std::string> errors;  // one line per file or manifest problem
        std::shared_ptr<engine::Sprite> Get(const std::string& name) const;
        std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    };

    // Rasterises and packs every *.svg of dir; does not touch the resource registry.
    static Result Build(const std::string& dir);
    // Build(dir) and register every sprite in the current runtime under "Art/<name>". Returns
    // the result so callers can report errors. Cheap to call again: a runtime that already has
    // the atlas keeps it.
    static const Result& Register(const std::string& dir);

    // The sprite "Art/<name>" of the current runtime, or null when the art is not loaded (tests
    // without content) so callers can fall back to shapes drawn in code.
    static engine::Sprite* Find(const std::string& name);
};

}  // namespace toyfront
