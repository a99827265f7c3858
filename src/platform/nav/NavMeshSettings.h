#pragma once

namespace platform::nav {

// How a navmesh is built from geometry; lengths in world units. The agent
// values describe the largest agent that should fit: the walkable area is
// shrunk by agentRadius from walls and edges, needs agentHeight of clearance,
// and steps up to agentMaxClimb are walkable.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    // Voxel size of the build: smaller is finer and slower. The mesh follows
    // the ground to within about a cell height (below rather than above).
    float cellSize = 0.3f;
    float cellHeight = 0.1f;
    // Tile edge in cells; the mesh is built tile by tile.
    int tileSize = 64;
    // Islands smaller than minRegionArea (square units) are dropped; regions
    // smaller than mergeRegionArea merge into their neighbours.
    float minRegionArea = 2.0f;
    float mergeRegionArea = 20.0f;
    float maxEdgeLength = 12.0f;
    // Largest distance of a polygon edge from the voxel outline, in cells.
    float maxEdgeError = 1.3f;
    // Height detail: sample spacing (at least a cell) and largest height
    // error (at least half a cell height). A smaller error costs build time
    // steeply on hilly ground.
    float detailSampleDistance = 1.8f;
    float detailSampleMaxError = 0.2f;
    // Worker threads for the tiles; 0 picks the hardware's count (at most 8).
    int threads = 0;
};

}  // namespace platform::nav
