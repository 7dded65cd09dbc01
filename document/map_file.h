// map_file.h — the editor's own map file: saving the document and loading it back.
//
// The file is a little-endian byte image of the document: header values, the floor
// grid, the active bank's walls and side vertices, the preview settings, the entities,
// then one texture name per floor polygon and per wall. docs/map-format.md describes
// it field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/map_file_read.h"

// The whole document as map file bytes.
std::vector<uint8_t> SerializeMap();
// The same bytes written over `bytes`, whose memory is used again: for callers that
// serialise the map often.
void SerializeMapInto(std::vector<uint8_t>& bytes);

// Writes the document to `path` through a temporary file renamed over it, so an
// existing file is replaced only when every byte was written; with `backups`, the
// file's previous content is kept as "<path>.1" and the older backups move on up to
// "<path>.<backups>", all or nothing (WriteFileKeepingBackups). False with the reason
// in `error` on failure; the caller tells the user.
bool SaveMap(const char* path, std::string* error = nullptr, int backups = 0);
