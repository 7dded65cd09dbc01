// atomic_file.h — reading whole files safely and writing user files atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Reads the whole file into `out`. False when it cannot be opened or read, when it is
// not a regular file (a FIFO, a device or a folder is refused without waiting on it),
// or when it is larger than `maxSize` bytes (checked before reading). `error`, when
// given, then says why, in the system's words where there are some.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr,
                   size_t maxSize = SIZE_MAX);

// Why `path` cannot be read as a regular file ("" when it can): no such file,
// permission denied, "it is not a regular file (a FIFO)" and the like. Opens nothing
// that could block.
std::string InputFileProblem(const std::string& path);

// Writes `bytes` to a temporary file beside `path` (held locked while it is written),
// flushes it to disk and renames it over `path`; stale temporaries of earlier writes
// of `path` are removed first (RemoveStaleTemporaries). An existing file keeps its
// permissions; a symbolic link stays a link and the file it points to is the one
// written (also when that file does not exist yet). An existing target that is not a
// regular file (a device such as /dev/null, a FIFO, /dev/stdout) is written directly
// and never replaced. On any failure the temporary is removed, `path` is left as it
// was, `error` (when given) says what failed with the system's reason, and the result
// is false.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error = nullptr);

// How long a temporary of a write that did not finish (the writer was killed) is left
// alone before a later write of its target takes it for stale: a live write finishes
// its temporary within moments.
constexpr time_t STALE_TEMPORARY_SECONDS = 60;

// Removes what writes of `path` that never finished left beside it: its temporaries
// and kept copies (the target's name with ".tmp-" or ".old-" and six letters or
// digits), when they are regular files of this user whose status last changed
// STALE_TEMPORARY_SECONDS or more before `now` and that no running writer holds
// locked. Files of other targets and of any other name are never touched. Every
// write of a regular file does this first.
void RemoveStaleTemporaries(const std::string& path, time_t now);

// One file of a group written together.
struct FileToWrite {
    std::string path;
    const std::vector<uint8_t>* bytes;
};

// Writes every file of the group or none: each is written completely to a temporary
// beside its target first, then each existing target is kept under a second name (a
// hard link, or a copy where the file system has no links; when neither can be made
// nothing is replaced), then all are renamed into place. When anything fails, every
// target keeps its previous content (a target renamed already is put back), no
// temporary is left, `error` says which file failed and why, `failedFile` (when
// given) is that file's index in `files`, and the result is false. Should a target
// renamed already not go back, `error` says so and `leftChanged` (when given) names
// it. Targets that are not regular files are written directly, after every temporary
// was written, as WriteFileAtomically does.
bool WriteFilesTogether(const std::vector<FileToWrite>& files, std::string* error = nullptr,
                        size_t* failedFile = nullptr, std::vector<std::string>* leftChanged = nullptr);

// True when writing to `a` and writing to `b` would land in one file: with symbolic
// links followed, the same existing file (device and inode), or, when either does not
// exist yet, names differing at most in case in one folder (a case-insensitive file
// system takes them as one).
bool SameFileTarget(const std::string& a, const std::string& b);
