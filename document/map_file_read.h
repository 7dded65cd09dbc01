// map_file_read.h — loading the editor's map file (document/map_file.h describes the
// file): the record sizes the reader checks, loading from a file or from bytes, and the
// report of the textures a loaded map names but the library lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/map_document.h"

// Sizes of the records in the file.
constexpr size_t MAP_HEADER_SIZE = 80;        // formatVersion up to previewZ
constexpr size_t MAP_VERTEX_IMAGE_SIZE = 8;   // MapVertex, SideVertex
constexpr size_t MAP_POLYGON_IMAGE_SIZE = 96; // MapPolygon
constexpr size_t MAP_ENTITY_IMAGE_SIZE = 56;  // Entity
constexpr int32_t MAX_MAP_NAME_LENGTH = 255;  // longest texture name the loader takes

// The largest valid map file: every table at its capacity and every polygon's texture
// name at its longest. A longer file is refused before it is read.
constexpr size_t MAX_MAP_FILE_SIZE =
    MAP_HEADER_SIZE + 4 + MAP_VERTEX_IMAGE_SIZE * MAX_VERTICES + 4 + MAP_POLYGON_IMAGE_SIZE * MAX_FLOORS + 4 +
    MAP_VERTEX_IMAGE_SIZE * MAX_SIDE_VERTICES + 4 + MAP_POLYGON_IMAGE_SIZE * MAX_WALLS + 8 + 8 + 4 + 4 + 8 +
    4 + MAP_ENTITY_IMAGE_SIZE * MAX_ENTITIES + (4 + MAX_MAP_NAME_LENGTH) * size_t(MAX_FLOORS + MAX_WALLS);

// Called while a map loads: caption (nullptr keeps the current one) and how far to
// advance the progress bar. The advances of one load add up to 100.
typedef void (*LoadProgressFn)(void* context, const char* caption /* nullptr: keep caption */, int advance);

// Why the file at `path` cannot be a map because of its size ("" when its size fits
// or it cannot be examined): a sentence naming its length and the largest map's.
std::string MapFileSizeProblem(const std::string& path);

// Reads a whole map file, refusing one larger than MAX_MAP_FILE_SIZE before reading.
// False with the reason in `error` when it cannot be read or is too large.
bool ReadMapFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error);

// The message about a map file whose content is refused ("Cannot load the map ...",
// the problem, "The open map has not been changed."), through the host.
void ReportRefusedMap(const char* mapPath, const std::string& problem);

// Replaces the document by the map in `path` and rebuilds the texture library from
// TextureDirectory. False without a message when the file cannot be read; false with
// a message through the host when it is larger than any map or its content is
// refused. Either way the document is then untouched.
bool LoadMap(const char* path, LoadProgressFn progress = nullptr, void* context = nullptr);

// As LoadMap for map bytes already in memory. The whole buffer is checked before the
// document changes. `mapPath` names the file in messages and gives the folder where
// a texture missing from the library is looked for; nullptr: no such folder.
bool LoadMapFromBytes(const uint8_t* data, size_t size, const char* mapPath, LoadProgressFn progress,
                      void* context);

// The texture names the last successful load read from its file, as stored: one per
// floor polygon, then one per wall, each ending at its first NUL byte.
const std::vector<std::string>& LoadedTextureNames();

// After loading: when textured polygons use textures the library does not hold, one
// message (caption "Missing textures") listing the missing file names (a few, then
// "and N more") and the folders searched — the texture directory and the map's folder.
// True when there was something to report.
bool ReportMissingTextures(const char* mapPath);
