#pragma once
// Authoring tool for groups of trees (nothing in the running game calls it): Change plants a
// random tree model on every child's spot, DeleteOld then removes the children that were there
// before, and ScaleTree gives every child a random size.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace toyfront {

class ChangeTrees : public engine::Behaviour {
public:
    std::vector<const engine::Template*> treeModels;
    std::vector<engine::Transform*> childTransforms;  // not read
    int count = 0;                                    // children at the last operation
    // The defaults are kept as they were authored: the uniform draw runs between the two either way.
    float maxScale = 0.5f;
    float minScale = 1.f;

    // A copy of a random tree model at every child's position, rotation and local scale, added as
    // a new child; the old children stay.
    void Change();
    // Deletes, at once, the first count children, last of them first.
    void DeleteOld();
    // A uniform local scale between minScale and maxScale for every child.
    void ScaleTree();
};

}  // namespace toyfront
