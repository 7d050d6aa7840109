#pragma once
// How one named part of a toy model looks: a simple mesh, its size and its colour. The parts
// carry this as data; the renderer's hook turns it into a mesh and a material.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace toyfront {

class PartLook : public engine::Component {
public:
    // Model: one of the moulded toy models by name (ToyModels), with its far version; it keeps
    // its reference size and takes the object's scale instead of size and offset.
    enum class Mesh { Box, Cylinder, Sphere, Cone, Quad, Model };

    Mesh mesh = Mesh::Box;
    std::string model;                              // the toy model's name, for Mesh::Model
    engine::Vector3 size = engine::Vector3::one();  // world units before the object's scale
    engine::Vector3 offset;                         // centre of the mesh in the part's own space
    engine::Color colour = engine::Color::gray();
};

}  // namespace toyfront
