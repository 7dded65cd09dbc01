// texture_library.cpp — the texture slots, the texture directory, finding a texture by
// name and scanning the directory into the library.
#include "textures/texture_library.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include <vector>

TextureSlot Textures[MAX_TEXTURES];
int TextureCount = 0;
char TextureDirectory[TEXTURE_DIRECTORY_SIZE] = "tims/";

bool SetTextureDirectory(const char* dir) {
    size_t n = std::strlen(dir);
    bool needSeparator = n == 0 || dir[n - 1] != '/';
    if (n + (needSeparator ? 1 : 0) >= sizeof TextureDirectory) return false;
    std::memcpy(TextureDirectory, dir, n);
    if (needSeparator) TextureDirectory[n++] = '/';
    TextureDirectory[n] = '\0';
    return true;
}

int FindTexture(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; ++i)
        if (std::strncmp(Textures[i].FileName, name, sizeof Textures[i].FileName) == 0 &&
            std::strlen(name) < sizeof Textures[i].FileName)
            return i;
    return -1;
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

void ScanTextureDirectory(const char* dir) {
    if (!dir) return;
    DIR* folder = opendir(dir);
    if (!folder) return;
    std::vector<std::string> names;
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
