// map_document.h — the one map the editor holds: records, fixed-capacity tables and
// the values saved with the map.
//
// Everything lives in the process-wide `doc`. Records refer to each other by table
// index, never by pointer. Every table sits beside its count; appending goes through
// a function that checks the capacity first and refuses (with a message) when full.
#pragma once

#include <cstdint>

// Capacities. They are part of the map file's contract (counts above them are
// refused on loading) and of the PlayStation export (16-bit vertex indices).
constexpr int MAX_VERTICES = 8000;       // floor-grid corners, 4 per tile
constexpr int MAX_FLOORS = 2000;         // floor polygons
constexpr int MAX_WALLS = 2000;          // walls per wall bank
constexpr int MAX_SIDE_VERTICES = 8000;  // wall corners per wall bank
constexpr int MAX_ENTITIES = 1024;       // entities (lights and markers)
constexpr int MAX_SELECTION = 4000;      // selection entries: every floor and every wall once
// Distinct texture names kept while their textures are missing: one for every polygon
// a map holds, so that no name of a map is ever lost.
constexpr int MAX_KEPT_NAMES = MAX_FLOORS + MAX_WALLS;
constexpr int KEPT_NAME_SIZE = 256;      // a kept name with its terminator (the file's names have <= 255 bytes)

constexpr int TILESIZE = 600;    // edge of a floor tile and spacing of the grid
constexpr int WALL_SLICE = 128;  // height of one generated wall quad
constexpr int HEIGHT_STEP = 64;  // the toolbox moves heights by this much

// Values of MapPolygon::textureState.
constexpr int32_t TEXTURE_STATE_TEXTURED = 1;
constexpr int32_t TEXTURE_STATE_UNTEXTURED = 4;

// Values of SelectionEntry::kind.
constexpr int32_t SELECT_FLOOR = 1;
constexpr int32_t SELECT_WALL = 2;

// Values of RenderMode.
constexpr int32_t RENDER_TEXTURED = 0;
constexpr int32_t RENDER_WIREFRAME = 1;
constexpr int32_t RENDER_SOLID = 2;

// A floor-grid corner. y is the height and grows downward (smaller y is higher).
struct MapVertex {
    int16_t x;
    int16_t y;
    int16_t z;
    int16_t reserved;  // no meaning; kept and saved as it is
};

// A corner of a generated wall; same layout as MapVertex.
using SideVertex = MapVertex;

struct TexCoord {
    double u;
    double v;
};

// A floor polygon or a wall.
struct MapPolygon {
    int32_t vertexCount;      // 4 (quad) or 3 (triangle)
    uint16_t vertexIndex[4];  // floors index doc.vertices, walls their bank's sideVertices
    uint8_t edgeFlags[4];     // edge k (corner k to k+1): 1 outline, 0 smooth shared edge
    uint8_t colour[3];        // display colour red, green, blue, 128..254
    uint8_t reserved1;
    int32_t textureState;  // 1 textured, 4 untextured (2 is drawn but never produced)
    int32_t TexId;         // texture slot index; meaningful only when textured; -1 = not found
    int32_t reserved2;
    // 1 + index into doc.keptNames: the texture name the polygon was loaded with while
    // no library texture has that name (TexId is then -1); 0 for none. Not in the file
    // as such: the kept name is written where the texture name goes.
    int32_t keptName;
    int32_t spare;  // always 0; keeps uv on its 8-byte boundary with no hidden bytes
    TexCoord uv[4];  // texture coordinates of corners 0..3
};

// A named point; a light source when lightEnabled is 1.
struct Entity {
    int32_t id;     // its index in doc.entities, written when the dialog stores it
    char name[20];  // NUL-terminated, at most 19 characters
    float x, y, z;
    int32_t lightEnabled;      // 1 = takes part in vertex lighting
    float red, green, blue;    // light colour 0..1
    float intensity;           // reach is intensity x 600 world units
};

struct SelectionEntry {
    int32_t kind;   // SELECT_FLOOR or SELECT_WALL
    int32_t index;  // into doc.floors (kind 1) or the active bank's walls (kind 2)
};

struct VertexColour {
    float r, g, b;  // 1.0 = full intensity; not clamped
};

// Only y means something: the current editing height.
struct WorkPlane {
    int16_t x, y, z, reserved;
};

// One generation of walls with their own corners.
struct WallBank {
    MapPolygon walls[MAX_WALLS];
    SideVertex sideVertices[MAX_SIDE_VERTICES];
};

// The preview camera's height in a new document and after Preview > Reset Camera.
constexpr double PREVIEW_START_HEIGHT = 50.0;

struct MapDocument {
    // Values saved with the map, in file order where it matters.
    int32_t formatVersion;  // 1; a loaded value is kept and written back
    WorkPlane workPlane;    // workPlane.y: editing height
    int32_t TopX, TopY, TopZ;  // top view position
    double zoom;               // top view zoom
    double previewPitch, CamY, cameraSpare;
    double previewX, previewY, previewZ;
    uint8_t misc1[8], misc2[8];  // unused; loaded values are written back unchanged
    int32_t RenderMode;          // RENDER_TEXTURED, RENDER_WIREFRAME or RENDER_SOLID
    float moveSpeed;             // preview movement speed
    double previewYaw;

    MapVertex vertices[MAX_VERTICES];
    int32_t numVertices;

    MapPolygon floors[MAX_FLOORS];
    int32_t numFloors;

    WallBank wallBanks[2];
    int32_t activeWallBank;    // 0 or 1: the bank holding the current walls
    int32_t numWalls;          // walls in the active bank
    int32_t numSideVertices;   // side vertices in the active bank
    int32_t previousNumWalls;  // walls in the inactive bank (the previous generation)

    Entity entities[MAX_ENTITIES];
    int32_t numEntities;

    SelectionEntry selection[MAX_SELECTION];
    int32_t numSelected;

    VertexColour vertexColours[MAX_VERTICES];           // lighting of vertices[i]
    VertexColour sideVertexColours[MAX_SIDE_VERTICES];  // lighting of the active sideVertices[i]

    int32_t edgeFlagsDirty;  // 1 when floor edgeFlags must be recomputed before the top view draws

    // Texture names a loaded map gave polygons whose textures were not found, each
    // once, NUL-terminated; MapPolygon::keptName refers to them.
    char keptNames[MAX_KEPT_NAMES][KEPT_NAME_SIZE];
    int32_t numKeptNames;
};

// The document. Zero-initialised storage; ResetDocument gives the initial values.
extern MapDocument doc;

// Sets every table count to 0 and every saved value to its initial value
// (formatVersion 1, zoom 10, previewY PREVIEW_START_HEIGHT, moveSpeed 1, the rest 0; bank 0 active).
void ResetDocument();

// The active bank's walls and side vertices.
inline MapPolygon* ActiveWalls() { return doc.wallBanks[doc.activeWallBank].walls; }
inline SideVertex* ActiveSideVertices() { return doc.wallBanks[doc.activeWallBank].sideVertices; }
// The inactive bank (previous generation), read only by wall generation.
inline MapPolygon* PreviousWalls() { return doc.wallBanks[1 - doc.activeWallBank].walls; }
inline SideVertex* PreviousSideVertices() { return doc.wallBanks[1 - doc.activeWallBank].sideVertices; }

// A random colour component 128 + (rand() % 127), i.e. 128..254. The generator is
// the C library's, seeded once at start-up (SeedRandom).
uint8_t RandomColourComponent();
// Seeds the colour generator (the editor uses the current time in seconds).
void SeedRandom(unsigned seed);

// A rectangle of whole grid cells in world x and z, as a top-view drag gives it; once
// normalised x0 <= x1 and z1 <= z0, so that (x0, z1) is its smallest corner.
struct GridRect {
    int32_t x0, z0;
    int32_t x1, z1;
};
