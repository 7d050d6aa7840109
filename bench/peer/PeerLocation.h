#pragma once
// The peer workload's field: a flat floor of kWidth x kDepth with kBoxes boxes kBoxHeight high in
// the middle, one battlefield whose start points and sandbox zones face each other along z.
namespace toyfront {
class Location;
}

class PeerLocation {
public:
    static constexpr float kWidth = 100.f;  // x
    static constexpr float kDepth = 320.f;  // z
    static constexpr int kBoxes = 20;
    static constexpr float kBoxHeight = 3.f;

    // Builds the location in the scene being built (BattleScene::Options::location).
    static toyfront::Location* Build();
};
