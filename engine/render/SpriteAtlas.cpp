/*
 * Collects named pictures, lays them out on shelves in one texture and hands out a sprite for
 * each. Add only stores pixels; Build computes the whole layout first and creates the texture once
 * everything is known to fit. The texture pointer doubles as the "built" flag: once it is set, Add
 * refuses and Build returns at once. Get finds nothing before that.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool SpriteAtlas::Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba,
                      const Vector4& border) {
    // The cast comes before the multiplication so the byte count is computed in size_t, not int.
    if (_texture || name.empty() || width < 1 || height < 1 || width > Texture::kMaxSize ||
        height > Texture::kMaxSize || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    for (const Entry& e : _entries)
        if (e.name == name) return false;
    _entries.push_back(Entry{name, width, height, std::move(rgba), border});
    return true;
}

bool SpriteAtlas::Build(int maxWidth) {
    if (_texture) return true;
    maxWidth = std::clamp(maxWidth, 1, Texture::kMaxSize);
    std::vector<std::size_t> order(_entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tallest first keeps shelves tight; ties by name so the layout never depends on file order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (_entries[a].height != _entries[b].height) return _entries[a].height > _entries[b].height;
        return _entries[a].name < _entries[b].name;
    });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(_entries.size());
    int x = 0, y = 0, shelf = 0, usedWidth = 1;
    // Example with maxWidth 64: pictures of 30 x 20 and 30 x 10 occupy 34 x 24 and 34 x 14 with
    // padding. The second would end at 68, so it opens a shelf at y = 24; the used height is 38
    // and the texture becomes 64 high.
    for (std::size_t i : order) {
        const int w = _entries[i].width + 2 * kPadding, h = _entries[i].height + 2 * kPadding;
        // Past this check a picture fits on an empty shelf, so one wrap below is enough. Failing
        // here or at the size check leaves the entries untouched, and Build can be called again
        // with another width.
        if (w > maxWidth) {
            Log::Error("sprite atlas: '", _entries[i].name, "' is ", _entries[i].width,
                       " pixels wide, wider than the atlas (", maxWidth, ")");
            return false;
        }
        if (x + w > maxWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places[i] = {x, y};
        x += w;
        shelf = std::max(shelf, h);
        usedWidth = std::max(usedWidth, x);
    }
    const int usedHeight = y + shelf;
    int texHeight = 1;
    while (texHeight < usedHeight) texHeight *= 2;
    int texWidth = 1;
    while (texWidth < usedWidth) texWidth *= 2;
    if (texHeight > Texture::kMaxSize || texWidth > Texture::kMaxSize) {
        Log::Error("sprite atlas: ", _entries.size(), " pictures need ", usedWidth, " x ", usedHeight,
                   " pixels, more than one texture holds");
        return false;
    }
    auto tex = std::make_shared<Texture>(texWidth, texHeight);
    tex->setName("SpriteAtlas");
    tex->setFilter(TextureFilter::Linear);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        const int px = places[i].x + kPadding, py = places[i].y + kPadding;
        tex->SetPixels(px, py, e.width, e.height, e.rgba.data());
        // Edge pixels repeated into the padding.
        auto at = [&](int sx, int sy) {
            // Clamping maps a padding position to the nearest edge pixel, and a corner of the
            // padding to the corner pixel.
            sx = std::clamp(sx, 0, e.width - 1);
            sy = std::clamp(sy, 0, e.height - 1);
            const std::uint8_t* p = &e.rgba[(static_cast<std::size_t>(sy) * e.width + sx) * 4];
            return Color32(p[0], p[1], p[2], p[3]);
        };
        for (int yy = -kPadding; yy < e.height + kPadding; ++yy)
            for (int xx = -kPadding; xx < e.width + kPadding; ++xx)
                if (xx < 0 || yy < 0 || xx >= e.width || yy >= e.height)
                    tex->SetPixel(px + xx, py + yy, at(xx, yy));
        auto sprite =
            std::make_shared<Sprite>(tex,
                                     Rect(static_cast<float>(px), static_cast<float>(py),
                                          static_cast<float>(e.width), static_cast<float>(e.height)),
                                     e.border);
        sprite->setName(e.name);
        _sprites[e.name] = std::move(sprite);
    }
    // Set last, since this closes the atlas to Add. The sprites share ownership of the texture and
    // keep it alive without the atlas.
    _texture = std::move(tex);
    _entries.clear();
    _entries.shrink_to_fit();
    return true;
}

std::shared_ptr<Sprite> SpriteAtlas::Get(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

}  // namespace engine
