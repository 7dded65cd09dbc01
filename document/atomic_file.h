// atomic_file.h — reading whole files and writing user files atomically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file into `out`. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it
// over `path`. An existing file keeps its permissions; a symbolic link stays a link
// and the file it points to is the one replaced. On any failure the temporary is removed, `path` is left as it was,
// `error` (when given) says what failed, and the result is false.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error = nullptr);
