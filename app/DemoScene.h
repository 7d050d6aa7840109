#pragma once
// "--scene demo": a small lit battlefield that shows the renderer at work: terrain, toy crates, a
// water tower, soft shadows, fog and sky, a particle burst every second, 3D text and animated
// toy soldiers, with the interface panel on top.
namespace toyfront {

inline constexpr const char* kDemoSceneName = "demo";
inline constexpr int kDemoSceneBuildIndex = 90;

// Registers the scene with the SceneManager of the current runtime.
void RegisterDemoScene();

// Adds the demo's interface panel to the scene being built (called by the scene builder).
void AddDemoUiPanel();

}  // namespace toyfront
