// texture_assign.cpp — putting a texture on the selected polygons.
#include "document/texture_assign.h"

#include "document/map_document.h"
#include "textures/texture_library.h"

namespace {

// The polygon a selection entry names, or nullptr when the entry is stale or of an
// unknown kind.
MapPolygon* SelectedPolygon(const SelectionEntry& entry) {
    if (entry.kind == SELECT_FLOOR && entry.index >= 0 && entry.index < doc.numFloors)
        return &doc.floors[entry.index];
    if (entry.kind == SELECT_WALL && entry.index >= 0 && entry.index < doc.numWalls)
        return &ActiveWalls()[entry.index];
    return nullptr;
}

// Corners of a polygon that can be read: 0..4, capped by the stored count.
int CornerCount(const MapPolygon& polygon) {
    if (polygon.vertexCount < 0) return 0;
    return polygon.vertexCount > 4 ? 4 : polygon.vertexCount;
}

// The corner's vertex, or nullptr when its index lies outside the table it names.
const MapVertex* CornerVertex(int32_t kind, const MapPolygon& polygon, int corner) {
    uint16_t index = polygon.vertexIndex[corner];
    if (kind == SELECT_FLOOR) return index < doc.numVertices ? &doc.vertices[index] : nullptr;
    return index < doc.numSideVertices ? &ActiveSideVertices()[index] : nullptr;
}

void MarkTextured(MapPolygon& polygon, int32_t texId) {
    polygon.TexId = texId;
    polygon.keptName = 0;  // a texture put on anew replaces a name kept from loading
    polygon.textureState = TEXTURE_STATE_TEXTURED;
}

// Least and greatest value of one coordinate over the corners of a kind's entries.
struct Extent {
    bool found = false;
    float least = 0, greatest = 0;

    void Add(float value) {
        if (!found) {
            least = greatest = value;
            found = true;
        } else if (value < least) {
            least = value;
        } else if (value > greatest) {
            greatest = value;
        }
    }
    // Position of value within the extent, 0 at the least and 1 at the greatest; 0
    // when the extent is empty.
    float Fraction(float value) const {
        if (greatest == least) return 0.0f;
        float scale = 1.0f / (greatest - least);
        return (value - least) * scale;
    }
};

using Axis = float (*)(const MapVertex&);
float AxisX(const MapVertex& v) {
    return v.x;
}
float AxisY(const MapVertex& v) {
    return v.y;
}
float AxisZ(const MapVertex& v) {
    return v.z;
}

// Extent of one axis over every readable corner of the selected polygons of a kind.
Extent SelectionExtent(int32_t kind, Axis axis) {
    Extent extent;
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        const SelectionEntry& entry = doc.selection[i];
        if (entry.kind != kind) continue;
        const MapPolygon* polygon = SelectedPolygon(entry);
        if (!polygon) continue;
        for (int c = 0; c < CornerCount(*polygon); ++c)
            if (const MapVertex* v = CornerVertex(kind, *polygon, c)) extent.Add(axis(*v));
    }
    return extent;
}

// Writes spanning coordinates into every selected polygon of a kind.
void SpanKind(int32_t kind, int32_t texId) {
    Axis uAxis = AxisX;
    Axis vAxis = kind == SELECT_FLOOR ? AxisZ : AxisY;
    Extent u = SelectionExtent(kind, uAxis);
    if (!u.found) return;
    if (kind == SELECT_WALL && u.least == u.greatest) {
        // Walls facing along x all share one x: run the texture along z instead.
        uAxis = AxisZ;
        u = SelectionExtent(kind, uAxis);
    }
    Extent v = SelectionExtent(kind, vAxis);
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        const SelectionEntry& entry = doc.selection[i];
        if (entry.kind != kind) continue;
        MapPolygon* polygon = SelectedPolygon(entry);
        if (!polygon) continue;
        for (int c = 0; c < CornerCount(*polygon); ++c) {
            const MapVertex* corner = CornerVertex(kind, *polygon, c);
            if (!corner) continue;
            polygon->uv[c].u = u.Fraction(uAxis(*corner));
            polygon->uv[c].v = v.Fraction(vAxis(*corner));
        }
        MarkTextured(*polygon, texId);
    }
}

} // namespace

void AssignTexturePlain(int32_t texId) {
    static const TexCoord corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        MapPolygon* polygon = SelectedPolygon(doc.selection[i]);
        if (!polygon) continue;
        MarkTextured(*polygon, texId);
        for (int c = 0; c < 4; ++c)
            polygon->uv[c] = corners[c];
    }
}

bool AssignTextureSpanning(int32_t texId) {
    if (doc.numSelected <= 1) return false;
    SpanKind(SELECT_FLOOR, texId);
    SpanKind(SELECT_WALL, texId);
    return true;
}

bool AssignTexture(int32_t texId, bool span) {
    // After a map load the chosen slot may lie beyond the library: no polygon may be
    // given a texture that does not exist.
    if (texId < 0 || texId >= TextureCount || texId >= MAX_TEXTURES) return false;
    if (span) return AssignTextureSpanning(texId);
    AssignTexturePlain(texId);
    return doc.numSelected > 0;
}
