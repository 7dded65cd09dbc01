// texture_library.cpp — the texture slots and the texture directory.
#include "textures/texture_library.h"

#include <cstring>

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
