// map_file.cpp — writing the document as a map file, and reading one from disk.
#include "document/map_file.h"

#include <cstring>

#include "base/byte_io.h"
#include "base/file_backups.h"
#include "document/map_document.h"
#include "document/texture_names.h"
#include "textures/texture_library.h"

namespace {

void WriteVertex(ByteWriter& out, const MapVertex& v) {
    out.I16(v.x);
    out.I16(v.y);
    out.I16(v.z);
    out.I16(v.reserved);
}

void WritePolygon(ByteWriter& out, const MapPolygon& p) {
    out.I32(p.vertexCount);
    for (uint16_t index : p.vertexIndex)
        out.U16(index);
    out.Bytes(p.edgeFlags, 4);
    out.Bytes(p.colour, 3);
    out.U8(p.reserved1);
    out.I32(p.textureState);
    out.I32(p.TexId);
    out.I32(p.reserved2);
    for (const TexCoord& uv : p.uv) {
        out.F64(uv.u);
        out.F64(uv.v);
    }
}

void WriteEntity(ByteWriter& out, const Entity& e) {
    out.I32(e.id);
    out.Bytes(e.name, sizeof e.name);
    out.F32(e.x);
    out.F32(e.y);
    out.F32(e.z);
    out.I32(e.lightEnabled);
    out.F32(e.red);
    out.F32(e.green);
    out.F32(e.blue);
    out.F32(e.intensity);
}

// Writes a table's count and its records; a count outside 0..capacity is written as
// the nearest of the two. Returns the count written.
template <typename Record>
int32_t WriteTable(ByteWriter& out, int32_t count, int32_t capacity, const Record* records,
                   void (*write)(ByteWriter&, const Record&)) {
    count = count < 0 ? 0 : (count > capacity ? capacity : count);
    out.I32(count);
    for (int32_t i = 0; i < count; ++i)
        write(out, records[i]);
    return count;
}

// The polygon's texture name: the FileName of the slot its TexId names, whatever its
// texture state; for a TexId outside the slot table the name kept from loading, if any.
void WriteTextureName(ByteWriter& out, const MapPolygon& p) {
    std::string name = PolygonTextureName(p);
    out.I32(static_cast<int32_t>(name.size()));
    out.Bytes(name.data(), name.size());
}

} // namespace

std::vector<uint8_t> SerializeMap() {
    ByteWriter out;
    out.I32(doc.formatVersion);
    WriteVertex(out, MapVertex{doc.workPlane.x, doc.workPlane.y, doc.workPlane.z, doc.workPlane.reserved});
    out.I32(doc.TopX);
    out.I32(doc.TopY);
    out.I32(doc.TopZ);
    out.F64(doc.zoom);
    out.F64(doc.previewPitch);
    out.F64(doc.CamY);
    out.F64(doc.cameraSpare);
    out.F64(doc.previewX);
    out.F64(doc.previewY);
    out.F64(doc.previewZ);

    WriteTable(out, doc.numVertices, MAX_VERTICES, doc.vertices, WriteVertex);
    int32_t numFloors = WriteTable(out, doc.numFloors, MAX_FLOORS, doc.floors, WritePolygon);
    WriteTable(out, doc.numSideVertices, MAX_SIDE_VERTICES, ActiveSideVertices(), WriteVertex);
    int32_t numWalls = WriteTable(out, doc.numWalls, MAX_WALLS, ActiveWalls(), WritePolygon);

    out.Bytes(doc.misc1, sizeof doc.misc1);
    out.Bytes(doc.misc2, sizeof doc.misc2);
    out.I32(doc.RenderMode);
    out.F32(doc.moveSpeed);
    out.F64(doc.previewYaw);
    WriteTable(out, doc.numEntities, MAX_ENTITIES, doc.entities, WriteEntity);

    for (int32_t i = 0; i < numFloors; ++i)
        WriteTextureName(out, doc.floors[i]);
    for (int32_t i = 0; i < numWalls; ++i)
        WriteTextureName(out, ActiveWalls()[i]);
    return std::move(out.bytes);
}

bool SaveMap(const char* path, std::string* error, int backups) {
    if (!path || !*path) {
        if (error) *error = "no file name was given";
        return false;
    }
    return WriteFileKeepingBackups(path, SerializeMap(), backups, error, MAX_MAP_FILE_SIZE);
}
