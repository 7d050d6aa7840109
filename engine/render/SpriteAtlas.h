#pragma once
// Many small pictures packed into one texture, so a whole interface draws from a single texture
// and the sprite batch never switches between them. Add pictures by name, then Build() once:
// every picture becomes a Sprite over its rectangle of the shared texture.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteAtlas {
public:
    // Pixels between neighbours, filled by repeating each picture's edge so linear filtering at a
    // rectangle's rim never picks up its neighbour.
    static constexpr int kPadding = 2;

    // rgba is width * height * 4 bytes, bottom row first; border (left, bottom, right, top) in
    // pixels makes a 9-sliced sprite. False (and nothing added) for a wrong size, an empty or
    // repeated name, or after Build().
    bool Add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba,
             const Vector4& border = Vector4(0, 0, 0, 0));
    // Packs every picture (tallest first, in shelves) into one texture no wider than maxWidth
    // pixels, height grown to a power of two. False when a picture does not fit at all.
    bool Build(int maxWidth = 2048);

    bool built() const { return _texture != nullptr; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // The sprite of a picture after Build(), or null.
    std::shared_ptr<Sprite> Get(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<Sprite>>& sprites() const { return _sprites; }

private:
    struct Entry {
        std::string name;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        Vector4 border;
    };
    std::vector<Entry> _entries;
    std::shared_ptr<Texture> _texture;
    std::map<std::string, std::shared_ptr<Sprite>> _sprites;
};

}  // namespace engine
