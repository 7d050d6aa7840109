/*
 * Turns a folder of SVG files into one sprite atlas and publishes its sprites as resources. Build
 * reads the manifest, renders each picture at the manifest's scale, packs the results and collects
 * problems as text instead of stopping at the first. Register runs Build only when the current
 * runtime lacks the last result's sprites, logs the errors and registers each sprite under the
 * prefix that Find uses. The last result lives in a static and shares ownership of the sprites.
 */
#include "game/scenes/InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SvgImage.h"

namespace toyfront {

namespace fs = std::filesystem;

namespace {

constexpr float kDefaultScale = 2.0f;
constexpr float kMaxScale = 8.0f;

struct Manifest {
    float scale = kDefaultScale;
    std::map<std::string, engine::Vector4> slices;  // SVG units
};

// Reads art.json; a missing file means defaults, a broken one adds an error and keeps defaults
// for whatever could not be read.
Manifest ReadManifest(const fs::path& file, std::vector<std::string>& errors) {
    Manifest m;
    std::error_code ec;
    if (!fs::exists(file, ec)) return m;
    std::ifstream in(file);
    // With exceptions turned off, broken or empty input gives a discarded value, which the check
    // below reports.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    const std::string where = file.string();
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(where + ": not a JSON object");
        return m;
    }
    if (j.contains("scale")) {
        const auto& s = j["scale"];
        // The upper limit bounds the size of the rendered pictures. A rejected scale leaves the
        // default of 2 in place, and the slices are still read.
        if (s.is_number() && s.get<double>() > 0 && s.get<double>() <= kMaxScale)
            m.scale = s.get<float>();
        else
            errors.push_back(where + ": $.scale must be a number above 0 and at most 8");
    }
    if (j.contains("slices")) {
        if (!j["slices"].is_object()) {
            errors.push_back(where + ": $.slices must be an object");
            return m;
        }
        for (const auto& [name, v] : j["slices"].items()) {
            const std::string path = where + ": $.slices." + name;
            // Tests the type before reading the number, because get on a string or object would
            // throw.
            auto ok = [](const nlohmann::json& x) { return x.is_number() && x.get<double>() >= 0; };
            if (ok(v)) {
                // A single number means the same border on all four sides: 12 becomes (12, 12, 12,
                // 12).
                const float b = v.get<float>();
                m.slices[name] = engine::Vector4(b, b, b, b);
            } else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), ok)) {
                m.slices[name] = engine::Vector4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                                 v[3].get<float>());
            } else {
                errors.push_back(path + " must be a number or [left, bottom, right, top], none negative");
            }
        }
    }
    return m;
}

}  // namespace

std::shared_ptr<engine::Sprite> InterfaceArt::Result::Get(const std::string& name) const {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
}

InterfaceArt::Result InterfaceArt::Build(const std::string& dirName) {
    Result result;
    const fs::path dir(dirName);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        result.errors.push_back(dirName + ": no art folder");
        return result;
    }
    const Manifest manifest = ReadManifest(dir / "art.json", result.errors);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the packing order, the error order and
    // loaded.front() the same from run to run.
    std::sort(files.begin(), files.end());

    engine::SpriteAtlas atlas;
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        engine::SvgImage svg;
        std::string error;
        if (!svg.Load(file.string(), error)) {
            result.errors.push_back(error);
            continue;
        }
        // Rounds to whole pixels and keeps at least one, so a tiny picture never asks for an empty
        // bitmap: 24.3 units at scale 2 give 49 pixels.
        const int w = std::max(1, static_cast<int>(std::lround(svg.width() * manifest.scale)));
        const int h = std::max(1, static_cast<int>(std::lround(svg.height() * manifest.scale)));
        std::vector<std::uint8_t> rgba;
        if (!svg.Render(w, h, rgba, error)) {
            result.errors.push_back(error);
            continue;
        }
        engine::Vector4 border(0, 0, 0, 0);
        // Borders are given in SVG units, so they need the same scale as the picture: 12 units at
        // scale 2 become 24 pixels.
        if (auto it = manifest.slices.find(name); it != manifest.slices.end())
            border = it->second * manifest.scale;
        if (!atlas.Add(name, w, h, std::move(rgba), border)) {
            result.errors.push_back(file.string() + ": could not be added to the atlas");
            continue;
        }
        result.loaded.push_back(name);
    }
    // Catches misspelt slice names. The file list is searched as well as the loaded names, so a
    // picture that failed to render is not reported a second time here.
    for (const auto& [name, border] : manifest.slices)
        if (std::find(result.loaded.begin(), result.loaded.end(), name) == result.loaded.end() &&
            std::none_of(files.begin(), files.end(), [&](const fs::path& f) { return f.stem() == name; }))
            result.errors.push_back((dir / "art.json").string() + ": $.slices." + name +
                                    " names no SVG file");
    // Without an atlas there are no sprites to hand out, so the loaded names are cleared too;
    // Register then sees an empty list and tries again on its next call.
    if (!atlas.Build()) {
        result.errors.push_back(dirName + ": the pictures do not fit into one atlas texture");
        result.loaded.clear();
        return result;
    }
    result.sprites = atlas.sprites();
    return result;
}

namespace {
// The result of the last Register, kept so a second call in the same runtime is free.
InterfaceArt::Result& LastResult() {
    static InterfaceArt::Result r;
    return r;
}
}  // namespace

const InterfaceArt::Result& InterfaceArt::Register(const std::string& dir) {
    Result& r = LastResult();
    // A new runtime starts with its own registry while the static result survives, so the test
    // compares pointers: the first loaded picture must be registered here and be the very sprite
    // held in r. One picture stands for all, since they are registered together.
    const bool alreadyHere =
        !r.loaded.empty() &&
        engine::Resources::Find<engine::Sprite>(kPrefix + r.loaded.front()) == r.Get(r.loaded.front()).get();
    if (!alreadyHere) {
        r = Build(dir);
        for (const std::string& e : r.errors) engine::Log::Error("interface art: ", e);
        for (const auto& [name, sprite] : r.sprites) engine::Resources::Register(kPrefix + name, sprite);
        // The sprites share one atlas texture, so the first one's texture gives the size for the
        // log.
        engine::Log::Debug("interface art: ", r.sprites.size(), " pictures in one ",
                          r.sprites.empty() ? 0 : r.sprites.begin()->second->texture()->width(), " x ",
                          r.sprites.empty() ? 0 : r.sprites.begin()->second->texture()->height(), " atlas");
    }
    return r;
}

engine::Sprite* InterfaceArt::Find(const std::string& name) {
    return engine::Resources::Find<engine::Sprite>(kPrefix + name);
}

}  // namespace toyfront
