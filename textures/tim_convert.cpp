// tim_convert.cpp — colour reduction, transparency, size rules and the TIM file of a
// converted picture.
#include "textures/tim_convert.h"

#include <dlfcn.h>
#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "base/byte_io.h"
#include "base/format_text.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

// An 8-bit channel to 5 bits, to the nearest level.
int To5(int v) {
    // Adding 127, about half the divisor, rounds to the nearest level instead of truncating: 128
    // gives (3968 + 127) / 255 = 16, 255 gives 31 and 0 gives 0.
    return (v * 31 + 127) / 255;
}

// The largest power of two not above n (n >= 1).
int PowerOfTwoBelow(int n) {
    int p = 1;
    // The loop doubles while the next doubling still fits: n = 200 climbs 1, 2, 4 ... 128 and
    // stops because 256 is above 200.
    while (p * 2 <= n)
        p *= 2;
    return p;
}

// The 16-bit colours of the picture, with error diffusion onto the 5-bit levels when
// `dither` (Floyd-Steinberg over the opaque pixels).
void DirectColours(const RgbaImage& image, const ConvertOptions& options, std::vector<uint16_t>& out) {
    const int w = image.width, h = image.height;
    // One word per texel, because at 16-bit each unit holds a single texel.
    out.assign(static_cast<size_t>(w) * h, 0);
    // Each row has w + 2 cells of three floats. The pixel at x uses cell x + 1, so the spill to
    // its left and right neighbours lands in padding at the row ends and needs no bounds checks.
    std::vector<float> error(static_cast<size_t>(w + 2) * 2 * 3, 0.0f); // two rows of errors
    for (int y = 0; y < h; y++) {
        // The two rows alternate by y & 1. The row below still holds errors from two rows up, so
        // it is cleared before this row adds to it.
        float* here = error.data() + (y & 1) * (w + 2) * 3;
        float* below = error.data() + ((y + 1) & 1) * (w + 2) * 3;
        std::fill(below, below + (w + 2) * 3, 0.0f);
        for (int x = 0; x < w; x++) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // See-through pixels and undithered pictures are rounded plainly; they neither take
            // error nor pass it on.
            if (p[3] < OPAQUE_ALPHA || !options.dither) {
                out[static_cast<size_t>(y) * w + x] = PsxColourOf(p, options.semiTransparent);
                continue;
            }
            // Alpha is kept so that PsxColourOf still treats the pixel as opaque.
            uint8_t wanted[4] = {0, 0, 0, p[3]};
            float* e = here + (x + 1) * 3;
            for (int c = 0; c < 3; c++)
                wanted[c] = static_cast<uint8_t>(std::clamp(std::lround(p[c] + e[c]), 0L, 255L));
            out[static_cast<size_t>(y) * w + x] = PsxColourOf(wanted, options.semiTransparent);
            for (int c = 0; c < 3; c++) {
                // This is the level the console will show. For example, 100 gives To5 = 12, and 12
                // * 255 / 31 = 98 in integers, so rest = 2 plus the carried error.
                const float shown = static_cast<float>(To5(wanted[c]) * 255 / 31);
                const float rest = p[c] + e[c] - shown;
                // The weights are 7/16 to the right, then 3/16, 5/16 and 1/16 below-left, below
                // and below-right. Because row cells are offset by one, below[x * 3] is the
                // below-left neighbour.
                e[3 + c] += rest * 7 / 16;
                below[x * 3 + c] += rest * 3 / 16;
                below[(x + 1) * 3 + c] += rest * 5 / 16;
                below[(x + 2) * 3 + c] += rest * 1 / 16;
            }
        }
    }
}

// libimagequant reduces on OpenMP threads that spin while they wait; on a busy machine
// they spin against everything else, and a 256 x 256 picture took ten times longer and
// forty times the processor time than on one thread, which reduces it in a few tens of
// milliseconds. While it lives, the calling thread's OpenMP regions use one thread. The
// OpenMP runtime is the one libimagequant was linked with, found by its documented
// functions' names (omp_set_num_threads, omp_get_max_threads); without one there is
// nothing to do.
class OneQuantiserThread {
  public:
    OneQuantiserThread() {
        // Both functions must be found; otherwise set_ is cleared so that the destructor restores
        // nothing.
        set_ = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
        auto get = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
        if (!set_ || !get) {
            set_ = nullptr;
            return;
        }
        // The current thread count is recorded so that the destructor can put it back.
        before_ = get();
        set_(1);
    }
    ~OneQuantiserThread() {
        if (set_) set_(before_);
    }
    // Copying is refused so that the restore runs exactly once.
    OneQuantiserThread(const OneQuantiserThread&) = delete;
    OneQuantiserThread& operator=(const OneQuantiserThread&) = delete;

  private:
    void (*set_)(int) = nullptr;
    int before_ = 1;
};

// The picture's colour-table indices and table through libimagequant: at most
// `colours` entries chosen for 5-bit channels, see-through pixels made fully
// transparent and the others fully opaque first, so no entry is spent on alpha.
bool PaletteColours(const RgbaImage& image, int colours, const ConvertOptions& options,
                    std::vector<uint8_t>& indices, std::vector<uint16_t>& clut, std::string* problem) {
    // The pixels are copied, so the caller's image is never altered.
    std::vector<uint8_t> pixels = image.rgba;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Colour is zeroed as well as alpha, so every see-through pixel is the same value and they
        // share one entry.
        if (pixels[i + 3] < OPAQUE_ALPHA)
            std::fill(&pixels[i], &pixels[i] + 4, uint8_t{0});
        else
            pixels[i + 3] = 255;
    }
    // This lives to the end of the function and covers both the quantisation and the remap.
    const OneQuantiserThread oneThread;
    // Each handle carries its destroy function, so every early return frees what was made.
    std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
    liq_set_max_colors(attr.get(), colours);
    liq_set_min_posterization(attr.get(), 3); // 8 - 5 bits the console drops
    liq_set_speed(attr.get(), 4);
    std::unique_ptr<liq_image, void (*)(liq_image*)> input(
        liq_image_create_rgba(attr.get(), pixels.data(), image.width, image.height, 0), liq_image_destroy);
    liq_result* raw = nullptr;
    // A null input means the image could not be created; it is reported with the same message as a
    // failed quantisation.
    if (!input || liq_image_quantize(input.get(), attr.get(), &raw) != LIQ_OK) {
        *problem = "the colours could not be reduced";
        return false;
    }
    std::unique_ptr<liq_result, void (*)(liq_result*)> result(raw, liq_result_destroy);
    // The dithering level must be set on the result before the remap that uses it.
    liq_set_dithering_level(result.get(), options.dither ? 1.0f : 0.0f);
    indices.assign(static_cast<size_t>(image.width) * image.height, 0);
    if (liq_write_remapped_image(result.get(), input.get(), indices.data(), indices.size()) != LIQ_OK) {
        *problem = "the colours could not be reduced";
        return false;
    }
    // Each entry becomes the mean of the source pixels drawn with it, so a colour the
    // picture holds exactly is kept exactly; an entry no pixel uses keeps the library's.
    const liq_palette* palette = liq_get_palette(result.get());
    // Per entry, this holds the sum of red, green and blue, with the pixel count in element 3.
    std::vector<std::array<double, 4>> sums(static_cast<size_t>(colours), {0, 0, 0, 0});
    for (size_t i = 0; i < indices.size(); i++) {
        const uint8_t* p = &pixels[i * 4];
        // Transparent pixels are skipped so that they never pull an entry's mean toward black.
        if (p[3] == 0) continue;
        std::array<double, 4>& sum = sums[indices[i]];
        for (int c = 0; c < 3; c++)
            sum[c] += p[c];
        sum[3] += 1;
    }
    clut.assign(static_cast<size_t>(colours), 0);
    // The loop is bounded by both the palette's count and the table size; entries the palette
    // lacks stay 0 from the assign.
    for (unsigned i = 0; i < palette->count && i < clut.size(); i++) {
        const liq_color& c = palette->entries[i];
        uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
        // Only an opaque entry used by at least one pixel takes the mean. For example, pixels (10,
        // 20, 30) and (12, 20, 30) give (11, 20, 30), while a transparent entry becomes 0x0000.
        if (c.a >= OPAQUE_ALPHA && sums[i][3] > 0)
            for (int k = 0; k < 3; k++)
                rgba[k] = static_cast<uint8_t>(std::lround(sums[i][k] / sums[i][3]));
        clut[i] = PsxColourOf(rgba, options.semiTransparent);
    }
    return true;
}

} // namespace

uint16_t PsxColourOf(const uint8_t* rgba, bool semiTransparent) {
    if (rgba[3] < OPAQUE_ALPHA) return 0x0000;
    // Red takes bits 0-4, green bits 5-9 and blue bits 10-14; opaque pure red (255, 0, 0) gives
    // 0x001F.
    uint16_t colour = static_cast<uint16_t>(To5(rgba[0]) | To5(rgba[1]) << 5 | To5(rgba[2]) << 10);
    // A plain 0x0000 would read as transparent, so bit 15 turns opaque black into 0x8000.
    if (colour == 0 || semiTransparent) colour |= 0x8000;
    return colour;
}

bool TextureSize(int width, int height, const ConvertOptions& options, int* outWidth, int* outHeight,
                 std::string* problem) {
    if (width <= 0 || height <= 0) {
        *problem = "the image is empty";
        return false;
    }
    const int side = TEXTURE_PAGE_TEXELS;
    int w = width, h = height;
    // The side is capped at the page size before rounding down, so 300 x 100 becomes 256 x 64.
    if (options.fit) {
        w = PowerOfTwoBelow(std::min(width, side));
        h = PowerOfTwoBelow(std::min(height, side));
    } else if (width > side || height > side) {
        *problem = FormatText("the image is %d x %d pixels; a texture page holds at most %d x %d texels",
                              width, height, side, side);
        return false;
    } else if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) {
        *problem = FormatText("the image is %d x %d pixels; the texture library reads only sides that are "
                              "powers of two (1, 2, 4 ... 256)",
                              width, height);
        return false;
    }
    const int least = TexelsPerUnit(options.depth);
    // A picture narrower than one unit could not fill a single word. This can still happen with
    // fit, for example for a picture one pixel wide.
    if (w < least) {
        *problem = FormatText("a %s texture is at least %d texels wide; this one would be %d",
                              DepthName(options.depth), least, w);
        return false;
    }
    *outWidth = w;
    *outHeight = h;
    return true;
}

RgbaImage ScaleDown(const RgbaImage& image, int width, int height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; y++) {
        // Source rows y0 up to y1 feed this row. Scaling 300 rows to 256, row 0 reads 0..1 and row
        // 255 reads 298..300.
        const int y0 = y * image.height / height, y1 = std::max(y0 + 1, (y + 1) * image.height / height);
        for (int x = 0; x < width; x++) {
            const int x0 = x * image.width / width, x1 = std::max(x0 + 1, (x + 1) * image.width / width);
            // Colours weighted by their alpha, so see-through pixels lend no colour.
            double sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; sy++)
                for (int sx = x0; sx < x1; sx++) {
                    const uint8_t* p = &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
                    for (int c = 0; c < 3; c++)
                        sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                }
            uint8_t* q = &out.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // The alpha is the plain mean over the box of n pixels, while the colour is the
            // alpha-weighted mean. Pixels (200, 0, 0, 255) and (0, 0, 255, 0) give (200, 0, 0)
            // with alpha 128, which is still opaque.
            const double n = static_cast<double>(x1 - x0) * (y1 - y0);
            for (int c = 0; c < 3; c++)
                q[c] = static_cast<uint8_t>(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
            q[3] = static_cast<uint8_t>(std::lround(sum[3] / n));
        }
    }
    return out;
}

bool ConvertToTim(const RgbaImage& source, const ConvertOptions& options, TimPicture& out,
                  std::string* problem) {
    int w = 0, h = 0;
    // The buffer is checked against the stated size before any pixel is read.
    if (static_cast<size_t>(source.width) * source.height * 4 != source.rgba.size()) {
        *problem = "the image's pixels do not match its size";
        return false;
    }
    if (!TextureSize(source.width, source.height, options, &w, &h, problem)) return false;
    // When no scaling is needed, scaled stays empty with width 0, and image refers to the source
    // instead. TextureSize guarantees a scaled width above 0.
    const RgbaImage scaled = w == source.width && h == source.height ? RgbaImage() : ScaleDown(source, w, h);
    const RgbaImage& image = scaled.width ? scaled : source;

    // The output is reset, so the places x, y, clutX and clutY all come out as 0 and no old table
    // survives.
    out = TimPicture{};
    out.depth = options.depth;
    out.width = w;
    out.height = h;
    const int perUnit = TexelsPerUnit(options.depth);
    const int units = w / perUnit;
    out.words.assign(static_cast<size_t>(units) * h, 0);
    if (options.depth == TIM_MODE_16BIT) {
        // DirectColours reassigns out.words to w * h words, which equals units * h at one texel a
        // unit.
        DirectColours(image, options, out.words);
        return true;
    }
    std::vector<uint8_t> indices;
    if (!PaletteColours(image, ClutEntries(options.depth), options, indices, out.clut, problem)) return false;
    // This is the number of bits one index takes inside its word.
    const int bits = 16 / perUnit;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The leftmost texel of a unit is in its lowest bits.
            uint16_t& word = out.words[static_cast<size_t>(y) * units + x / perUnit];
            // Indices are ORed into words zeroed above. With four texels a unit, x = 5 goes into
            // word 1 at shift 4.
            word =
                static_cast<uint16_t>(word | indices[static_cast<size_t>(y) * w + x] << (x % perUnit * bits));
        }
    return true;
}

RgbaImage TimPictureToRgba(const TimPicture& picture) {
    RgbaImage out;
    out.width = picture.width;
    out.height = picture.height;
    out.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    const int perUnit = TexelsPerUnit(picture.depth), units = picture.width / perUnit, bits = 16 / perUnit;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            const uint16_t word = picture.words[static_cast<size_t>(y) * units + x / perUnit];
            uint16_t colour = word;
            if (picture.depth != TIM_MODE_16BIT) {
                // The index is shifted down to its texel's place and masked to its bit width.
                const int index = (word >> (x % perUnit * bits)) & ((1 << bits) - 1);
                // An index beyond the table reads as 0, which means transparent.
                colour = index < static_cast<int>(picture.clut.size()) ? picture.clut[index] : 0;
            }
            uint8_t* q = &out.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            PsxColourToRgb(colour, q);
            // Only 0x0000 is see-through; 0x8000, which is opaque black, keeps alpha 255.
            q[3] = colour == 0 ? 0 : 255;
        }
    return out;
}

double SquaredError(const RgbaImage& source, const TimPicture& result) {
    // The source is scaled to the result's size so that both images line up pixel for pixel.
    const RgbaImage scaled = source.width == result.width && source.height == result.height
                                 ? RgbaImage()
                                 : ScaleDown(source, result.width, result.height);
    const RgbaImage& image = scaled.width ? scaled : source;
    const RgbaImage shown = TimPictureToRgba(result);
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // Only pixels transparent in the source are skipped. A pixel that became transparent in
        // the result still counts, with shown colour 0.
        if (image.rgba[i + 3] < OPAQUE_ALPHA) continue;
        for (int c = 0; c < 3; c++) {
            const double d = static_cast<double>(image.rgba[i + c]) - shown.rgba[i + c];
            sum += d * d;
        }
        // Three channels are counted per pixel, making the result a mean per channel.
        count += 3;
    }
    // A picture with no opaque pixels scores 0.
    return count ? sum / static_cast<double>(count) : 0.0;
}

TexelDepth SuggestedDepth(const RgbaImage& image) {
    ConvertOptions options;
    // Without dither, the errors compare the two palettes themselves; fit lets a picture of any
    // size be tried.
    options.dither = false;
    options.fit = true;
    TimPicture four, eight;
    std::string problem;
    options.depth = TIM_MODE_4BIT;
    // If a 4-bit picture cannot be made, for example because it is too narrow for 4-bit units,
    // 8-bit is offered.
    if (!ConvertToTim(image, options, four, &problem)) return TIM_MODE_8BIT;
    options.depth = TIM_MODE_8BIT;
    if (!ConvertToTim(image, options, eight, &problem)) return TIM_MODE_4BIT;
    // With an 8-bit error of 40, a 4-bit error up to 50 still picks 4-bit. The 1e-9 absorbs
    // rounding when both errors are equal.
    return SquaredError(image, four) <= SquaredError(image, eight) * 1.25 + 1e-9 ? TIM_MODE_4BIT
                                                                                 : TIM_MODE_8BIT;
}

std::vector<uint8_t> TimFileBytes(const TimPicture& picture) {
    ByteWriter out;
    out.U32(0x10);
    const bool hasClut = !picture.clut.empty();
    // The depth sits in the low bits of the flags word.
    out.U32(picture.depth | (hasClut ? 8u : 0u)); // bit 3: a colour table follows
    if (hasClut) {
        // The block length covers its own 12 header bytes (the length word and four 16-bit fields)
        // plus 2 bytes per entry, so 16 entries give 44. The reader finds the image block at this
        // length plus 12.
        out.U32(static_cast<uint32_t>(12 + 2 * picture.clut.size()));
        out.I16(static_cast<int16_t>(picture.clutX)), out.I16(static_cast<int16_t>(picture.clutY));
        // The table is written as one row of entries.
        out.I16(static_cast<int16_t>(picture.clut.size())), out.I16(1);
        for (uint16_t c : picture.clut)
            out.U16(c);
    }
    out.U32(static_cast<uint32_t>(12 + 2 * picture.words.size()));
    out.I16(static_cast<int16_t>(picture.x)), out.I16(static_cast<int16_t>(picture.y));
    // Width is written in 16-bit units, not texels, as the reader multiplies it back by
    // TexelsPerUnit.
    out.I16(static_cast<int16_t>(picture.width / TexelsPerUnit(picture.depth)));
    out.I16(static_cast<int16_t>(picture.height));
    for (uint16_t w : picture.words)
        out.U16(w);
    return std::move(out.bytes);
}
