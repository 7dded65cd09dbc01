// png_file.h — PNG images in and out through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG file of a width x height RGB image whose rows are packed (3 bytes a pixel),
// compressed. Width and height must be at least 1.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb);
// As EncodePng, for RGBA pixels (4 bytes a pixel).
std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba);

// The width and height a PNG file's header claims, read without decoding a pixel.
// False, with `problem` saying why in libpng's words, when the header is not a PNG's.
bool PngSize(const std::vector<uint8_t>& png, int64_t* width, int64_t* height, std::string* problem);

// Decodes a PNG file of any colour type into RGBA pixels, rows packed. False, with
// `problem` saying why in libpng's words, when the bytes are not a PNG image it reads.
bool DecodePng(const std::vector<uint8_t>& png, int* width, int* height, std::vector<uint8_t>& rgba,
               std::string* problem);

// How reading a picture file for import went.
enum PngReading {
    PNG_READ,        // *image holds the picture
    PNG_UNREADABLE,  // the file cannot be read (missing, not a regular file, too large a file)
    PNG_TOO_LARGE,   // its header claims a picture past the size limits (PictureSizeProblem)
    PNG_UNDECODABLE, // not a PNG image libpng reads
};
struct RgbaImage;
// Reads the PNG picture at `path`: the file checked before it is read, the size its
// header claims checked before a pixel is decoded (`fit`: it will be scaled down), then
// decoded. `problem` says why when it is not PNG_READ.
PngReading ReadPngPicture(const std::string& path, bool fit, RgbaImage* image, std::string* problem);
