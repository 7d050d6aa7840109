#pragma once
// Pan limits of the battle camera around its start position, in world units.
namespace toyfront {

struct MaxValue {
    float maxHRMove = 10.f;  // towards +x
    float maxHLMove = 40.f;  // towards -x
    float maxVUMove = 20.f;  // towards +z
    float maxVDMove = 10.f;  // towards -z
};

}  // namespace toyfront
