// NavMesh: the in-process bake (voxelise the ground, cut out the obstacles, erode by the agent
// radius, build polygons) and the path queries on the result.
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/navigation/NavMeshNative.h"

namespace engine {

namespace {

// Turns ground triangles and obstacle boxes into a Detour mesh of one tile and answers
// nearest-point and path queries on it. Bake validates the input first, because the later steps
// index and divide by its values unchecked. BuildTileData then runs the Recast steps in a fixed
// order, each working on what earlier ones produced, and hands back one block of data that the
// Detour mesh takes over. The queries share that mesh, one query object and one filter.
// NavMeshCache sits in front of Bake and reuses a mesh whose input is equal.
constexpr unsigned short kWalkableFlag = 1;  // the default query filter rejects polygons of flags 0
// Size of the stack buffers in CalculatePath, for polygons and for corners alike. A longer route
// is cut off here and then counts as partial.
constexpr int kMaxPathPolys = 512;
// Size of the search's node pool. A search that uses it up ends at the best polygon found so far
// instead of the goal.
constexpr int kQueryNodes = 2048;

// Does not return, so callers may rely on the tested condition afterwards. A cell size of 0 reads
// "navigation mesh input: settings.cellSize = 0.000000: must be > 0".
[[noreturn]] void Fail(const char* field, const std::string& value, const char* why) {
    std::string message = "navigation mesh input: ";
    message.append(field).append(" = ").append(value).append(": ").append(why);
    throw ArgumentOutOfRangeError(field, message);
}

void Require(bool ok, const char* field, const std::string& value, const char* why) {
    if (!ok) Fail(field, value, why);
}

std::string Str(float f) { return std::to_string(f); }

// "[i]", built by appending (GCC 12 misreports "[" + string at -O3).
std::string Index(size_t i) {
    std::string s(1, '[');
    s.append(std::to_string(i)).append(1, ']');
    return s;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Stops at the first bad value. The order matters: the ground is known to have triangles before
// their indices are checked, and an empty vertex list fails at the first index, so a vertex 0
// exists once this returns.
void Validate(const NavMeshBuildInput& in) {
    if (in.groundTriangles.empty()) Fail("groundTriangles", "[]", "the ground has no triangle");
    if (in.groundTriangles.size() % 3 != 0) {
        Fail("groundTriangles", std::to_string(in.groundTriangles.size()) + " indices", "not a multiple of 3");
    }
    const int nv = static_cast<int>(in.groundVertices.size());
    for (size_t i = 0; i < in.groundTriangles.size(); ++i) {
        const int idx = in.groundTriangles[i];
        if (idx < 0 || idx >= nv) {
            Fail("groundTriangles", Index(i).append(" = ").append(std::to_string(idx)), "index outside the vertex list");
        }
    }
    for (size_t i = 0; i < in.groundVertices.size(); ++i) {
        if (!Finite(in.groundVertices[i])) Fail("groundVertices", Index(i), "not a finite point");
    }
    for (size_t i = 0; i < in.obstacles.size(); ++i) {
        const NavObstacle& o = in.obstacles[i];
        // Written as a negated conjunction so that a NaN extent, for which every comparison is
        // false, is rejected as well.
        if (!(Finite(o.center) && Finite(o.halfExtents) && o.halfExtents.x >= 0 && o.halfExtents.y >= 0 &&
              o.halfExtents.z >= 0)) {
            Fail("obstacles", Index(i), "needs a finite centre and non-negative half extents");
        }
    }
    const NavMeshBuildSettings& s = in.settings;
    // These conditions state what is allowed, so NaN fails them too. The two cell sizes are
    // divisors in the grid configuration and must not be zero.
    Require(s.agentRadius > 0, "settings.agentRadius", Str(s.agentRadius), "must be > 0");
    Require(s.agentHeight > 0, "settings.agentHeight", Str(s.agentHeight), "must be > 0");
    Require(s.agentMaxClimb >= 0, "settings.agentMaxClimb", Str(s.agentMaxClimb), "must be >= 0");
    Require(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90, "settings.agentMaxSlope", Str(s.agentMaxSlope),
            "must be in [0, 90)");
    Require(s.cellSize > 0, "settings.cellSize", Str(s.cellSize), "must be > 0");
    Require(s.cellHeight > 0, "settings.cellHeight", Str(s.cellHeight), "must be > 0");
}

// Owns the intermediate Recast products of one bake.
struct BakeScratch {
    // False turns off the context's logging and timers.
    rcContext ctx{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // The Recast free functions accept null, so a bake that throws halfway releases just the
    // products it had allocated.
    ~BakeScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

void Check(bool ok, const char* step) {
    if (!ok) throw InvalidOperationError(std::string("navigation mesh bake failed at ") + step);
}

// The obstacle's outline seen from above (convex hull of its eight corners on the ground plane)
// and its lowest and highest point.
std::vector<float> Footprint(const NavObstacle& o, float* minY, float* maxY) {
    std::vector<Vector2> pts;
    *minY = INFINITY;
    *maxY = -INFINITY;
    // Each bit of i picks the sign on one axis: i = 5 (binary 101) gives +x, -y, +z. The rotation
    // is applied before the centre is added, so a tilted box gets its true outline and height
    // range.
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? o.halfExtents.x : -o.halfExtents.x, (i & 2) ? o.halfExtents.y : -o.halfExtents.y,
                      (i & 4) ? o.halfExtents.z : -o.halfExtents.z);
        Vector3 w = o.center + o.rotation * local;
        pts.push_back({w.x, w.z});
        *minY = std::min(*minY, w.y);
        *maxY = std::max(*maxY, w.y);
    }
    // The hull walk below needs the points ordered by x, ties by y, which holds the world z here.
    std::sort(pts.begin(), pts.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o2, a, b turn left. Popping on <= 0 also drops collinear and duplicate points,
    // so the eight corners of an upright box, which coincide in pairs, leave four.
    auto cross = [](const Vector2& o2, const Vector2& a, const Vector2& b) {
        return (a.x - o2.x) * (b.y - o2.y) - (a.y - o2.y) * (b.x - o2.x);
    };
    // The two passes together never store more than twice the number of points.
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Second pass, backwards along the other side. The bound t keeps it from popping points that
    // the first pass settled.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is a repeat and is
    // dropped.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> verts;
    // The height stays 0 because the area marking reads just x and z of the outline and takes the
    // vertical range separately.
    for (const Vector2& p : hull) verts.insert(verts.end(), {p.x, 0.0f, p.y});
    return verts;
}

// The Recast pipeline, step by step; returns the Detour tile data (owned by the caller).
std::pair<unsigned char*, int> BuildTileData(const NavMeshBuildInput& in) {
    const NavMeshBuildSettings& s = in.settings;
    BakeScratch b;
    // Recast reads the vertices as a flat float array, so Vector3 has to stay three packed floats.
    const auto* verts = &in.groundVertices[0].x;
    const int nv = static_cast<int>(in.groundVertices.size());
    const int nt = static_cast<int>(in.groundTriangles.size() / 3);

    // 1. Grid configuration from the agent size.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent each time: height and radius up, climb down. With cells 0.2
    // high, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2 cells, so no step above
    // 0.4 is accepted.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Edge length is counted in cells: 12 units at a cell size of 0.25 are 48 cells.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their size in units changes with cellSize: 64 cells of
    // 0.25 by 0.25 cover 4 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit per polygon; a higher number would make the tile data step fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Voxel tops round up by up to one cell height; starting the grid just under a whole number of
    // cells below the lowest ground puts that ground's surface (the flat field) at its true height.
    cfg.bmin[1] -= std::ceil(1.0f / cfg.ch) * cfg.ch - 0.01f * cfg.ch;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The grid size is rounded to whole cells, so ground narrower than half a cell in x or z gives
    // 0 here.
    Require(cfg.width > 0 && cfg.height > 0, "groundVertices", "bounds", "the ground has no area");

    // 2. Voxelise the walkable ground.
    b.solid = rcAllocHeightfield();
    Check(b.solid && rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
          "heightfield");
    // Zero is the unwalkable area. The marking call raises just the triangles whose normal points
    // up steeply enough, so a slope that is too steep, or a triangle wound to face down, is still
    // rasterised but not walkable.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts, nv, in.groundTriangles.data(), nt, areas.data());
    Check(rcRasterizeTriangles(&b.ctx, verts, nv, in.groundTriangles.data(), areas.data(), nt, *b.solid,
                               cfg.walkableClimb),
          "rasterize");
    // This filter makes low steps walkable again and would undo the ledge filter's work if it ran
    // after it.
    rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);

    // 3. Cut the obstacles out before eroding, so the agent radius is kept clear around them too.
    b.chf = rcAllocCompactHeightfield();
    Check(b.chf && rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf),
          "compact heightfield");
    for (const NavObstacle& o : in.obstacles) {
        float minY = 0.0f, maxY = 0.0f;
        std::vector<float> outline = Footprint(o, &minY, &maxY);
        // Nine floats are three points. A box with no extent in x and z leaves two points, six
        // floats.
        if (outline.size() < 9) continue;  // a degenerate box covers no ground
        // Ground is blocked where the box reaches into an agent's headroom above it.
        const float bottom = minY - s.agentHeight;
        // For a box from 0 to 1, an agent 1.8 high and a climb of 0.4, ground between -1.8 and 1.4
        // is blocked. A floor at -1 has just 1 unit of room below the box, too little for the
        // agent.
        const float top = maxY + s.agentMaxClimb;
        rcMarkConvexPolyArea(&b.ctx, outline.data(), static_cast<int>(outline.size() / 3), bottom, top, RC_NULL_AREA,
                             *b.chf);
    }
    Check(rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf), "erode");

    // 4. Regions, contours, polygons.
    Check(rcBuildDistanceField(&b.ctx, *b.chf), "distance field");
    // The border size is 0 because the whole field is one tile with no neighbours to join.
    Check(rcBuildRegions(&b.ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
    b.cset = rcAllocContourSet();
    Check(b.cset && rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset), "contours");
    b.pmesh = rcAllocPolyMesh();
    Check(b.pmesh && rcBuildPolyMesh(&b.ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh), "polygons");
    b.dmesh = rcAllocPolyMeshDetail();
    Check(b.dmesh && rcBuildPolyMeshDetail(&b.ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                           *b.dmesh),
          "detail mesh");
    // Recast reports success even when no polygon remains, for example when erosion removes a
    // narrow ground completely, so this needs its own check.
    Check(b.pmesh->npolys > 0, "polygons (nothing walkable is left)");
    for (int i = 0; i < b.pmesh->npolys; ++i) {
        // The polygon mesh comes with its flags at 0, so without this loop the queries would find
        // nothing.
        b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    // 5. One Detour tile.
    dtNavMeshCreateParams p{};
    // These pointers borrow from the scratch object. The tile data is a copy, so the scratch may
    // be freed on return.
    p.verts = b.pmesh->verts;
    p.vertCount = b.pmesh->nverts;
    p.polys = b.pmesh->polys;
    p.polyAreas = b.pmesh->areas;
    p.polyFlags = b.pmesh->flags;
    p.polyCount = b.pmesh->npolys;
    p.nvp = b.pmesh->nvp;
    p.detailMeshes = b.dmesh->meshes;
    p.detailVerts = b.dmesh->verts;
    p.detailVertsCount = b.dmesh->nverts;
    p.detailTris = b.dmesh->tris;
    p.detailTriCount = b.dmesh->ntris;
    // The agent's sizes are passed in world units here, not in the cell counts used above.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, b.pmesh->bmin);
    rcVcopy(p.bmax, b.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The bounding volume tree lets nearest-polygon lookups skip most of the tile.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    Check(dtCreateNavMeshData(&p, &data, &size), "tile data");
    return {data, size};
}

const dtQueryFilter& DefaultFilter() {
    static const dtQueryFilter filter;
    return filter;
}

}  // namespace

// The query refers to the mesh, so it is released first.
NavMesh::Native::~Native() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// A path with fewer than two corners has length 0, and so does an invalid one; check the status
// before reading 0 as arrived.
float NavMeshPath::Length() const {
    float sum = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

std::shared_ptr<NavMesh> NavMesh::Bake(const NavMeshBuildInput& input) {
    Validate(input);
    auto [data, size] = BuildTileData(input);
    auto native = std::make_unique<Native>();
    native->mesh = dtAllocNavMesh();
    // On success the flag hands the data to the mesh, which frees it with the tile.
    if (!native->mesh || dtStatusFailed(native->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a failed init leaves the data ours
        throw InvalidOperationError("navigation mesh bake failed at mesh init");
    }
    native->query = dtAllocNavMeshQuery();
    if (!native->query || dtStatusFailed(native->query->init(native->mesh, kQueryNodes))) {
        throw InvalidOperationError("navigation mesh bake failed at query init");
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<NavMesh>(new NavMesh(input, std::move(native)));
}

// The hash is taken from the member, since the parameter has been moved from by then. This relies
// on input_ being declared before hash_.
NavMesh::NavMesh(NavMeshBuildInput input, std::unique_ptr<Native> native)
    : input_(std::move(input)), hash_(input_.Hash()), native_(std::move(native)) {}

NavMesh::~NavMesh() = default;

int NavMesh::PolygonCount() const {
    const dtNavMesh* mesh = native_->mesh;
    int n = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Unused tile slots have no header.
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

bool NavMesh::SamplePosition(const Vector3& point, const Vector3& halfExtents, Vector3* hit) const {
    dtPolyRef ref = 0;
    float nearest[3];
    native_->query->findNearestPoly(&point.x, &halfExtents.x, &DefaultFilter(), &ref, nearest);
    // A zero reference means no polygon in the box; nearest is then not set, and the caller's hit
    // stays untouched.
    if (!ref) return false;
    if (hit) *hit = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it tight into
// corners. Early returns leave the path empty and PATH_INVALID. Although const, it writes to the
// shared query object's search state, so calls on one mesh must not overlap between threads.
NavMeshPath NavMesh::CalculatePath(const Vector3& from, const Vector3& to, const Vector3& halfExtents) const {
    NavMeshPath path;
    dtNavMeshQuery& q = *native_->query;
    const dtQueryFilter& filter = DefaultFilter();
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    q.findNearestPoly(&from.x, &halfExtents.x, &filter, &startRef, start);
    q.findNearestPoly(&to.x, &halfExtents.x, &filter, &endRef, end);
    if (!startRef || !endRef) return path;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = q.findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path;
    // The last polygon is compared as well, which catches a route cut off by the buffer size.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    // The end point moves onto the last polygon reached, otherwise the final corner would aim at a
    // place outside the chain.
    if (partial) q.closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
    float straight[kMaxPathPolys * 3];
    int ncorners = 0;
    q.findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxPathPolys);
    for (int i = 0; i < ncorners; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PATH_PARTIAL : NavMeshPathStatus::PATH_COMPLETE;
    return path;
}

void NavMesh::DrawDebug(DebugDraw& draw, const Vector4& edgeColor, const Vector4& boundaryColor) const {
    const dtNavMesh* mesh = native_->mesh;
    const Vector3 lift(0.0f, 0.02f, 0.0f);  // above the ground so the lines are not hidden in it
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                const unsigned short nei = poly.neis[j];
                // Neighbours are stored as index + 1, with 0 for the boundary. For an edge between
                // polygons 2 and 5, polygon 2 stores 6 and draws it; polygon 5 stores 3, and 2 < 5
                // skips it.
                if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 < i) continue;  // inner edge drawn by its other polygon
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                draw.Line(Vector3(a[0], a[1], a[2]) + lift, Vector3(b[0], b[1], b[2]) + lift,
                          nei == 0 ? boundaryColor : edgeColor);
            }
        }
    }
}

// Searches linearly, comparing the cheap hash first. A bake that throws leaves both the entries
// and the count unchanged.
std::shared_ptr<NavMesh> NavMeshCache::GetOrBake(const NavMeshBuildInput& input) {
    const uint64_t hash = input.Hash();
    for (const auto& mesh : entries_) {
        // The full comparison guards against two layouts that happen to share a hash.
        if (mesh->LayoutHash() == hash && mesh->Input() == input) return mesh;
    }
    entries_.push_back(NavMesh::Bake(input));
    ++bakes_;
    return entries_.back();
}

}  // namespace engine
