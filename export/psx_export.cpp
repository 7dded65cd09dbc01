// psx_export.cpp — ExportPsx and the building of the PlayStation polygon records,
// the shared vertex table, the floor boxes and their neighbour links.
#include "export/psx_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/byte_io.h"
#include "base/host.h"
#include "base/key_index.h"
#include "document/texture_names.h"
#include "export/export_indexes.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"

// The export's shared vertex table and the colour of each vertex. AddPsxVertex fills them in
// first-use order, and PsxVertexCount is the length in use.
MapVertex PsxVertices[PSX_MAX_VERTICES];
PsxVertexColour PsxVertexColours[PSX_MAX_VERTICES];
int PsxVertexCount = 0;
// Set when a vertex does not fit. Building carries on with index 0 for such corners, and
// BuildPsxRecords refuses once all records are built.
bool PsxVerticesOverflowed = false;

namespace {

// Caption of the refusals for data the PlayStation map cannot hold.
constexpr const char* EXPORT_REFUSED_CAPTION = "Could not export to PSX";

// trunc(value) as the C conversion to an integer would give it, kept to its low 16
// bits; values beyond the 32-bit range (and NaN) are pinned instead of being undefined.
uint16_t TruncLow16(double value) {
    // NaN is the only value that does not equal itself, so NaN maps to 0.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) value = 2147483647.0;
    if (value <= -2147483648.0) value = -2147483648.0;
    // Example: 70000.9 truncates to 70000 and keeps 70000 - 65536 = 4464; -1.5 truncates to -1 and
    // is written as 65535.
    return static_cast<uint16_t>(static_cast<int32_t>(value));
}

// The polygon corner that record corner k comes from: a quad's record lists its corners
// 3, 2, 0, 1 and a triangle's 2, 1, 0 (anything else is taken as a quad).
int RecordCornerSource(const MapPolygon& polygon, int k) {
    // Record corner k comes from polygon corner quadOrder[k], so a quad's record corner 0 is its
    // polygon corner 3.
    static const int quadOrder[4] = {3, 2, 0, 1};
    static const int triangleOrder[3] = {2, 1, 0};
    return polygon.vertexCount == 3 ? triangleOrder[k] : quadOrder[k];
}

void Refuse(const std::string& text) {
    HostMessageBox(text.c_str(), EXPORT_REFUSED_CAPTION, true, ICON_WARNING);
}

// Releases the set list on every way out of the export.
struct PvsScope {
    // The destructor runs on every return from Build once the scope exists, refusals included.
    ~PvsScope() { PvsEnd(); }
};

// Every textured polygon's texture must be in the library; the export reads the
// slot's video-memory position and depth and the ".tui" its file name. Refuses,
// naming the missing files, after the statistics passed.
bool CheckTexturesInLibrary() {
    std::vector<MissingTexture> missing = FindMissingTextures();
    if (missing.empty()) return true;
    // Counts polygons across all missing names. For example, two floors and one wall under one
    // name give "3 polygons use".
    size_t polygons = 0;
    for (const MissingTexture& m : missing)
        polygons += m.floors.size() + m.walls.size();
    Refuse(std::to_string(polygons) + (polygons == 1 ? " polygon uses" : " polygons use") +
           " textures that are not in the texture library: " + MissingTextureNames(missing) +
           ".\nPut the files into the texture folder " + TextureDirectory +
           " and open the map again.\nNothing was written.");
    return false;
}

void WriteEntities(ByteWriter& out) {
    // The count is written before the records. Entities with lightEnabled == 1 are skipped in both
    // passes, so the count matches the records that follow it.
    uint32_t count = 0;
    for (int i = 0; i < doc.numEntities; i++)
        if (doc.entities[i].lightEnabled != 1) count++;
    out.U32(count);
    for (int i = 0; i < doc.numEntities; i++) {
        const Entity& e = doc.entities[i];
        if (e.lightEnabled == 1) continue;
        // Positions go through TruncLow16, so values out of range, or NaN, are still written as
        // defined 16-bit values.
        out.U16(TruncLow16(e.x));
        out.U16(TruncLow16(e.y));
        out.U16(TruncLow16(e.z));
        // Only the low 16 bits of the id are kept.
        out.U16(static_cast<uint16_t>(e.id));
        char name[sizeof e.name] = {};
        // Copies at most sizeof name - 1 characters into the zeroed buffer, so the written field
        // always ends with a zero byte.
        std::memcpy(name, e.name, strnlen(e.name, sizeof e.name - 1));
        // The name field has a fixed length, so every entity record is 8 bytes plus sizeof name.
        out.Bytes(name, sizeof name);
    }
}

} // namespace

std::string ExportDetailsText() {
    long texturedFloors = 0, untexturedFloors = 0;
    long texturedQuads = 0, untexturedQuads = 0;
    long texturedTriangles = 0, untexturedTriangles = 0;
    for (int f = 0; f < doc.numFloors; f++) {
        // Floors are counted as quads whatever their vertex count.
        if (doc.floors[f].textureState == TEXTURE_STATE_TEXTURED)
            texturedFloors++;
        else
            untexturedFloors++;
    }
    const MapPolygon* walls = ActiveWalls();
    for (int w = 0; w < doc.numWalls; w++) {
        bool textured = walls[w].textureState == TEXTURE_STATE_TEXTURED;
        // Walls with a vertex count other than 3 or 4 are counted in neither group.
        if (walls[w].vertexCount == 4) (textured ? texturedQuads : untexturedQuads)++;
        if (walls[w].vertexCount == 3) (textured ? texturedTriangles : untexturedTriangles)++;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "Export details.\n\nTextured Floor Quads       %ld\nUntextured Floor Quads      %ld\n\n"
                  "Textured Wall Quads        %ld\nUntextured Wall Quads       %ld\n\n"
                  "Textured Wall Triangles    %ld\nUntextured Wall Triangles   %ld\n\n",
                  texturedFloors, untexturedFloors, texturedQuads, untexturedQuads, texturedTriangles,
                  untexturedTriangles);
    return text;
}

bool CheckExport() {
    std::string text = ExportDetailsText();
    bool untextured = false;
    // Untextured is decided by the same predicates the export uses, so a wall with a vertex count
    // other than 3 or 4 never blocks the export.
    for (int f = 0; f < doc.numFloors; f++)
        if (PsxFloorUntextured(doc.floors[f])) untextured = true;
    const MapPolygon* walls = ActiveWalls();
    for (int w = 0; w < doc.numWalls; w++)
        if (PsxWallUntextured(walls[w])) untextured = true;
    // The statistics are shown in both outcomes; only an untextured polygon returns false.
    if (untextured) {
        HostMessageBox(text.c_str(), "Could not export to PSX.  Untextured Polygons Present", true,
                       ICON_WARNING);
        return false;
    }
    HostMessageBox(text.c_str(), "Abouy to Export to PSX.  Everything textured and correct.", true,
                   ICON_INFORMATION);
    return true;
}

uint8_t PsxColourByte(float component) {
    // The scaled value goes through TruncLow16, and the cast keeps its low 8 bits, so a product of
    // 256.0 is written as 0.
    return static_cast<uint8_t>(TruncLow16(component * PSX_COLOUR_SCALE));
}

int FindPsxVertex(const MapVertex& vertex) {
    // A linear scan for exactly equal coordinates, so building the table this way costs time
    // quadratic in the vertex count.
    for (int i = 0; i < PsxVertexCount; i++) {
        const MapVertex& v = PsxVertices[i];
        if (v.x == vertex.x && v.y == vertex.y && v.z == vertex.z) return i;
    }
    return -1;
}

int AddPsxVertex(const MapVertex& vertex, const VertexColour& colour) {
    // In indexed mode each new vertex is also filed in the index, so later lookups find it there.
    const bool indexed = ExportIndexesActive();
    int found = indexed ? FindPsxVertexIndexed(vertex) : FindPsxVertex(vertex);
    if (found >= 0) return found;
    // On overflow the corner is pointed at vertex 0, and the flag makes BuildPsxRecords refuse
    // later.
    if (PsxVertexCount >= PSX_MAX_VERTICES) {
        PsxVerticesOverflowed = true;
        return 0;
    }
    PsxVertices[PsxVertexCount] = vertex;
    PsxVertexColours[PsxVertexCount] = {PsxColourByte(colour.r), PsxColourByte(colour.g),
                                        PsxColourByte(colour.b)};
    if (indexed) FilePsxVertex(PsxVertexCount, vertex);
    // Returns the index of the new vertex, then grows the count.
    return PsxVertexCount++;
}

bool PsxFloorUntextured(const MapPolygon& floor) {
    return floor.textureState != TEXTURE_STATE_TEXTURED;
}

bool PsxWallUntextured(const MapPolygon& wall) {
    // Unlike floors, only walls with 3 or 4 corners count as untextured.
    return (wall.vertexCount == 4 || wall.vertexCount == 3) && wall.textureState != TEXTURE_STATE_TEXTURED;
}

bool PsxTextureInLibrary(int32_t texId) {
    return texId >= 0 && texId < TextureCount;
}

int PsxRecordCornerCount(const MapPolygon& polygon) {
    // Polygons with any other vertex count have no record corners, so they add no vertices.
    return polygon.vertexCount == 4 || polygon.vertexCount == 3 ? polygon.vertexCount : 0;
}

int PsxRecordCorner(const MapPolygon& polygon, int k) {
    return polygon.vertexIndex[RecordCornerSource(polygon, k)];
}

int CountPsxVertices() {
    // Kept from one count to the next, so that each count reuses the same storage.
    static KeyIndex positions;
    // The index is cleared and sized to PSX_MAX_VERTICES before each count.
    positions.Reset(PSX_MAX_VERTICES);
    int count = 0;
    auto countCorners = [&](const MapPolygon& polygon, const MapVertex* table) {
        const int corners = PsxRecordCornerCount(polygon);
        for (int k = 0; k < corners; k++) {
            const MapVertex& v = table[PsxRecordCorner(polygon, k)];
            // Corners are keyed by position, so corners at one place are counted once. This
            // matches AddPsxVertex, which also merges equal positions.
            const uint64_t key = SpaceKey(v.x, v.y, v.z);
            if (positions.First(key) != -1) continue;
            positions.Add(key, count++);
        }
    };
    // Floors first, then the active walls, each in record-corner order, as the export visits them.
    for (int f = 0; f < doc.numFloors; f++)
        countCorners(doc.floors[f], doc.vertices);
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    for (int w = 0; w < doc.numWalls; w++)
        countCorners(walls[w], side);
    return count;
}

void BuildPsxPolygon(PsxPolygon& record, const MapPolygon& polygon, const MapVertex* vertexTable,
                     const VertexColour* colourTable) {
    // The textured flag is set first, so a record left by an early return still carries it.
    record.flags = PSX_FLAG_TEXTURED;
    // An out-of-range slot leaves the record with the flag alone, without UVs or corners.
    if (polygon.TexId < 0 || polygon.TexId >= MAX_TEXTURES) return; // the export checks this first
    const TextureSlot& s = Textures[polygon.TexId];

    int corners = polygon.vertexCount == 3 ? 3 : 4;
    for (int i = 0; i < corners; i++) {
        const TexCoord& t = polygon.uv[RecordCornerSource(polygon, i)];
        // Scales u to texel columns 0..w-1. For example, width 64 and u = 0.5 give 31.5, which
        // truncates to 31.
        record.uv[i][0] = TruncLow16((s.p.w - 1) * t.u);
        record.uv[i][1] = TruncLow16((s.p.h - 1) * t.v);
    }
    record.textureX = s.p.x;
    record.textureY = s.p.y;

    // Any depth other than 4, 8 or 16 bits shows a message and returns before the colour table and
    // corners are set, so the record's corners stay 0.
    switch (DepthOfFlags(s.TimFlags)) {
    case TIM_MODE_4BIT:
        record.flags |= PSX_FLAG_DEPTH_4BIT;
        break;
    case TIM_MODE_8BIT:
        record.flags |= PSX_FLAG_DEPTH_8BIT;
        break;
    case TIM_MODE_16BIT:
        record.flags |= PSX_FLAG_DEPTH_16BIT;
        break;
    default:
        HostMessageBox("", "Unknown colour bit depth", false, ICON_NONE);
        return;
    }
    record.clutX = s.ClutRect.x;
    record.clutY = s.ClutRect.y;

    const int recordCorners = PsxRecordCornerCount(polygon);
    // Corners are added only for polygons with 3 or 4 corners, and the shared vertex index is
    // narrowed to 16 bits.
    for (int i = 0; i < recordCorners; i++) {
        const int source = PsxRecordCorner(polygon, i);
        record.corners[i] = static_cast<uint16_t>(AddPsxVertex(vertexTable[source], colourTable[source]));
    }
    if (recordCorners == 4) {
        record.flags |= PSX_FLAG_QUAD;
        // Record corners 0 and 3 come from polygon corners 3 and 1; when their heights are equal,
        // the quad gets the level-edge flag.
        if (PsxVertices[record.corners[0]].y == PsxVertices[record.corners[3]].y)
            record.flags |= PSX_FLAG_LEVEL_EDGE;
    } else if (recordCorners == 3) {
        record.flags |= PSX_FLAG_TRIANGLE;
    } else {
        HostMessageBox("Shite ya pant, its karked!!", nullptr, false, ICON_ERROR);
    }
}

void ComputeFloorBox(PsxPolygon& record) {
    // The opposite extremes as starting values let the first corner set all four bounds.
    int maxX = -31999, minX = 31999, maxZ = -31999, minZ = 31999;
    for (int i = 0; i < 4; i++) {
        const MapVertex& v = PsxVertices[record.corners[i]];
        if (v.x > maxX) maxX = v.x;
        if (v.x < minX) minX = v.x;
        if (v.z > maxZ) maxZ = v.z;
        if (v.z < minZ) minZ = v.z;
    }
    record.maxX = static_cast<int16_t>(maxX);
    record.minX = static_cast<int16_t>(minX);
    record.maxZ = static_cast<int16_t>(maxZ);
    record.minZ = static_cast<int16_t>(minZ);
}

uint16_t FindFloorRecordContaining(const PsxPolygon* records, int count, int px, int pz) {
    for (int i = 0; i < count; i++) {
        const PsxPolygon& r = records[i];
        // The comparisons are strict, so a point on a box edge belongs to no box, and the first
        // match in record order wins.
        if (r.minX < px && px < r.maxX && r.minZ < pz && pz < r.maxZ) return static_cast<uint16_t>(i);
    }
    return PSX_NO_LINK;
}

void LinkFloorNeighbours(PsxPolygon* records, int count) {
    // Links, from the boxes before any margin.
    const bool indexed = ExportIndexesActive();
    if (indexed) BuildFloorRecordIndex(records, count);
    // This local name hides the global function and picks either the indexed search or the scan.
    auto FindFloorRecordContaining = indexed ? FindFloorRecordContainingIndexed : ::FindFloorRecordContaining;
    for (int i = 0; i < count; i++) {
        PsxPolygon& r = records[i];
        int x1 = r.maxX, x0 = r.minX, z1 = r.maxZ, z0 = r.minZ;
        // Middle example: z0 = 0 and z1 = 100 give 50. Odd spans round toward the upper bound: z0
        // = 0 and z1 = 101 give 101 - 50 = 51.
        int midZ = z1 - (z1 - z0) / 2;
        int midX = x1 - (x1 - x0) / 2;
        // Probes 10 units beyond each side, at the middle of the other axis. For example, a box
        // with x from 0 to 100 probes x = 110.
        r.link[LINK_PLUS_X] = FindFloorRecordContaining(records, count, x1 + 10, midZ);
        r.link[LINK_MINUS_X] = FindFloorRecordContaining(records, count, x0 - 10, midZ);
        r.link[LINK_PLUS_Z] = FindFloorRecordContaining(records, count, midX, z1 + 10);
        r.link[LINK_MINUS_Z] = FindFloorRecordContaining(records, count, midX, z0 - 10);
    }
    // Step test: the first corner pair on a common x (or z) line decides whether the
    // neighbour meets this floor at the same height.
    for (int i = 0; i < count; i++) {
        PsxPolygon& r = records[i];
        for (int s = 0; s < 4; s++) {
            if (r.link[s] == PSX_NO_LINK) continue;
            const PsxPolygon& other = records[r.link[s]];
            bool alongX = s == LINK_PLUS_X || s == LINK_MINUS_X;
            bool decided = false;
            // Only the first corner pair on a common line decides. When no pair shares a line, the
            // link is kept.
            for (int j = 0; j < 4 && !decided; j++) {
                const MapVertex& a = PsxVertices[other.corners[j]];
                for (int k = 0; k < 4 && !decided; k++) {
                    const MapVertex& b = PsxVertices[r.corners[k]];
                    if (alongX ? a.x == b.x : a.z == b.z) {
                        // A difference in height drops the link, so that side gets a margin below.
                        if (a.y != b.y) r.link[s] = PSX_NO_LINK;
                        decided = true;
                    }
                }
            }
        }
    }
    // Margins on the sides without a neighbour.
    for (int i = 0; i < count; i++) {
        PsxPolygon& r = records[i];
        // This pass runs after every link is decided, because the probes above read the other
        // records' boxes before they are shrunk.
        if (r.link[LINK_PLUS_X] == PSX_NO_LINK) r.maxX = static_cast<int16_t>(r.maxX - PSX_MARGIN);
        if (r.link[LINK_MINUS_X] == PSX_NO_LINK) r.minX = static_cast<int16_t>(r.minX + PSX_MARGIN);
        if (r.link[LINK_PLUS_Z] == PSX_NO_LINK) r.maxZ = static_cast<int16_t>(r.maxZ - PSX_MARGIN);
        if (r.link[LINK_MINUS_Z] == PSX_NO_LINK) r.minZ = static_cast<int16_t>(r.minZ + PSX_MARGIN);
    }
}

// The order of the writes is the record layout in the file.
void WritePsxPolygon(ByteWriter& out, const PsxPolygon& r) {
    out.I16(r.maxX);
    out.I16(r.minX);
    out.I16(r.maxZ);
    out.I16(r.minZ);
    for (uint16_t link : r.link)
        out.U16(link);
    for (uint16_t corner : r.corners)
        out.U16(corner);
    out.U16(r.flags);
    out.U16(r.pvsEntry);
    for (const auto& uv : r.uv) {
        out.U16(uv[0]);
        out.U16(uv[1]);
    }
    out.I16(r.textureX);
    out.I16(r.textureY);
    out.I16(r.clutX);
    out.I16(r.clutY);
    out.U64(0); // 8 reserved bytes
}

bool BuildPsxRecords(std::vector<PsxPolygon>& records, bool indexed, const PvsSightSets* sight) {
    // Index mode stays in force for the whole build and ends when the scope ends.
    ExportIndexScope indexScope(indexed);
    if (!PvsBegin()) {
        Refuse("Not enough memory for the potentially visible sets.\nNothing was written.");
        return false;
    }
    // A record left without corners reads vertex 0; it is zero rather than stale.
    std::memset(PsxVertices, 0, sizeof PsxVertices);
    PsxVertexCount = 0;
    PsxVerticesOverflowed = false;

    const int numFloors = doc.numFloors;
    const int numPolygons = doc.numFloors + doc.numWalls;
    try {
        // Records start zeroed. Running out of memory returns false without a message.
        records.assign(static_cast<size_t>(numPolygons), PsxPolygon{});
    } catch (const std::bad_alloc&) {
        return false;
    }

    char text[600];
    for (int f = 0; f < numFloors; f++) {
        PsxPolygon& r = records[f];
        BuildPsxPolygon(r, doc.floors[f], doc.vertices, doc.vertexColours);
        ComputeFloorBox(r);
        // Only a warning; the build carries on.
        if (PvsEntryCount >= PVS_MAX_ENTRIES) {
            std::snprintf(text, sizeof text, "pvs dangerously close to overflowing, %s %d", __FILE__,
                          __LINE__);
            HostMessageBox(text, nullptr, false, ICON_WARNING);
        }
        if (PvsListFull(__FILE__, __LINE__)) {
            std::snprintf(text, sizeof text, "Failed on poly %d\n", f);
            HostMessageBox(text, nullptr, false, ICON_NONE);
            return false;
        }
        // With sets in sight, each floor's run is copied from them; otherwise the set is gathered
        // from the map, through the index or by scanning.
        int entry =
            sight ? PvsAddRun(sight->Run(f), sight->Count(f))
                  : PvsAddPolygon(doc.floors[f], ExportIndexesActive() ? PvsGatherSetIndexed : PvsGatherSet);
        if (entry < 0) {
            std::snprintf(text, sizeof text,
                          "The potentially visible sets need more than the %d list places at floor %d.\n"
                          "Nothing was written.",
                          PVS_LIST_SIZE, f);
            Refuse(text);
            return false;
        }
        // The entry index is stored in 16 bits.
        r.pvsEntry = static_cast<uint16_t>(entry);
    }

    // Only floors are linked, after every floor box exists and before the walls are added.
    LinkFloorNeighbours(records.data(), numFloors);

    const MapPolygon* walls = ActiveWalls();
    // Wall records follow the floors, so wall w is record numFloors + w.
    for (int w = 0; w < doc.numWalls; w++)
        BuildPsxPolygon(records[numFloors + w], walls[w], ActiveSideVertices(), doc.sideVertexColours);

    // Tested after the walls, so an overflow caused by wall corners is caught as well.
    if (PsxVerticesOverflowed) {
        std::snprintf(text, sizeof text,
                      "The map needs more than %d PlayStation vertices, the most the PlayStation map "
                      "holds.\nNothing was written.",
                      PSX_MAX_VERTICES);
        Refuse(text);
        return false;
    }

    // Sets, nearest first, measured between first PlayStation corners.
    static std::vector<MapVertex> measuringPoints;
    measuringPoints.resize(static_cast<size_t>(numPolygons));
    for (int k = 0; k < numPolygons; k++)
        measuringPoints[k] = PsxVertices[records[k].corners[0]];
    for (int f = 0; f < numFloors; f++)
        (indexed ? PvsSortEntry : PvsSortEntryLiteral)(
            records[f].pvsEntry, PsxVertices[records[f].corners[0]], measuringPoints.data());

    // A list whose runs would start past the addressable places keeps each run only up
    // to its cut count; a list that fits stays as it is.
    const int unaddressable = PvsCompactList();
    // A negative result means every run is addressable; otherwise the result is the floor whose
    // run starts too far in.
    if (unaddressable >= 0) {
        std::snprintf(text, sizeof text,
                      "The potentially visible set of floor %d would start at list place %d, beyond the "
                      "%d places the PlayStation map can address.\nNothing was written.",
                      unaddressable, static_cast<int>(PvsRunStart(unaddressable)), PVS_MAX_START);
        Refuse(text);
        return false;
    }
    return true;
}

namespace {

// Builds the export's two files; with `indexed` its searches go through the indexes of
// export_indexes.h, otherwise they scan the tables.
bool Build(PsxExportFiles& files, bool indexed) {
    // The statistics and their refusal of untextured polygons come first; textures
    // missing from the library are refused once that check passed.
    if (!CheckExport()) return false;
    // The refusals come in this order: untextured polygons, textures missing from the library,
    // then a problem in the textures-in-use list.
    if (!CheckTexturesInLibrary()) return false;
    const std::string listProblem = TexturesInUseProblem();
    if (!listProblem.empty()) {
        Refuse(listProblem);
        return false;
    }

    // The sets in sight are built before anything of the export's own state is touched.
    const PvsSightSets* sight = nullptr;
    // Sets in sight are taken only for the sight builder. A null result means the user cancelled,
    // and Build returns without a message.
    if (VisibleSetsBuilder == PVS_BUILDER_SIGHT) {
        sight = CurrentSightSets(VisibleSetsSight);
        if (!sight) return false; // cancelled
    }
    // Made before BuildPsxRecords calls PvsBegin, so PvsEnd also runs when PvsBegin fails.
    PvsScope pvsScope;
    // Kept from one export to the next, so that each export reuses the same storage.
    static std::vector<PsxPolygon> records;
    if (!BuildPsxRecords(records, indexed, sight)) return false;
    const int numPolygons = static_cast<int>(records.size());

    ByteWriter out;
    // A size estimate: 16 bytes for the four counts, 12 bytes per vertex (8 for the position, 4
    // for the colour), 8 bytes plus the name per entity, and 4 bytes per entry plus 2 per list
    // place.
    out.bytes.reserve(16 + static_cast<size_t>(numPolygons) * PSX_POLYGON_SIZE + PsxVertexCount * 12u +
                      static_cast<size_t>(doc.numEntities > 0 ? doc.numEntities : 0) *
                          (8 + sizeof(Entity::name)) +
                      PvsEntryCount * 4u + PvsTotal * 2u);
    // File order: polygon records, vertex positions, vertex colours, entities, set entries, then
    // the set list.
    out.U32(static_cast<uint32_t>(numPolygons));
    for (const PsxPolygon& r : records)
        WritePsxPolygon(out, r);
    out.U32(static_cast<uint32_t>(PsxVertexCount));
    for (int i = 0; i < PsxVertexCount; i++) {
        out.I16(PsxVertices[i].x);
        out.I16(PsxVertices[i].y);
        out.I16(PsxVertices[i].z);
        // The reserved field is written as it stands in the table, zeroed at the start of the
        // build.
        out.I16(PsxVertices[i].reserved);
    }
    for (int i = 0; i < PsxVertexCount; i++) {
        out.U8(PsxVertexColours[i].r);
        out.U8(PsxVertexColours[i].g);
        out.U8(PsxVertexColours[i].b);
        // A pad byte makes each colour 4 bytes.
        out.U8(0);
    }
    WriteEntities(out);
    out.U32(static_cast<uint32_t>(PvsEntryCount));
    for (int i = 0; i < PvsEntryCount; i++) {
        out.U16(PvsEntries[i].Count);
        out.U16(PvsEntries[i].Start);
    }
    for (int i = 0; i < PvsTotal; i++)
        out.U16(PvsList[i]);

    files.map = std::move(out.bytes);
    files.texturesInUse = TexturesInUseText();
    return true;
}

// Builds the files and writes them: the map, then the ".tui" beside it.
bool Export(const char* mapPath, bool indexed) {
    PsxExportFiles files;
    // The files are written only when the build succeeded.
    return Build(files, indexed) && WritePsxExport(mapPath, files);
}

} // namespace

bool WritePsxExport(const char* mapPath, const PsxExportFiles& files) {
    // A map path ending in ".tui" is its own list's path: the list would replace the map.
    const std::string listPath = TexturesInUsePath(mapPath);
    // A plain comparison of paths; a second path that names the same file is caught by the next
    // test.
    if (listPath == mapPath) {
        Refuse(std::string("The map file \"") + mapPath +
               "\" has the extension of the textures-in-use list, which would be written over it. "
               "Give the map file another extension.\nNothing was written.");
        return false;
    }
    // So would a list that is the map file under another name: a link between the two,
    // or names a case-insensitive file system takes as one.
    if (SameFileTarget(mapPath, listPath)) {
        Refuse(std::string("The map file \"") + mapPath + "\" and its textures-in-use list \"" + listPath +
               "\" are one file (a link, or names that differ only in case), so the list would be written "
               "over the map. Remove the link or give the map file another name.\nNothing was written.");
        return false;
    }
    // Both files or neither: a failure leaves the previous export as it was.
    std::vector<uint8_t> list(files.texturesInUse.begin(), files.texturesInUse.end());
    std::string error;
    size_t failed = 0;
    std::vector<std::string> changed;
    // Both files go to WriteFilesTogether as one group. `failed` is the position of the file that
    // failed, so 0 means the map file.
    if (!WriteFilesTogether({{mapPath, &files.map}, {listPath, &list}}, &error, &failed, &changed)) {
        // When one file was written, the message names the file that now holds the new export.
        error += changed.empty() ? "\nNeither file was changed."
                                 : "\nOnly " + changed.front() + " was changed: it holds the new export.";
        HostMessageBox(error.c_str(),
                       failed == 0 ? "Could not write PSX Map file" : TEXTURES_IN_USE_FAILED_CAPTION, false,
                       ICON_NONE);
        return false;
    }
    return true;
}

bool ExportPsx(const char* mapPath) {
    // The public entry points: the plain names search through the export indexes, and the Literal
    // versions scan the tables.
    return Export(mapPath, true);
}

bool ExportPsxLiteral(const char* mapPath) {
    return Export(mapPath, false);
}

bool BuildPsxExport(PsxExportFiles& files) {
    return Build(files, true);
}

bool BuildPsxExportLiteral(PsxExportFiles& files) {
    return Build(files, false);
}
