/*
 * Builds a tiled Detour navmesh from a triangle soup. build() validates the input, makeGrid()
 * derives the voxel settings and sorts the triangles into tiles, and several threads then run
 * buildTile() on one tile at a time. Geometry, settings and grid are only read during that stage,
 * and each tile has its own result slot, so the threads coordinate through two atomic counters
 * alone. Once they have joined, the calling thread adds the tile data to one dtNavMesh, which
 * takes over the memory. Problems found on the way come back as a failed NavMeshData carrying a
 * message.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

#include "platform/core/Threads.h"
#include "platform/nav/internal/DetourConvert.h"
#include "platform/nav/internal/NavMeshNative.h"

namespace platform::nav {
namespace {

// Detour's default query filter passes a polygon only if it shares a flag with the filter, so
// polygons left at 0 are not used.
constexpr unsigned short kWalkableFlag = 1;

// One overload for each Recast type, so that the early returns of buildTile() free whatever was
// built up to then.
struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

// Detour data of one tile; empty when the tile holds nothing walkable.
struct TileResult {
    // Allocated by Detour. It is either released with dtFree() or handed to the mesh, and set to
    // null after the handover so that it is not freed twice.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    std::string error;
};

// What the tiles have in common. base holds the settings without bounds, which buildTile() fills
// in on its own copy.
struct Grid {
    glm::vec3 bmin{0.0f};
    glm::vec3 bmax{0.0f};
    int tilesX = 0;
    int tilesZ = 0;
    float tileWorld = 0.0f;
    rcConfig base{};
    // Triangles whose footprint, grown by the tile border, touches each tile.
    std::vector<std::vector<int>> buckets;
};

std::optional<std::string> validate(const NavGeometry& g, const NavMeshSettings& s) {
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused as well.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and height must be positive";
    if (!(s.agentHeight > 0.0f) || !(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f))
        return "agent height must be positive, radius and climb not negative";
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f))
        return "slope limit must lie in [0, 90) degrees";
    if (s.tileSize < 8 || s.tileSize > 1024) return "tile size must lie in [8, 1024] cells";
    if (g.indices.empty()) return "the geometry has no triangles";
    if (g.indices.size() % 3 != 0) return "the index count is not a multiple of 3";
    // Recast takes vertex counts and indices as int, and buildTile() casts to it without checking
    // again.
    if (g.vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return "the geometry has too many vertices";
    // Later steps use the indices unchecked, so a bad one has to be caught here.
    for (std::uint32_t i : g.indices) {
        if (i >= g.vertices.size()) return "an index lies past the last vertex";
    }
    for (const glm::vec3& v : g.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not finite";
    }
    return std::nullopt;
}

std::optional<std::string> makeGrid(const NavGeometry& g, const NavMeshSettings& s, Grid& grid) {
    // Only vertices that a triangle uses count, so stray ones do not enlarge the grid. validate()
    // has already refused an empty index list.
    grid.bmin = grid.bmax = g.vertices[g.indices[0]];
    for (std::uint32_t i : g.indices) {
        grid.bmin = glm::min(grid.bmin, g.vertices[i]);
        grid.bmax = glm::max(grid.bmax, g.vertices[i]);
    }
    rcConfig& c = grid.base;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is not smaller or more
    // agile than asked. With a cell height of 0.3, a height of 2 becomes 7 voxels and a climb of
    // 0.5 becomes 1.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    c.maxSimplificationError = s.maxEdgeError;
    // Recast wants areas in cells: 2 square units at a cell size of 0.5 are 8 cells.
    c.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    c.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.tileSize = s.tileSize;
    // Each tile is built with a margin, so that erosion and regions near its edge see the
    // neighbouring ground; without it, erosion would open gaps along the seams. A radius of 3
    // cells gives a border of 6, and a tile size of 64 then a width of 76.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + 2 * c.borderSize;
    c.height = c.width;
    // Recast's no-sampling mode (distance 0) breaks on large polygons.
    c.detailSampleDist = std::max(s.detailSampleDistance, s.cellSize);
    c.detailSampleMaxError = std::max(s.detailSampleMaxError, 0.5f * s.cellHeight);

    int cellsX = 0;
    int cellsZ = 0;
    rcCalcGridSize(toDt(grid.bmin), toDt(grid.bmax), c.cs, &cellsX, &cellsZ);
    // Rounds up, so 130 cells at a tile size of 64 need 3 tiles. Geometry without extent along an
    // axis still gets one.
    grid.tilesX = std::max(1, (cellsX + c.tileSize - 1) / c.tileSize);
    grid.tilesZ = std::max(1, (cellsZ + c.tileSize - 1) / c.tileSize);
    // Polygon references have 22 bits for tile and polygon indices.
    if (static_cast<long long>(grid.tilesX) * grid.tilesZ > (1 << 14))
        return "the geometry needs more than 16384 tiles; raise the cell or tile size";
    grid.tileWorld = static_cast<float>(c.tileSize) * c.cs;

    grid.buckets.assign(static_cast<std::size_t>(grid.tilesX) * static_cast<std::size_t>(grid.tilesZ), {});
    // Has to match the margin in buildTile(), or tiles would miss triangles lying in their border.
    const float border = static_cast<float>(c.borderSize) * c.cs;
    // Keeps the grown footprint inside the grid. With 3 tiles of 10 units and a border of 1, a
    // triangle reaching x = 30 gives floor(3.1) = 3, which is clamped to the last tile, 2.
    const auto clampTile = [](float v, int n) {
        return std::clamp(static_cast<int>(std::floor(v)), 0, n - 1);
    };
    for (std::size_t t = 0; t < g.triangleCount(); ++t) {
        const glm::vec3& a = g.vertices[g.indices[3 * t]];
        const glm::vec3& b = g.vertices[g.indices[3 * t + 1]];
        const glm::vec3& d = g.vertices[g.indices[3 * t + 2]];
        // Sorting goes by bounding box, so a slanted triangle may land in a tile it does not
        // touch. That costs only time, since rasterizing clips to the tile's bounds.
        const glm::vec3 lo = glm::min(a, glm::min(b, d)) - grid.bmin;
        const glm::vec3 hi = glm::max(a, glm::max(b, d)) - grid.bmin;
        const int x0 = clampTile((lo.x - border) / grid.tileWorld, grid.tilesX);
        const int x1 = clampTile((hi.x + border) / grid.tileWorld, grid.tilesX);
        const int z0 = clampTile((lo.z - border) / grid.tileWorld, grid.tilesZ);
        const int z1 = clampTile((hi.z + border) / grid.tileWorld, grid.tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                grid.buckets[static_cast<std::size_t>(z) * static_cast<std::size_t>(grid.tilesX) +
                             static_cast<std::size_t>(x)]
                    .push_back(static_cast<int>(t));
            }
        }
    }
    return std::nullopt;
}

// The Recast pipeline for one tile, as the tiled sample of Recast does it.
TileResult buildTile(const NavGeometry& g, const NavMeshSettings& s, const Grid& grid, int tx, int tz) {
    TileResult out;
    const std::vector<int>& bucket =
        grid.buckets[static_cast<std::size_t>(tz) * static_cast<std::size_t>(grid.tilesX) +
                     static_cast<std::size_t>(tx)];
    // A result with neither data nor error stands for an empty tile, which build() skips.
    if (bucket.empty()) return out;

    // Recast's own logging and timers are off; errors are reported through fail() instead.
    rcContext ctx(false);
    rcConfig cfg = grid.base;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The margin grows the tile sideways only, while the height range is that of the whole grid.
    // Tile 1 of width 10 with a border of 1 spans 9 to 21 from the grid's origin.
    const glm::vec3 tmin(grid.bmin.x + static_cast<float>(tx) * grid.tileWorld - border, grid.bmin.y,
                         grid.bmin.z + static_cast<float>(tz) * grid.tileWorld - border);
    const glm::vec3 tmax(grid.bmin.x + static_cast<float>(tx + 1) * grid.tileWorld + border, grid.bmax.y,
                         grid.bmin.z + static_cast<float>(tz + 1) * grid.tileWorld + border);
    rcVcopy(cfg.bmin, toDt(tmin));
    rcVcopy(cfg.bmax, toDt(tmax));

    std::vector<int> tris;
    tris.reserve(bucket.size() * 3);
    for (int t : bucket) {
        for (int k = 0; k < 3; ++k) {
            // The indices still refer to the full vertex array, so no vertices are copied per
            // tile.
            tris.push_back(
                static_cast<int>(g.indices[3 * static_cast<std::size_t>(t) + static_cast<std::size_t>(k)]));
        }
    }
    const int ntris = static_cast<int>(bucket.size());
    const float* verts = toDt(g.vertices[0]);
    const int nverts = static_cast<int>(g.vertices.size());
    std::vector<unsigned char> areas(bucket.size(), 0);

    const auto fail = [&](const char* step) {
        out.error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) + "): " + step;
        return out;
    };

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the heightfield");
    // Triangles that are too steep keep area 0 but are rasterized all the same, so they still
    // block.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return fail("could not rasterize triangles");
    // The order matters. The first filter makes low steps walkable again and would undo part of
    // the ledge filter if it ran after it; the last removes spans without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("could not build the compact heightfield");
    // The compact form replaces it from here on. Freeing it now lowers peak memory while several
    // tiles are built at once.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so that paths can treat the agent as a
    // point and still clear the walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("could not erode the walkable area");
    // rcBuildRegions() grows its regions from this field, so it must come first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("could not build the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not build regions");

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("could not build contours");
    if (cset->nconts == 0) return out;

    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("could not build polygons");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("could not build the height detail");
    if (pmesh->npolys == 0) return out;
    // Polygons store 16-bit vertex indices in which 0xffff marks an unused corner. Checking here
    // gives a more helpful message than the failed tile creation would.
    if (pmesh->nverts >= 0xffff) return fail("too many vertices in one tile; lower the tile size");
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    // These pointers are borrowed: dtCreateNavMeshData() copies everything into one new block, so
    // pmesh and dmesh need to live only until that call.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    // Voxel tops sit up to one cell height above the surface they stand for
    // (a level surface on a cell boundary exactly one); lower the tile by
    // that so the mesh lies on such ground and at most a cell below any other.
    p.bmin[1] -= cfg.ch;
    p.bmax[1] -= cfg.ch;
    // Polygon vertices are stored relative to bmin and move with it, but detail vertices are in
    // world units and have to be lowered one by one.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch;
    p.tileX = tx;
    // Detour calls the second tile axis y; here it runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The tree speeds up finding the polygons near a point within a tile.
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return fail("could not create the tile data");
    out.polygons = pmesh->npolys;
    return out;
}

int ilog2Ceil(unsigned v) {
    // Finds the smallest bits with 2^bits >= v: 5 gives 3, 8 gives 3, and 1 gives 0.
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::build(const NavGeometry& geometry,
                                                   const NavMeshSettings& settings,
                                                   const std::function<void(float)>& report) {
    const auto started = std::chrono::steady_clock::now();
    if (auto problem = validate(geometry, settings)) return NavMeshData::failed(*problem, settings);
    Grid grid;
    if (auto problem = makeGrid(geometry, settings, grid)) return NavMeshData::failed(*problem, settings);

    // Fits an int, because makeGrid() refuses more than 16384 tiles.
    const int tileCount = grid.tilesX * grid.tilesZ;
    // Sized up front and not resized, so each thread can write its own slot without a lock.
    std::vector<TileResult> results(static_cast<std::size_t>(tileCount));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    const auto work = [&](bool reporting) {
        // The atomic counter hands each tile to exactly one thread. Tiles are numbered row by row:
        // with 4 tiles in x, t = 6 is tile (2, 1).
        for (int t = next++; t < tileCount; t = next++) {
            results[static_cast<std::size_t>(t)] =
                buildTile(geometry, settings, grid, t % grid.tilesX, t / grid.tilesX);
            const int finished = ++done;
            // Only the calling thread reports, so the callback does not have to be thread-safe.
            // The fraction counts the tiles of all threads and can therefore skip values; the last
            // 5 percent is left for putting the mesh together.
            if (reporting && report)
                report(0.95f * static_cast<float>(finished) / static_cast<float>(tileCount));
        }
    };
    // Without a positive setting, up to 8 hardware threads are used. hardware_concurrency() may
    // return 0 when the number is unknown, which is taken as 1.
    int threads = settings.threads > 0
                      ? settings.threads
                      : std::min(8, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    threads = std::clamp(threads, 1, tileCount);
    {
        // Helpers the system refuses to start leave their tiles to the others
        // (at worst all of them to the calling thread).
        std::vector<std::thread> helpers;
        // Starts at 1 because the calling thread is itself one of the workers.
        for (int i = 1; i < threads; ++i) {
            auto helper = Threads::start([&work] { work(false); });
            if (!helper) break;
            helpers.push_back(std::move(*helper));
        }
        work(true);
        // The helpers use this function's locals by reference, so they must be finished before the
        // results are read or the function returns.
        for (std::thread& helper : helpers) helper.join();
    }

    const auto freeAll = [&] {
        // dtFree() accepts null, so empty tiles and those already handed over need no check.
        for (TileResult& r : results) dtFree(r.data);
    };
    // Goes in tile order, so with several failed tiles the message does not depend on which thread
    // finished first.
    for (const TileResult& r : results) {
        if (!r.error.empty()) {
            std::string error = r.error;
            freeAll();
            return NavMeshData::failed(error, settings);
        }
    }

    auto native = std::make_unique<NavMeshData::Native>();
    native->mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    rcVcopy(params.orig, toDt(grid.bmin));
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    // Tile and polygon indices share 22 bits of a reference. 5 tiles take 3 bits, leaving 19 for
    // polygons: maxTiles is 8 and maxPolys 524288. At the limit of 16384 tiles, 8 bits remain, or
    // 256 polygons per tile.
    const int tileBits = ilog2Ceil(static_cast<unsigned>(tileCount));
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (!native->mesh || dtStatusFailed(native->mesh->init(&params))) {
        freeAll();
        return NavMeshData::failed("could not allocate the navmesh", settings);
    }
    int tiles = 0;
    int polygons = 0;
    for (TileResult& r : results) {
        if (!r.data) continue;
        // The mesh owns and frees tile data once added.
        if (dtStatusFailed(native->mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // A refused tile still belongs to this code. Tiles added earlier belong to the mesh
            // and were set to null in results, so freeAll() releases only those not yet added.
            dtFree(r.data);
            r.data = nullptr;
            freeAll();
            return NavMeshData::failed("could not add a tile to the navmesh", settings);
        }
        r.data = nullptr;
        ++tiles;
        polygons += r.polygons;
    }
    if (tiles == 0) {
        return NavMeshData::failed(
            "nothing is walkable (ground triangles need cross(b - a, c - a) pointing up)", settings);
    }

    std::shared_ptr<NavMeshData> data(new NavMeshData());
    data->native_ = std::move(native);
    data->settings_ = settings;
    data->tileCount_ = tiles;
    data->polygonCount_ = polygons;
    // These are the bounds of the input triangles, without the drop of one cell height that the
    // tiles received.
    data->boundsMin_ = grid.bmin;
    data->boundsMax_ = grid.bmax;
    data->buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Reached only on success; a failed build returns without reporting 1.
    if (report) report(1.0f);
    return data;
}

}  // namespace platform::nav
