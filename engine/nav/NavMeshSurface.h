#pragma once
// Put on a location's root: builds the navigation mesh of that location when it is enabled
// (the location is activated) and removes it when disabled. Collects the colliders under this
// object (or of the whole scene) on the settings' layers.
#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

enum class CollectObjects { Children, All };

class NavMeshSurface final : public Behaviour {
public:
    const NavMeshBuildSettings& settings() const { return _settings; }
    void setSettings(const NavMeshBuildSettings& value) { _settings = value; }
    CollectObjects collectObjects() const { return _collectObjects; }
    void setCollectObjects(CollectObjects value) { _collectObjects = value; }
    // Build in OnEnable (default true). Turn off to build by hand with BuildNavMesh().
    bool buildOnEnable() const { return _buildOnEnable; }
    void setBuildOnEnable(bool value) { _buildOnEnable = value; }

    // Builds now and installs the mesh; false (with a log line) when nothing walkable was found.
    bool BuildNavMesh();
    // Removes the mesh this surface installed (agents go off the mesh).
    void RemoveData();
    bool hasData() const { return _built; }

    void OnEnable() override;
    void OnDisable() override;

private:
    NavMeshBuildSettings _settings;
    CollectObjects _collectObjects = CollectObjects::Children;
    bool _buildOnEnable = true;
    bool _built = false;
    unsigned _buildId = 0;
};

}  // namespace engine
