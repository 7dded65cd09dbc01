// picture_file.cpp — a picture's file and claimed size checked before decoding.
#include "textures/picture_file.h"

#include "base/atomic_file.h"
#include "base/format_text.h"
#include "textures/vram.h"

bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* problem) {
    std::string error;
    if (ReadWholeFile(path, bytes, &error, MAX_PICTURE_FILE_SIZE)) return true;
    *problem = error;
    return false;
}

std::string PictureSizeProblem(int64_t width, int64_t height, bool fit) {
    if (width <= 0 || height <= 0) return "the image is empty";
    // Each side is below 2^31 in every format read, so the product cannot overflow;
    // a side alone past the cap is refused before it is multiplied all the same.
    if (width > MAX_PICTURE_PIXELS || height > MAX_PICTURE_PIXELS || width * height > MAX_PICTURE_PIXELS)
        return FormatText("the image is %lld x %lld pixels, more than the %lld million pixels a picture may "
                          "have",
                          static_cast<long long>(width), static_cast<long long>(height),
                          static_cast<long long>(MAX_PICTURE_PIXELS >> 20));
    if (!fit && (width > TEXTURE_PAGE_TEXELS || height > TEXTURE_PAGE_TEXELS))
        return FormatText("the image is %lld x %lld pixels; a texture page holds at most %d x %d texels",
                          static_cast<long long>(width), static_cast<long long>(height), TEXTURE_PAGE_TEXELS,
                          TEXTURE_PAGE_TEXELS);
    return "";
}
