// autosave_file.cpp — writing the autosave while keeping the two previous copies.
#include "document/autosave_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "base/atomic_file.h"

std::string AutosaveCopyPath(const std::string& path, int generation) {
    if (generation <= 0) return path;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string suffix = "-" + std::to_string(generation);
    return hasExtension ? path.substr(0, dot) + suffix + path.substr(dot) : path + suffix;
}

bool WriteAutosave(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::vector<uint8_t> newest;
    if (ReadWholeFile(path, newest) && newest == bytes) return true;

    const std::string incoming = path + ".new";
    if (!WriteFileAtomically(incoming, bytes, error)) return false;

    // Oldest first, so every copy moves one place down without overwriting another.
    for (int generation = AUTOSAVE_PREVIOUS_COPIES; generation >= 1; --generation) {
        std::string from = AutosaveCopyPath(path, generation - 1);
        if (access(from.c_str(), F_OK) == 0) std::rename(from.c_str(), AutosaveCopyPath(path, generation).c_str());
    }
    if (std::rename(incoming.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
