// texture_library.cpp — the texture slots, the texture directory and finding a texture
// by name.
#include "textures/texture_library.h"

#include <cstring>

TextureSlot Textures[MAX_TEXTURES];
int TextureCount = 0;
// The starting value is the same as RELATIVE_TEXTURE_DIRECTORY.
char TextureDirectory[TEXTURE_DIRECTORY_SIZE] = "tims/";

bool SetTextureDirectory(const char* dir) {
    size_t n = std::strlen(dir);
    bool needSeparator = n == 0 || dir[n - 1] != '/';
    // The separator and the terminator must both fit. A 255-character dir without '/' fails, while
    // 254 characters fit; an empty dir becomes "/".
    if (n + (needSeparator ? 1 : 0) >= sizeof TextureDirectory) return false;
    std::memcpy(TextureDirectory, dir, n);
    if (needSeparator) TextureDirectory[n++] = '/';
    TextureDirectory[n] = '\0';
    return true;
}

int FindTexture(const char* name) {
    if (!name) return -1;
    // The comparison covers the whole FileName array, and the length check means a name of 80 or
    // more characters never matches.
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; ++i)
        if (std::strncmp(Textures[i].FileName, name, sizeof Textures[i].FileName) == 0 &&
            std::strlen(name) < sizeof Textures[i].FileName)
            return i;
    return -1;
}

VramRect SlotImageRect(const TextureSlot& s) {
    return {s.p.x, s.p.y, s.p.w / TexelsPerUnit(DepthOfFlags(s.TimFlags)), s.p.h};
}

VramRect SlotClutRect(const TextureSlot& s) {
    // A depth without a colour table gives an empty rectangle, whatever ClutRect holds.
    if (ClutEntries(DepthOfFlags(s.TimFlags)) == 0) return {0, 0, 0, 0};
    return {s.ClutRect.x, s.ClutRect.y, s.ClutRect.w, s.ClutRect.h};
}
