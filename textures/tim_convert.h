// tim_convert.h — pictures become TIM images: RGBA pixels reduced to a 4-bit or 8-bit
// colour table (through libimagequant, keeping 5 bits a channel) or to 16-bit direct
// colour, with the console's transparency rules, and written as a TIM file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textures/vram.h"

// A picture as it comes in: width x height pixels, rows packed, 4 bytes a pixel (red,
// green, blue, alpha).
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct ConvertOptions {
    TexelDepth depth = TIM_MODE_8BIT; // 4-, 8- or 16-bit
    bool dither = true;               // spread the reduction's error over neighbours
    bool semiTransparent = false;     // set bit 15 on every opaque colour
    bool fit = false;                 // scale a picture down to a size the library reads
};

// A TIM image in memory: its depth, size, places in video memory, colour table and
// the image's 16-bit units as video memory holds them.
struct TimPicture {
    TexelDepth depth = TIM_MODE_16BIT;
    int width = 0, height = 0;   // texels
    int x = 0, y = 0;            // image place in units
    int clutX = 0, clutY = 0;    // colour table place (4- and 8-bit)
    std::vector<uint16_t> clut;  // 16 or 256 entries; empty for 16-bit
    std::vector<uint16_t> words; // height rows of width / TexelsPerUnit(depth) units
};

// A pixel with alpha below this is the console's transparent colour 0x0000.
constexpr int OPAQUE_ALPHA = 128;

// The 15-bit colour of an RGBA pixel: 0x0000 when it is see-through, each channel
// rounded to 5 bits, an opaque colour that would be 0x0000 (black) written 0x8000 so it
// stays black, and bit 15 set on every opaque colour when `semiTransparent`.
uint16_t PsxColourOf(const uint8_t* rgba, bool semiTransparent);

// The size the picture becomes: its own, or with `fit` each side cut to the largest
// power of two within a texture page. False, with `problem` saying why, when the
// picture is empty, larger than a page or not of power-of-two sides (without `fit`),
// or too narrow for the depth's units.
bool TextureSize(int width, int height, const ConvertOptions& options, int* outWidth, int* outHeight,
                 std::string* problem);

// The picture averaged down to width x height pixels (each no larger than the source's).
RgbaImage ScaleDown(const RgbaImage& image, int width, int height);

// Converts the picture to a TIM image at place (0, 0) with its colour table at (0, 0).
// False, with `problem` saying why, when TextureSize refuses it or the reduction fails.
bool ConvertToTim(const RgbaImage& image, const ConvertOptions& options, TimPicture& out,
                  std::string* problem);

// The picture's texels as RGBA: colours as the library shows them (PsxColourToRgb),
// alpha 0 where the texel is 0x0000.
RgbaImage TimPictureToRgba(const TimPicture& picture);

// Mean squared error per channel between the source (at the result's size) and the
// result as the library shows it, over the pixels that are opaque in the source.
double SquaredError(const RgbaImage& source, const TimPicture& result);

// The depth an import offers first: 4-bit when 16 colours lose little against 256
// (their squared error at most a quarter above), else 8-bit.
TexelDepth SuggestedDepth(const RgbaImage& image);

// The TIM file of the picture.
std::vector<uint8_t> TimFileBytes(const TimPicture& picture);
