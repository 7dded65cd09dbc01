// texture_directory.h — which folder the texture library is read from when the
// settings name none, shared by the editor and the command-line tool, and reading
// that folder into the library.
#pragma once

#include <string>
#include <vector>

// The folder used when the current directory is too long to form the default.
constexpr const char* RELATIVE_TEXTURE_DIRECTORY = "tims/";

// Whether a configured texture directory fits TextureDirectory with its terminator; a
// value that does not counts as missing.
bool TextureDirectoryFits(const std::string& path);

// The texture directory used when no setting names one: currentDirectory followed by
// "/tims/". Returns true with that in *directory when it fits TextureDirectory; false
// with RELATIVE_TEXTURE_DIRECTORY in *directory when it does not.
bool FallbackTextureDirectory(const std::string& currentDirectory, std::string* directory);

// The names of the "*.tim" files of `dir` (letter case of the extension ignored) that
// are regular files, in case-insensitive name order; none for a missing folder.
std::vector<std::string> TimFilesIn(const char* dir);
// Loads every "*.tim" file of `dir` (letter case of the extension ignored) into the
// library after the slots already filled, in case-insensitive name order. Rejected
// files and files that are not regular (FIFOs, devices, folders) are skipped; a full
// library stops the scan. A missing folder loads nothing.
void ScanTextureDirectory(const char* dir);
