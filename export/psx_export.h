// psx_export.h — the PlayStation map export: polygon records with texel coordinates
// and video-memory addresses, shared vertices with baked colours, the non-light
// entities, floor neighbour links and the potentially visible sets, plus the
// textures-in-use (".tui") list beside the map file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/map_document.h"
#include "export/psx_records.h"
#include "export/textures_in_use.h"

constexpr int PSX_COLOUR_SCALE = 70;   // vertex colour 1.0 becomes the byte 70
constexpr int PSX_MARGIN = 200;        // a floor's box is pulled in by this on sides without a link

// Polygon flags.
constexpr uint16_t PSX_FLAG_TRIANGLE = 0x01;
constexpr uint16_t PSX_FLAG_QUAD = 0x02;
constexpr uint16_t PSX_FLAG_TEXTURED = 0x08;
constexpr uint16_t PSX_FLAG_LEVEL_EDGE = 0x10; // quad whose record corners 0 and 3 share a height
constexpr uint16_t PSX_FLAG_DEPTH_4BIT = 0x60;
constexpr uint16_t PSX_FLAG_DEPTH_8BIT = 0x40;
constexpr uint16_t PSX_FLAG_DEPTH_16BIT = 0x20;

// The exported vertex table, rebuilt by every export.
struct PsxVertexColour {
    uint8_t r, g, b;
};
extern MapVertex PsxVertices[PSX_MAX_VERTICES];
extern PsxVertexColour PsxVertexColours[PSX_MAX_VERTICES];
extern int PsxVertexCount;
// Set when AddPsxVertex found the table full; the export then refuses.
extern bool PsxVerticesOverflowed;

// The whole export to `mapPath` and the ".tui" beside it. Shows the statistics and
// refuses untextured polygons, then textures missing from the library; writes nothing
// unless everything could be built. The visible sets are those VisibleSetsBuilder names
// (pvs_sight.h); building the sets in sight reports its progress through the host, and
// cancelling it stops the export.
// True only when both files were written.
bool ExportPsx(const char* mapPath);
// The same export with plain scans for the shared vertices, the neighbour links and
// the visible sets: the reference the indexed export is checked against.
bool ExportPsxLiteral(const char* mapPath);

// The bytes of the two files an export writes.
struct PsxExportFiles {
    std::vector<uint8_t> map;  // the PlayStation map
    std::string texturesInUse; // the ".tui" list
};
// All of ExportPsx short of writing: the statistics, the checks and refusals with their
// messages, and the bytes of both files. False when the export is refused.
bool BuildPsxExport(PsxExportFiles& files);
// The same with the plain scans of ExportPsxLiteral.
bool BuildPsxExportLiteral(PsxExportFiles& files);
// The writing step of ExportPsx: both built files or neither, the list refused when it
// would land on the map file. False after its message.
bool WritePsxExport(const char* mapPath, const PsxExportFiles& files);

// The building step of the export, without its checks and without writing: fills
// `records` (floors in floor order, then the current walls), the exported vertex table
// and the sorted visible sets (PvsEntries, PvsList; release them with PvsEnd), with
// the indexes or (`indexed` false) the plain scans. Polygons that are not textured or
// whose texture is not in the library get records that must not be used. False, after
// its message, when the map does not fit the PlayStation map. With `sight` the sets are
// those sets in sight (built beforehand for the map as it is), otherwise the nearby sets.
struct PvsSightSets;
bool BuildPsxRecords(std::vector<PsxPolygon>& records, bool indexed, const PvsSightSets* sight = nullptr);

// Shows the polygon statistics (owned by the frame). True when every polygon is
// textured and the export may go on.
bool CheckExport();
// The statistics text of the export ("Export details. ...").
std::string ExportDetailsText();

// The export's rules, shared with the level check.
// True when the export refuses the floor as untextured.
bool PsxFloorUntextured(const MapPolygon& floor);
// True when the export refuses the wall as untextured (only quads and triangles count).
bool PsxWallUntextured(const MapPolygon& wall);
// True when `texId` names a filled library slot, as every exported polygon's must.
bool PsxTextureInLibrary(int32_t texId);
// Corners of the polygon's record: 4 for a quad, 3 for a triangle, 0 for anything else.
int PsxRecordCornerCount(const MapPolygon& polygon);
// The vertex index (into the polygon's own vertex table) of record corner k: a quad's
// record lists its corners 3, 2, 0, 1 and a triangle's 2, 1, 0.
int PsxRecordCorner(const MapPolygon& polygon, int k);
// The exported vertices the map needs: the distinct positions (x, y and z) of every
// record corner of the floors and walls, as the export merges them, without touching
// the export's vertex table. The export refuses the map when this passes PSX_MAX_VERTICES
// (a polygon whose texture is not 4-, 8- or 16-bit, which the export leaves without
// corners, is counted all the same).
int CountPsxVertices();

// Fills `record` (already zeroed) from a textured polygon whose corners index
// `vertexTable` and whose lighting is `colourTable`.
void BuildPsxPolygon(PsxPolygon& record, const MapPolygon& polygon, const MapVertex* vertexTable,
                     const VertexColour* colourTable);
// Index of the exported vertex at the vertex's position, appending it with its colour
// when new. When the table is full: sets PsxVerticesOverflowed and returns 0.
int AddPsxVertex(const MapVertex& vertex, const VertexColour& colour);
// The literal vertex search: first exported vertex with the same x, y and z, or -1.
int FindPsxVertex(const MapVertex& vertex);
// The byte a lighting component becomes: low 8 bits of trunc(component x 70).
uint8_t PsxColourByte(float component);

// Bounding box of a floor record over its four record corners.
void ComputeFloorBox(PsxPolygon& record);
// Links, step test and margins of the `count` floor records.
void LinkFloorNeighbours(PsxPolygon* records, int count);
// The literal containment search: first record whose box strictly contains
// (px, pz), or PSX_NO_LINK.
uint16_t FindFloorRecordContaining(const PsxPolygon* records, int count, int px, int pz);

// Appends the 60-byte file image of a record.
class ByteWriter;
void WritePsxPolygon(ByteWriter& out, const PsxPolygon& record);
