// texture_import.cpp — names, places and files of imported pictures.
#include "textures/texture_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/atomic_file.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"
#include "textures/vram_place.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string InDirectory(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace

std::string UniqueTimName(const std::string& dir, const std::string& picturePath) {
    std::string stem = picturePath.substr(picturePath.find_last_of('/') + 1);
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
    if (!stem.empty() && stem[0] == '.') stem[0] = '_'; // no hidden file
    if (stem.empty()) stem = "texture";
    // Room for "-NNN" and ".tim" within the library's names.
    stem = stem.substr(0, TEXTURE_NAME_SIZE - 1 - 4 - 4);
    std::string name = stem + ".tim";
    for (int n = 2; Exists(InDirectory(dir, name)) && n < 1000; n++)
        name = stem + "-" + std::to_string(n) + ".tim";
    return name;
}

bool PlacePicture(TimPicture& picture, std::string* problem) {
    VramRect image{}, clut{};
    if (!PlaceTexture(picture.width / TexelsPerUnit(picture.depth), picture.height, picture.depth,
                      static_cast<int>(picture.clut.size()), LibraryOccupants(DisplayAreas), false, false,
                      &image, &clut, problem))
        return false;
    picture.x = image.x, picture.y = image.y;
    picture.clutX = clut.x, picture.clutY = clut.y;
    return true;
}

int AddPictureToLibrary(const TimPicture& picture, const std::string& name, std::string* problem) {
    if (TextureCount >= MAX_TEXTURES) {
        *problem = "the texture library is full (" + std::to_string(MAX_TEXTURES) + " textures)";
        return -1;
    }
    // TextureDirectory ends with its separator; the library cuts it and one more.
    const std::string path = std::string(TextureDirectory) + "/" + name;
    // Written beside the target, then linked to its name, which fails when a file of that
    // name appeared meanwhile: an existing file is never replaced.
    const std::string temporary = path + ".new";
    if (Exists(path) || Exists(temporary)) {
        *problem = "\"" + path + "\" exists already";
        return -1;
    }
    if (!WriteFileAtomically(temporary, TimFileBytes(picture), problem)) return -1;
    const bool linked = link(temporary.c_str(), path.c_str()) == 0;
    const int error = errno;
    unlink(temporary.c_str());
    if (!linked) {
        *problem = "\"" + path + "\" cannot be written: " + std::strerror(error);
        return -1;
    }
    const int slot = LoadTim(path.c_str());
    if (slot < 0) {
        unlink(path.c_str());
        *problem = "\"" + path + "\" could not be read back";
    }
    return slot;
}
