#include "engine/nav/NavMeshBuilder.h"

#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationWorld_impl.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry_impl.h"

namespace engine {

namespace {

constexpr int kLayersPerTile = 4;
constexpr int kWaterLayer = 4;

// The static world as Recast input: one vertex array, triangles with their area, and boxes
// whose whole column is unwalkable (water) or unwalkable within their height (obstacles).
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    struct Volume {
        float bmin[3], bmax[3];
    };
    std::vector<Volume> volumes;
    float bmin[3] = {1e30f, 1e30f, 1e30f};
    float bmax[3] = {-1e30f, -1e30f, -1e30f};
    bool any = false;
};

unsigned NextPow2(unsigned v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}
int Log2(unsigned v) {
    int r = 0;
    while (v >>= 1) ++r;
    return r;
}

bool Usable(const NavMeshBuildSettings& s) {
    const bool ok = s.agentRadius >= 0.0f && s.agentHeight > 0.0f && s.agentClimb >= 0.0f &&
                    s.agentSlope > 0.0f && s.agentSlope < 90.0f && s.cellSize > 0.0f && s.cellHeight > 0.0f &&
                    s.tileSize >= 8 && s.tileSize <= 240 && s.maxObstacles > 0 &&
                    std::isfinite(s.agentRadius + s.agentHeight + s.agentClimb + s.cellSize + s.cellHeight);
    if (!ok)
        Log::Error("NavMeshBuilder: unusable settings (radius ", s.agentRadius, ", height ", s.agentHeight,
                   ", climb ", s.agentClimb, ", slope ", s.agentSlope, ", cell ", s.cellSize, " x ",
                   s.cellHeight, ", tile ", s.tileSize, ", obstacles ", s.maxObstacles, ")");
    return ok;
}

bool Overlaps(const Bounds& filter, const float* mn, const float* mx) {
    if (filter.size() == Vector3::zero()) return true;
    const Vector3 a = filter.min(), b = filter.max();
    return mn[0] <= b.x && mx[0] >= a.x && mn[1] <= b.y && mx[1] >= a.y && mn[2] <= b.z && mx[2] >= a.z;
}

void Gather(const NavMeshBuildSettings& s, const std::vector<Collider*>& sources, const Bounds& filter,
            Geometry& g) {
    const float cosSlope = std::cos(s.agentSlope * Mathf::Deg2Rad);
    std::vector<float> v;
    std::vector<int> t;
    for (Collider* c : sources) {
        // Callers pass only colliders that are (or are becoming) active and enabled.
        if (!c || !c->enabled() || c->isTrigger() || !detail::ColliderIsStatic(*c)) continue;
        const int layer = c->gameObject()->layer();
        if (layer < 0 || layer >= LayerMask::kLayerCount) continue;
        const bool walkable = (s.walkableLayers >> layer) & 1;
        const bool blocking = (s.unwalkableLayers >> layer) & 1;
        if (!walkable && !blocking) continue;
        v.clear();
        t.clear();
        detail::AppendColliderTriangles(*c, v, t);
        if (t.empty()) continue;
        float mn[3] = {1e30f, 1e30f, 1e30f}, mx[3] = {-1e30f, -1e30f, -1e30f};
        for (std::size_t i = 0; i < v.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                mn[k] = std::min(mn[k], v[i + static_cast<std::size_t>(k)]);
                mx[k] = std::max(mx[k], v[i + static_cast<std::size_t>(k)]);
            }
        if (!Overlaps(filter, mn, mx)) continue;
        if (blocking) {
            // Water makes its whole column unwalkable (the ground under it too); an obstacle
            // blocks from just below its base to its top.
            Geometry::Volume vol;
            for (int k = 0; k < 3; ++k) {
                vol.bmin[k] = mn[k];
                vol.bmax[k] = mx[k];
            }
            if (layer == kWaterLayer) {
                vol.bmin[1] = -1e6f;
                vol.bmax[1] = 1e6f;
            } else {
                vol.bmin[1] -= s.agentClimb + s.cellHeight;
            }
            g.volumes.push_back(vol);
            if (layer == kWaterLayer) continue;  // its surface is not ground to stand on
        }
        const int base = static_cast<int>(g.verts.size() / 3);
        g.verts.insert(g.verts.end(), v.begin(), v.end());
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const float* a = &v[static_cast<std::size_t>(t[i]) * 3];
            const float* b = &v[static_cast<std::size_t>(t[i + 1]) * 3];
            const float* cc = &v[static_cast<std::size_t>(t[i + 2]) * 3];
            float e0[3], e1[3], n[3];
            rcVsub(e0, b, a);
            rcVsub(e1, cc, a);
            rcVcross(n, e0, e1);
            const float len = std::sqrt(rcVdot(n, n));
            // Either winding counts: content meshes are not all wound the same way.
            const bool flat = len > 0.0f && std::fabs(n[1]) / len >= cosSlope;
            g.tris.insert(g.tris.end(), {base + t[i], base + t[i + 1], base + t[i + 2]});
            g.areas.push_back(walkable && !blocking && flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
        if (walkable) {
            for (int k = 0; k < 3; ++k) {
                g.bmin[k] = std::min(g.bmin[k], mn[k]);
                g.bmax[k] = std::max(g.bmax[k], mx[k]);
            }
            g.any = true;
        }
    }
    if (g.any && filter.size() != Vector3::zero()) {
        const Vector3 a = filter.min(), b = filter.max();
        g.bmin[0] = std::max(g.bmin[0], a.x);
        g.bmin[2] = std::max(g.bmin[2], a.z);
        g.bmax[0] = std::min(g.bmax[0], b.x);
        g.bmax[2] = std::min(g.bmax[2], b.z);
    }
}

struct TileLayers {
    std::vector<std::pair<unsigned char*, int>> layers;
};

template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The tile layers of meshes built earlier in this process. Voxelising is most of a battle's
// set-up and a location's static ground is the same in every battle on it, so a build whose
// whole input (voxel grid, triangles, areas, blocking volumes) equals an earlier one takes that
// build's layers instead: the same bytes the voxeliser would produce, added in the same order.
// Only the input is compared, never a hash of it, so a changed location can never get a stale
// mesh.
class LayerCache {
public:
    struct Entry {
        rcConfig cfg;
        std::vector<float> verts;
        std::vector<int> tris;
        std::vector<unsigned char> areas;
        std::vector<Geometry::Volume> volumes;
        std::vector<std::vector<unsigned char>> layers;  // every tile's layers, in build order
        // The mesh tiles the layers turned into, in the order they were added to the mesh (which
        // is their tile index, since a fresh mesh hands indices out in order), each as the tile
        // cache wrote it: before any links were made.
        std::vector<std::vector<unsigned char>> meshTiles;
    };

    static LayerCache& Instance() {
        static LayerCache cache;
        return cache;
    }

    // The earlier build of exactly this input, or null. Shared, so the caller reads its tiles
    // straight into the new mesh while a build on another thread may drop it from the cache.
    std::shared_ptr<const Entry> Find(const rcConfig& cfg, const Geometry& g) {
        std::lock_guard lock(_mutex);
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (!Matches(**it, cfg, g)) continue;
            std::shared_ptr<const Entry> found = *it;
            ++_reused;
            // Most recently used first, so the locations of a long run stay while others go.
            _entries.erase(it);
            _entries.push_front(found);
            return found;
        }
        return nullptr;
    }

    void Add(const rcConfig& cfg, const Geometry& g, std::vector<std::vector<unsigned char>> layers,
             std::vector<std::vector<unsigned char>> meshTiles) {
        std::lock_guard lock(_mutex);
        _entries.push_front(std::make_shared<const Entry>(
            Entry{cfg, g.verts, g.tris, g.areas, g.volumes, std::move(layers), std::move(meshTiles)}));
        if (_entries.size() > kKept) _entries.pop_back();
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

    int reusedCount() {
        std::lock_guard lock(_mutex);
        return _reused;
    }

private:
    // Every shipped location and a few test fields; each entry is a few megabytes at most.
    static constexpr std::size_t kKept = 8;

    static bool Matches(const Entry& e, const rcConfig& cfg, const Geometry& g) {
        return std::memcmp(&e.cfg, &cfg, sizeof(cfg)) == 0 && SameBytes(e.verts, g.verts) &&
               SameBytes(e.tris, g.tris) && SameBytes(e.areas, g.areas) && SameBytes(e.volumes, g.volumes);
    }

    std::mutex _mutex;
    std::deque<std::shared_ptr<const Entry>> _entries;
    int _reused = 0;  // builds of this process that took an earlier build's layers
};

// The mesh's tiles in index order, each as the tile cache created it: the links that adding a
// tile makes (its own and its neighbours') are cleared again, so that adding the copies to a new
// mesh in the same order links them exactly as the first build did.
std::vector<std::vector<unsigned char>> CopyMeshTiles(const dtNavMesh& mesh) {
    std::vector<std::vector<unsigned char>> out;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t || !t->header || !t->data) continue;
        std::vector<unsigned char> copy(t->data, t->data + t->dataSize);
        const auto offset = [&](const void* p) {
            return static_cast<std::size_t>(static_cast<const unsigned char*>(p) - t->data);
        };
        if (t->links && t->header->maxLinkCount > 0)
            std::memset(copy.data() + offset(t->links), 0,
                        sizeof(dtLink) * static_cast<std::size_t>(t->header->maxLinkCount));
        for (int p = 0; p < t->header->polyCount; ++p) {
            dtPoly poly;
            unsigned char* at = copy.data() + offset(&t->polys[p]);
            std::memcpy(&poly, at, sizeof(poly));
            poly.firstLink = 0;
            std::memcpy(at, &poly, sizeof(poly));
        }
        out.push_back(std::move(copy));
    }
    return out;
}

// Adds copies of tiles taken with CopyMeshTiles, in their order; false when one does not fit.
bool AddMeshTiles(dtNavMesh& mesh, const std::vector<std::vector<unsigned char>>& tiles) {
    for (const std::vector<unsigned char>& tile : tiles) {
        auto* p = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        if (!p) return false;
        std::memcpy(p, tile.data(), tile.size());
        if (dtStatusFailed(mesh.addTile(p, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(p);
            return false;
        }
    }
    return true;
}

// Voxelises one tile (with its border) and turns the walkable surface into tile-cache layers.
bool BuildTile(const rcConfig& base, const Geometry& g, const std::vector<int>& triIds, int tx, int tz,
               dtTileCacheCompressor& comp, TileLayers& out) {
    rcContext ctx(false);
    rcConfig cfg = base;
    const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tcs - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(tz) * tcs - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] =
        base.bmin[0] + static_cast<float>(tx + 1) * tcs + static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] =
        base.bmin[2] + static_cast<float>(tz + 1) * tcs + static_cast<float>(cfg.borderSize) * cfg.cs;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(triIds.size() * 3);
    for (int id : triIds) {
        tris.insert(tris.end(),
                    {g.tris[static_cast<std::size_t>(id) * 3], g.tris[static_cast<std::size_t>(id) * 3 + 1],
                     g.tris[static_cast<std::size_t>(id) * 3 + 2]});
        areas.push_back(g.areas[static_cast<std::size_t>(id)]);
    }

    struct Owned {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
        ~Owned() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightfieldLayerSet(lset);
        }
    } o;
    if (!o.solid || !o.chf || !o.lset) return false;
    if (!rcCreateHeightfield(&ctx, *o.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    if (!tris.empty() &&
        !rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *o.solid, cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid, *o.chf))
        return false;
    // Unwalkable volumes are marked before erosion so agents keep their radius from them.
    for (const Geometry::Volume& v : g.volumes) {
        if (v.bmax[0] < cfg.bmin[0] || v.bmin[0] > cfg.bmax[0] || v.bmax[2] < cfg.bmin[2] ||
            v.bmin[2] > cfg.bmax[2])
            continue;
        rcMarkBoxArea(&ctx, v.bmin, v.bmax, RC_NULL_AREA, *o.chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return false;
    if (!rcBuildHeightfieldLayers(&ctx, *o.chf, cfg.borderSize, cfg.walkableHeight, *o.lset)) return false;

    for (int i = 0; i < std::min(o.lset->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = o.lset->layers[i];
        dtTileCacheLayerHeader header;
        std::memset(&header, 0, sizeof(header));
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        rcVcopy(header.bmin, layer.bmin);
        rcVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
            return false;
        out.layers.emplace_back(data, size);
    }
    return true;
}

// Frees the layers not yet handed to the tile cache: tile t's from layer i on, and every later
// tile's.
void FreeLayersFrom(std::vector<TileLayers>& tiles, std::size_t t, std::size_t i) {
    for (; t < tiles.size(); ++t, i = 0)
        for (; i < tiles[t].layers.size(); ++i) dtFree(tiles[t].layers[i].first);
}

// Voxelises every tile (buckets: each tile's triangles, row by row) into tiles, in tile order.
// Tiles read only the shared input and write only their own slot, so they are built on the
// process's worker pool; the caller hands the layers to the cache in tile order, which keeps the
// mesh the same as a build on one thread. On failure every layer built is freed and the first
// failed tile is named.
bool BuildTiles(const rcConfig& cfg, const Geometry& g, const std::vector<std::vector<int>>& buckets, int tw,
                dtTileCacheCompressor& comp, std::vector<TileLayers>& tiles) {
    const int count = static_cast<int>(buckets.size());
    tiles.assign(buckets.size(), TileLayers{});
    std::vector<unsigned char> built(buckets.size(), 0);
    // A tile takes a few milliseconds: one at a time per lane.
    WorkerPool::Shared().ParallelFor(count, 1, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            const auto at = static_cast<std::size_t>(i);
            try {
                built[at] = BuildTile(cfg, g, buckets[at], i % tw, i / tw, comp, tiles[at]) ? 1 : 0;
            } catch (const std::bad_alloc&) {
                built[at] = 0;
            }
        }
    });
    for (int i = 0; i < count; ++i) {
        if (built[static_cast<std::size_t>(i)]) continue;
        FreeLayersFrom(tiles, 0, 0);
        tiles.clear();
        Log::Error("NavMeshBuilder: tile ", i % tw, ", ", i / tw, " failed to build");
        return false;
    }
    return true;
}

bool BuildFrom(const NavMeshBuildSettings& s, const std::vector<Collider*>& sources, const Bounds& filter) {
    if (!Usable(s)) return false;
    const auto started = std::chrono::steady_clock::now();
    Geometry g;
    Gather(s, sources, filter, g);
    if (!g.any) {
        Log::Warning("NavMeshBuilder: no walkable static collider found; no navigation mesh built");
        return false;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcVcopy(cfg.bmin, g.bmin);
    rcVcopy(cfg.bmax, g.bmax);
    cfg.bmin[1] -= 1.0f;
    cfg.bmax[1] += s.agentHeight + 1.0f;

    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;
    if (tw <= 0 || th <= 0 || static_cast<long long>(tw) * th > 16384) {
        Log::Error("NavMeshBuilder: ", tw, " x ", th,
                   " tiles is out of range; use a larger tile or cell size");
        return false;
    }

    auto data = std::make_unique<detail::NavData>();
    data->settings = s;
    data->tilesX = tw;
    data->tilesZ = th;

    dtTileCacheParams tcp;
    std::memset(&tcp, 0, sizeof(tcp));
    rcVcopy(tcp.orig, cfg.bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = tw * th * kLayersPerTile;
    tcp.maxObstacles = s.maxObstacles;
    data->cache.reset(dtAllocTileCache());
    if (!data->cache || dtStatusFailed(data->cache->init(&tcp, data->alloc.get(), data->compressor.get(),
                                                         data->process.get()))) {
        Log::Error("NavMeshBuilder: could not set up the tile cache");
        return false;
    }

    dtNavMeshParams mp;
    std::memset(&mp, 0, sizeof(mp));
    rcVcopy(mp.orig, cfg.bmin);
    mp.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    mp.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    // 32-bit polygon references: tile and polygon bits share 22 bits, the rest is the salt.
    const int tileBits = std::min(Log2(NextPow2(static_cast<unsigned>(tw * th * kLayersPerTile))), 14);
    mp.maxTiles = 1 << tileBits;
    mp.maxPolys = 1 << (22 - tileBits);
    data->mesh.reset(dtAllocNavMesh());
    if (!data->mesh || dtStatusFailed(data->mesh->init(&mp))) {
        Log::Error("NavMeshBuilder: could not set up the navigation mesh");
        return false;
    }
    data->query.reset(dtAllocNavMeshQuery());
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), 4096))) {
        Log::Error("NavMeshBuilder: could not set up the mesh query");
        return false;
    }

    // Hands one layer to the tile cache, which frees it.
    auto addLayer = [&](unsigned char* p, int n) {
        if (dtStatusFailed(data->cache->addTile(p, n, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(p);
            return false;
        }
        return true;
    };
    const int ntris = static_cast<int>(g.areas.size());
    const std::shared_ptr<const LayerCache::Entry> earlier = LayerCache::Instance().Find(cfg, g);
    const bool reused = earlier != nullptr;
    if (reused) {
        for (const std::vector<unsigned char>& layer : earlier->layers) {
            auto* p = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
            if (!p) {
                Log::Error("NavMeshBuilder: out of memory for a tile");
                return false;
            }
            std::memcpy(p, layer.data(), layer.size());
            if (!addLayer(p, static_cast<int>(layer.size()))) {
                Log::Error("NavMeshBuilder: a reused tile does not fit the tile cache");
                return false;
            }
        }
        // The tile cache holds the same layers and no obstacle yet, so it would build these very
        // tiles again: most of a reused build's cost.
        if (!AddMeshTiles(*data->mesh, earlier->meshTiles)) {
            Log::Error("NavMeshBuilder: a reused mesh tile does not fit the navigation mesh");
            return false;
        }
    } else {
        // Triangles into the tiles their footprint (plus the border) touches.
        std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tw * th));
        const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        for (int i = 0; i < ntris; ++i) {
            float mn[2] = {1e30f, 1e30f}, mx[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 3; ++k) {
                const float* p =
                    &g.verts[static_cast<std::size_t>(
                                 g.tris[static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(k)]) *
                             3];
                mn[0] = std::min(mn[0], p[0]);
                mx[0] = std::max(mx[0], p[0]);
                mn[1] = std::min(mn[1], p[2]);
                mx[1] = std::max(mx[1], p[2]);
            }
            const int x0 = std::max(0, static_cast<int>(std::floor((mn[0] - border - cfg.bmin[0]) / tcs)));
            const int x1 =
                std::min(tw - 1, static_cast<int>(std::floor((mx[0] + border - cfg.bmin[0]) / tcs)));
            const int z0 = std::max(0, static_cast<int>(std::floor((mn[1] - border - cfg.bmin[2]) / tcs)));
            const int z1 =
                std::min(th - 1, static_cast<int>(std::floor((mx[1] + border - cfg.bmin[2]) / tcs)));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) buckets[static_cast<std::size_t>(z * tw + x)].push_back(i);
        }
        std::vector<TileLayers> tiles;
        if (!BuildTiles(cfg, g, buckets, tw, *data->compressor, tiles)) return false;
        std::vector<std::vector<unsigned char>> layers;  // copies for the cache of earlier builds
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const int x = static_cast<int>(t) % tw, z = static_cast<int>(t) / tw;
            for (std::size_t i = 0; i < tiles[t].layers.size(); ++i) {
                auto [p, n] = tiles[t].layers[i];
                layers.emplace_back(p, p + n);
                if (!addLayer(p, n)) {
                    FreeLayersFrom(tiles, t, i + 1);
                    Log::Error("NavMeshBuilder: tile ", x, ", ", z, " does not fit the tile cache");
                    return false;
                }
            }
        }
        for (int z = 0; z < th; ++z)
            for (int x = 0; x < tw; ++x)
                if (dtStatusFailed(data->cache->buildNavMeshTilesAt(x, z, data->mesh.get()))) {
                    Log::Error("NavMeshBuilder: tile ", x, ", ", z, " did not turn into a mesh");
                    return false;
                }
        LayerCache::Instance().Add(cfg, g, std::move(layers), CopyMeshTiles(*data->mesh));
    }

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Debug("NavMeshBuilder: ", tw, " x ", th, " tiles from ", ntris, " triangles in ", ms, " ms",
               reused ? " (voxelised tiles of an earlier build)" : "");
    NavigationWorld::Current().impl().Install(std::move(data));
    return true;
}

}  // namespace

bool NavMeshBuilder::Build(const NavMeshBuildSettings& settings, const Bounds& bounds) {
    std::vector<Collider*> sources;
    for (Collider* c : Object::FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) sources.push_back(c);
    return BuildFrom(settings, sources, bounds);
}

bool NavMeshBuilder::Build(const NavMeshBuildSettings& settings, const std::vector<Collider*>& sources,
                           const Bounds& bounds) {
    return BuildFrom(settings, sources, bounds);
}

void NavMeshBuilder::ForgetEarlierBuilds() {
    LayerCache::Instance().Clear();
}

int NavMeshBuilder::reusedBuilds() {
    return LayerCache::Instance().reusedCount();
}

}  // namespace engine
