// texture_directory.cpp — the texture directory's length rule and its default.
#include "textures/texture_directory.h"

#include "textures/texture_library.h"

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
