// file_backups.h — a file written over with its earlier versions kept beside it:
// NAME.1 the one before, NAME.2 the one before that, and so on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most earlier versions a file keeps, and how many a map keeps when its setting
// says nothing readable.
constexpr int MAX_FILE_BACKUPS = 9;
constexpr int DEFAULT_FILE_BACKUPS = 3;

// The backups a setting's text asks for: "0" (none) to "9"; anything else gives
// `fallback`.
int BackupCountFromText(const std::string& text, int fallback);

// The name of backup `n` (1 = the newest) of `path`: "<path>.<n>".
std::string BackupName(const std::string& path, int n);

// Writes `bytes` to `path` as WriteFileAtomically does, first keeping its previous
// content as backup 1, backup 1 as 2 and so on up to `backups` (the oldest dropped).
// Nothing is kept when `backups` is 0, when `path` is no regular file yet, or when
// its content is `bytes` already (a save without changes keeps the older versions).
// The map and its backups are written as one group, all or nothing: when anything
// fails, `path` and every backup keep their content and `error` says why. A backup
// name held by something other than a regular file (a folder, a link) is refused
// before anything is written. No file is read past `maxSize` bytes.
bool WriteFileKeepingBackups(const std::string& path, const std::vector<uint8_t>& bytes, int backups,
                             std::string* error = nullptr, size_t maxSize = SIZE_MAX);
