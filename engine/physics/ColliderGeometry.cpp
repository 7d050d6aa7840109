/*
 * Turns a collider into a world-space triangle list by switching on its kind. Each case adds
 * vertices through an Out, which appends to the caller's two arrays and counts triangles; spheres
 * and capsules share Round. Indices are absolute positions in the vertex array, so several
 * colliders can be appended one after another into the same arrays. The separate static check
 * walks up the hierarchy for a body that would move the collider.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ColliderGeometry_impl.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine::detail {

namespace {

// Refers to the caller's arrays, while tris counts only what this instance added. Add relies on
// the vertex array holding whole triples.
struct Out {
    std::vector<float>& v;
    std::vector<int>& i;
    int base;
    int tris = 0;
    int Add(const Vector3& p) {
        v.insert(v.end(), {p.x, p.y, p.z});
        return static_cast<int>(v.size() / 3) - 1;
    }
    void Tri(int a, int b, int c) {
        i.insert(i.end(), {a, b, c});
        ++tris;
    }
};

// Latitude-longitude sphere (or capsule when halfLength > 0 along `axis`) in local units.
void Round(Out& out, const Transform* t, const Vector3& center, float radius, float halfLength, int axis) {
    constexpr int kSeg = 10, kRings = 6;
    const Vector3 s = t->lossyScale();
    // The modulo picks the two axes other than the long one: for 1 they are 2 and 0. The radius
    // follows the larger of their scales, so the cross-section stays a circle under uneven scale.
    const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    const float along = std::fabs(s[axis]);
    // With halfLength 0 and axis 1, which is how the sphere case calls, the largest of all three
    // scales counts.
    const float r = radius * (halfLength > 0.0f || axis != 1 ? across : std::max(across, along));
    const float hl = halfLength * along;
    const int first = static_cast<int>(out.v.size() / 3);
    for (int ring = 0; ring <= kRings; ++ring) {
        const float phi = Mathf::PI * static_cast<float>(ring) / kRings;  // 0 at the +axis pole
        const float ca = std::cos(phi), sa = std::sin(phi);
        const float shift = ring <= kRings / 2 ? hl : -hl;
        for (int seg = 0; seg < kSeg; ++seg) {
            const float th = 2.0f * Mathf::PI * static_cast<float>(seg) / kSeg;
            Vector3 p;
            p[axis] = r * ca + shift;
            p[(axis + 1) % 3] = r * sa * std::cos(th);
            p[(axis + 2) % 3] = r * sa * std::sin(th);
            // Scale is already in r and hl; only the centre is scaled here.
            out.Add(t->position() + t->rotation() * (Vector3::Scale(center, s) + p));
        }
        if (ring == kRings / 2 && hl > 0.0f) {
            // Duplicate the equator for the lower half so the cylinder part is spanned.
            for (int seg = 0; seg < kSeg; ++seg) {
                const float th = 2.0f * Mathf::PI * static_cast<float>(seg) / kSeg;
                Vector3 p;
                p[axis] = -hl;
                p[(axis + 1) % 3] = r * std::cos(th);
                p[(axis + 2) % 3] = r * std::sin(th);
                out.Add(t->position() + t->rotation() * (Vector3::Scale(center, s) + p));
            }
        }
    }
    // Counting rows from the vertices covers both forms: 7 rows for a sphere, 8 with the doubled
    // equator, giving 120 or 140 triangles.
    const int rows = static_cast<int>(out.v.size() / 3 - static_cast<std::size_t>(first)) / kSeg;
    for (int row = 0; row + 1 < rows; ++row)
        for (int seg = 0; seg < kSeg; ++seg) {
            // The last segment wraps: the neighbour of seg 9 is seg 0. At a pole the whole ring
            // falls on one point, so one triangle of each pair there has practically no area but
            // is still counted.
            const int a = first + row * kSeg + seg, b = first + row * kSeg + (seg + 1) % kSeg;
            const int c = a + kSeg, d = b + kSeg;
            out.Tri(a, c, b);
            out.Tri(b, c, d);
        }
}

}  // namespace

int AppendColliderTriangles(const Collider& collider, std::vector<float>& vertices,
                            std::vector<int>& indices) {
    Out out{vertices, indices, static_cast<int>(vertices.size() / 3)};
    const Transform* t = collider.transform();
    switch (collider.kind()) {
        case ColliderKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            int c[8];
            // The bits of k choose the side on x, y and z: k = 5 gives +x, -y, +z.
            for (int k = 0; k < 8; ++k) {
                const Vector3 local(box.center().x + box.size().x * ((k & 1) ? 0.5f : -0.5f),
                                    box.center().y + box.size().y * ((k & 2) ? 0.5f : -0.5f),
                                    box.center().z + box.size().z * ((k & 4) ? 0.5f : -0.5f));
                c[k] = out.Add(t->TransformPoint(local));
            }
            // Faces: -x, +x, -y, +y, -z, +z (winding does not matter to the voxeliser).
            const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
            for (const auto& f : faces) {
                out.Tri(c[f[0]], c[f[1]], c[f[2]]);
                out.Tri(c[f[0]], c[f[2]], c[f[3]]);
            }
            break;
        }
        case ColliderKind::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(collider);
            Round(out, t, s.center(), s.radius(), 0.0f, 1);
            break;
        }
        case ColliderKind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            // Half the length of the straight part: height 2 and radius 0.5 give 0.5. When the
            // height is below twice the radius the value is held at 0, and the two caps meet as a
            // ball.
            Round(out, t, c.center(), c.radius(), std::max(0.0f, c.height() * 0.5f - c.radius()),
                  c.direction());
            break;
        }
        case ColliderKind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(collider);
            // Mesh indices count from the mesh's own first vertex, so they are shifted by what the
            // array held before.
            const int first = static_cast<int>(vertices.size() / 3);
            for (const Vector3& v : m.vertices()) out.Add(t->TransformPoint(v));
            for (std::size_t k = 0; k + 2 < m.triangles().size(); k += 3)
                out.Tri(first + m.triangles()[k], first + m.triangles()[k + 1], first + m.triangles()[k + 2]);
            break;
        }
        case ColliderKind::Terrain: {
            const auto& tc = static_cast<const TerrainCollider&>(collider);
            if (tc.heights().empty()) break;
            // Only the position is used; the object's rotation and scale do not touch the terrain.
            const Vector3 o = t->position();
            const int rx = tc.resolutionX(), rz = tc.resolutionZ();
            // There is one gap fewer than samples: 3 samples over 10 units lie 5 apart.
            const float dx = tc.sizeX() / static_cast<float>(rx - 1),
                        dz = tc.sizeZ() / static_cast<float>(rz - 1);
            const int first = static_cast<int>(vertices.size() / 3);
            for (int z = 0; z < rz; ++z)
                for (int x = 0; x < rx; ++x)
                    out.Add(Vector3(o.x + dx * static_cast<float>(x),
                                    o.y + tc.heights()[static_cast<std::size_t>(z * rx + x)],
                                    o.z + dz * static_cast<float>(z)));
            // Same split as the collision shape: along (x + 1, z)-(x, z + 1).
            for (int z = 0; z + 1 < rz; ++z)
                for (int x = 0; x + 1 < rx; ++x) {
                    const int a = first + z * rx + x, b = a + 1, c = a + rx, d = c + 1;
                    out.Tri(a, c, b);
                    out.Tri(b, c, d);
                }
            break;
        }
    }
    return out.tris;
}

bool ColliderIsStatic(const Collider& collider) {
    // By the enabled flags alone, so it also answers for objects that are being activated.
    for (const Transform* t = collider.transform(); t; t = t->parent()) {
        const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        // The nearest enabled body decides: a kinematic one makes the collider static even if a
        // dynamic one sits higher up.
        if (rb && rb->enabled()) return rb->isKinematic();
    }
    return true;
}

}  // namespace engine::detail
