// texture_directory.cpp — the texture directory's length rule, its default and
// scanning it into the library.
#include "textures/texture_directory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "textures/texture_library.h"
#include "textures/tim_reader.h"

bool TextureDirectoryFits(const std::string& path) {
    return path.size() + 1 <= sizeof TextureDirectory;
}

bool FallbackTextureDirectory(const std::string& currentDirectory, std::string* directory) {
    std::string path = currentDirectory + "/tims/";
    if (TextureDirectoryFits(path)) {
        *directory = path;
        return true;
    }
    *directory = RELATIVE_TEXTURE_DIRECTORY;
    return false;
}

namespace {

// True when `name` ends in ".tim", letter case ignored.
bool HasTimExtension(const std::string& name) {
    if (name.size() < 4) return false;
    const char* ext = name.c_str() + name.size() - 4;
    return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 't' &&
           std::tolower(static_cast<unsigned char>(ext[2])) == 'i' &&
           std::tolower(static_cast<unsigned char>(ext[3])) == 'm';
}

// The order the level designers' file systems list a folder in: names compared
// letter by letter in upper case. Names equal but for case keep a fixed order.
bool ListedBefore(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::toupper(static_cast<unsigned char>(a[i]));
        int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

} // namespace

std::vector<std::string> TimFilesIn(const char* dir) {
    std::vector<std::string> names;
    if (!dir) return names;
    DIR* folder = opendir(dir);
    if (!folder) return names;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (!HasTimExtension(name)) continue;
        // Only regular files (or links to them): a FIFO or a device named *.tim would
        // block or never end.
        struct stat st;
        if (stat((std::string(dir) + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end(), ListedBefore);
    return names;
}

void ScanTextureDirectory(const char* dir) {
    const std::vector<std::string> names = TimFilesIn(dir);
    for (size_t i = 0; i < names.size(); ++i) {
        if (TextureCount >= MAX_TEXTURES) {
            std::fprintf(stderr, "Texture library is full (%d textures).  %zu files of %s are not loaded\n",
                         MAX_TEXTURES, names.size() - i, dir);
            return;
        }
        // The directory ends with a separator already; LoadTim cuts exactly the
        // directory and one separator, so FileName is the bare name.
        std::string path = std::string(dir) + "/" + names[i];
        LoadTim(path.c_str());
    }
}
