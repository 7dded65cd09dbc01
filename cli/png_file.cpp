// png_file.cpp — libpng's simplified reading and writing API over memory buffers.
#include "cli/png_file.h"

#include <png.h>

#include <cstring>

#include "textures/picture_file.h"
#include "textures/tim_convert.h"

namespace {

// libpng's simplified API wants the png_image zeroed with only `version` set before use; the
// dimensions and format then describe the pixels passed in.
std::vector<uint8_t> Encode(int width, int height, const uint8_t* pixels, png_uint_32 format) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return {};
    // The second call writes back the bytes actually used into `size`, which can be fewer than
    // measured.
    out.resize(size);
    return out;
}

} // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb) {
    return Encode(width, height, rgb, PNG_FORMAT_RGB);
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba) {
    return Encode(width, height, rgba, PNG_FORMAT_RGBA);
}

bool PngSize(const std::vector<uint8_t>& png, int64_t* width, int64_t* height, std::string* problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        *problem = image.message;
        return false;
    }
    *width = image.width;
    *height = image.height;
    // Only the header was read and no finish_read follows, so the image must be freed here to
    // release libpng's reading state.
    png_image_free(&image);
    return true;
}

bool DecodePng(const std::vector<uint8_t>& png, int* width, int* height, std::vector<uint8_t>& rgba,
               std::string* problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        *problem = image.message;
        return false;
    }
    // Setting the format before finishing makes libpng convert any colour type and bit depth to
    // 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    // The cap is checked before the buffer is allocated. At 32768 a side, RGBA needs 32768 × 32768
    // × 4 bytes, 4 GiB.
    if (image.width > 1u << 15 || image.height > 1u << 15) {
        png_image_free(&image);
        *problem = "the image is larger than 32768 pixels a side";
        return false;
    }
    // PNG_IMAGE_SIZE uses the format just set, so this is width × height × 4 bytes.
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        *problem = image.message;
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

PngReading ReadPngPicture(const std::string& path, bool fit, RgbaImage* image, std::string* problem) {
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path, bytes, problem)) return PNG_UNREADABLE;
    int64_t claimedWidth = 0, claimedHeight = 0;
    // The size limit applies only when the header reads. A header that does not read falls through
    // to DecodePng, which reports its own problem. When the size is fine, the assignment leaves
    // `problem` empty.
    if (PngSize(bytes, &claimedWidth, &claimedHeight, problem) &&
        !(*problem = PictureSizeProblem(claimedWidth, claimedHeight, fit)).empty())
        return PNG_TOO_LARGE;
    if (!DecodePng(bytes, &image->width, &image->height, image->rgba, problem)) return PNG_UNDECODABLE;
    return PNG_READ;
}
