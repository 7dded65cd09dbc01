// fuzz_load_map.cpp — libFuzzer harness: map file bytes into the loader.
// A refused file must leave the document untouched; an accepted one must hold
// counts within the tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/host.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "fuzz/silent_host.h"
#include "textures/texture_library.h"

namespace {
SilentHost host;
MapDocument before;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetHost(&host);
    SetTextureDirectory("/nonexistent-fuzz-textures/");
    ResetDocument();
    doc.numFloors = 1;  // something to compare against
    std::memcpy(&before, &doc, sizeof doc);
    bool loaded = LoadMapFromBytes(data, size, "/nonexistent-fuzz-dir/fuzz.map", nullptr, nullptr);
    if (!loaded && std::memcmp(&before, &doc, sizeof doc) != 0) std::abort();
    if (doc.numVertices < 0 || doc.numVertices > MAX_VERTICES || doc.numFloors < 0 || doc.numFloors > MAX_FLOORS ||
        doc.numWalls < 0 || doc.numWalls > MAX_WALLS || doc.numSideVertices < 0 ||
        doc.numSideVertices > MAX_SIDE_VERTICES || doc.numEntities < 0 || doc.numEntities > MAX_ENTITIES)
        std::abort();
    return 0;
}
