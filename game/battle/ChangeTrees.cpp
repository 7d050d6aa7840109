#include "game/battle/ChangeTrees.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"

namespace toyfront {

void ChangeTrees::Change() {
    engine::Transform* self = transform();
    count = self->childCount();
    // Models missing from the list are skipped, so a half-filled list plants what it can.
    std::vector<const engine::Template*> models;
    for (const engine::Template* m : treeModels)
        if (m) models.push_back(m);
    if (models.empty()) return;
    // The children are read before any copy is added: only the old ones are replaced.
    std::vector<engine::Transform*> old;
    for (int i = 0; i < count; ++i) old.push_back(self->GetChild(i));
    const int n = static_cast<int>(models.size());
    for (engine::Transform* child : old) {
        const engine::Template* model = models[static_cast<std::size_t>(engine::Random::Range(0, n))];
        engine::GameObject* tree = engine::Object::Instantiate(*model, self);
        engine::Transform* t = tree->transform();
        t->setPosition(child->position());
        t->setRotation(child->rotation());
        t->setLocalScale(child->localScale());
    }
}

void ChangeTrees::DeleteOld() {
    engine::Transform* self = transform();
    for (int i = std::min(count, self->childCount()) - 1; i >= 0; --i)
        engine::Object::DestroyImmediate(self->GetChild(i)->gameObject());
}

void ChangeTrees::ScaleTree() {
    engine::Transform* self = transform();
    count = self->childCount();
    const float lo = std::min(minScale, maxScale), hi = std::max(minScale, maxScale);
    for (int i = 0; i < count; ++i) {
        const float s = engine::Random::Range(lo, hi);
        self->GetChild(i)->setLocalScale(engine::Vector3(s, s, s));
    }
}

}  // namespace toyfront
