// map_file.cpp — writing the document as a map file, and reading one from disk.
#include "document/map_file.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "base/byte_io.h"
#include "base/file_backups.h"
#include "document/map_document.h"
#include "document/texture_names.h"
#include "textures/texture_library.h"

namespace {

// The records' images, written by one function for the header's values (a ByteWriter)
// and for the tables (a ByteBlock of the table's size).
template <typename Out> void WriteVertex(Out& out, const MapVertex& v) {
    out.I16(v.x);
    out.I16(v.y);
    out.I16(v.z);
    out.I16(v.reserved);
}

template <typename Out> void WritePolygon(Out& out, const MapPolygon& p) {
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

template <typename Out> void WriteEntity(Out& out, const Entity& e) {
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

// Writes a table's count and its records of `imageSize` bytes each, the records in one
// block; a count outside 0..capacity is written as the nearest of the two. Returns the
// count written.
template <auto Write, typename Record>
int32_t WriteTable(ByteWriter& out, int32_t count, int32_t capacity, const Record* records,
                   size_t imageSize) {
    count = count < 0 ? 0 : (count > capacity ? capacity : count);
    out.I32(count);
    ByteBlock block = out.Block(imageSize * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        Write(block, records[i]);
    assert(block.Left() == 0);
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
    std::vector<uint8_t> bytes;
    SerializeMapInto(bytes);
    return bytes;
}

void SerializeMapInto(std::vector<uint8_t>& bytes) {
    ByteWriter out;
    out.bytes = std::move(bytes);
    out.bytes.clear();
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

    WriteTable<WriteVertex<ByteBlock>>(out, doc.numVertices, MAX_VERTICES, doc.vertices,
                                       MAP_VERTEX_IMAGE_SIZE);
    int32_t numFloors = WriteTable<WritePolygon<ByteBlock>>(out, doc.numFloors, MAX_FLOORS, doc.floors,
                                                            MAP_POLYGON_IMAGE_SIZE);
    WriteTable<WriteVertex<ByteBlock>>(out, doc.numSideVertices, MAX_SIDE_VERTICES, ActiveSideVertices(),
                                       MAP_VERTEX_IMAGE_SIZE);
    int32_t numWalls = WriteTable<WritePolygon<ByteBlock>>(out, doc.numWalls, MAX_WALLS, ActiveWalls(),
                                                           MAP_POLYGON_IMAGE_SIZE);

    out.Bytes(doc.misc1, sizeof doc.misc1);
    out.Bytes(doc.misc2, sizeof doc.misc2);
    out.I32(doc.RenderMode);
    out.F32(doc.moveSpeed);
    out.F64(doc.previewYaw);
    WriteTable<WriteEntity<ByteBlock>>(out, doc.numEntities, MAX_ENTITIES, doc.entities,
                                       MAP_ENTITY_IMAGE_SIZE);

    for (int32_t i = 0; i < numFloors; ++i)
        WriteTextureName(out, doc.floors[i]);
    for (int32_t i = 0; i < numWalls; ++i)
        WriteTextureName(out, ActiveWalls()[i]);
    bytes = std::move(out.bytes);
}

bool SaveMap(const char* path, std::string* error, int backups) {
    if (!path || !*path) {
        if (error) *error = "no file name was given";
        return false;
    }
    return WriteFileKeepingBackups(path, SerializeMap(), backups, error, MAX_MAP_FILE_SIZE);
}
