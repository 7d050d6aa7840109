/*
 * Adds the worn skin's trim to a unit as extra box parts: two bands round the body and a rim on
 * the turret, each sized from the PartLook of the part it sits on. A part without a PartLook gets
 * no trim, and an untrimmed skin adds nothing.
 */
#include "game/scenes/SkinLook.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/panels/SkinCatalog.h"
#include "game/scenes/PartLook.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Vector3;

void SkinLook::Apply(engine::GameObject* unit) {
    if (!unit) return;
    const SkinInfo& skin = SkinCatalog::Worn();
    if (!skin.trimmed) return;
    engine::Transform* root = unit->transform();
    engine::Transform* body = root->Find("body");
    engine::Transform* turret = root->Find("turret");
    // Either part stands for the whole trim, so a second call on the same unit does not stack
    // another set.
    if ((body && body->Find(std::string(kPartPrefix) + "Band0")) ||
        (turret && turret->Find(std::string(kPartPrefix) + "Rim")))
        return;
    if (body) {
        if (const PartLook* look = body->gameObject()->GetComponent<PartLook>()) {
            const Vector3 b = look->size;
            for (int i = 0; i < 2; ++i) {
                // On a body 2 long the bands sit at -0.44 and 0.44, each 0.24 long; the factor
                // 1.06 lifts them clear of the body's faces.
                const float z = (i == 0 ? -0.22f : 0.22f) * b.z;
                UnitLookRenderer::AddPart(body,
                                          (std::string(kPartPrefix) + "Band" + std::to_string(i)).c_str(),
                                          PartLook::Mesh::Box, look->offset + Vector3(0, 0, z),
                                          Vector3(b.x * 1.06f, b.y * 1.06f, b.z * 0.12f), skin.band);
            }
        }
    }
    if (turret) {
        if (const PartLook* look = turret->gameObject()->GetComponent<PartLook>()) {
            const Vector3 t = look->size;
            // For a turret 1 high the rim spans -0.44 to -0.16 from its centre, within the lower
            // half.
            UnitLookRenderer::AddPart(turret, (std::string(kPartPrefix) + "Rim").c_str(), PartLook::Mesh::Box,
                                      look->offset + Vector3(0, -t.y * 0.3f, 0),
                                      Vector3(t.x * 1.1f, t.y * 0.28f, t.z * 1.1f), skin.rim);
        }
    }
}

}  // namespace toyfront
