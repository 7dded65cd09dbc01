// texture_bench.cpp — textures in: a 256 x 256 picture converted and placed against a
// full library, and converted at the depth suggested for it; 128 textures arranged, and
// the picture of video memory the Video Memory window draws after a change.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "textures/texture_library.h"
#include "textures/tim_convert.h"
#include "textures/tim_reader.h"
#include "textures/vram_arrange.h"
#include "textures/vram_picture.h"
#include "textures/vram_place.h"

namespace {

// A smooth picture with detail, as a photograph has: overlapping waves of colour.
RgbaImage Photograph() {
    RgbaImage image;
    image.width = image.height = 256;
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            const double v = std::sin(x * 0.05) + std::cos(y * 0.07) + std::sin((x + y) * 0.021);
            image.rgba.push_back(static_cast<uint8_t>(128 + 40 * v + (x * 7 + y * 3) % 23));
            image.rgba.push_back(static_cast<uint8_t>(100 + 50 * std::sin(v + y * 0.03)));
            image.rgba.push_back(static_cast<uint8_t>((x ^ y) & 0xFF));
            image.rgba.push_back(255);
        }
    return image;
}

// 128 textures piled up at one place: 4-bit 64 x 64, 8-bit 64 x 64 and 16-bit 32 x 32
// in turn, each with its own colours.
void FillLibrary() {
    TextureCount = 0;
    for (int i = 0; i < MAX_TEXTURES; i++) {
        TimPicture p;
        p.depth = i % 3 == 0 ? TIM_MODE_4BIT : i % 3 == 1 ? TIM_MODE_8BIT : TIM_MODE_16BIT;
        p.width = p.height = p.depth == TIM_MODE_16BIT ? 32 : 64;
        p.x = 320, p.y = 0, p.clutX = 320, p.clutY = 480;
        p.clut.assign(static_cast<size_t>(ClutEntries(p.depth)), static_cast<uint16_t>(i + 1));
        p.words.assign(static_cast<size_t>(p.width / TexelsPerUnit(p.depth)) * p.height,
                       static_cast<uint16_t>(i));
        const std::vector<uint8_t> bytes = TimFileBytes(p);
        LoadTimFromBytes(bytes.data(), bytes.size(),
                         (std::string(TextureDirectory) + "/t" + std::to_string(i) + ".tim").c_str());
    }
}

const std::vector<VramRect> TWO_BUFFERS = {{0, 0, 320, 240}, {0, 240, 320, 240}};

void BM_ImportImage(benchmark::State& state) {
    const RgbaImage image = Photograph();
    FillLibrary();
    TextureCount = 16; // a library that leaves room
    ConvertOptions options;
    options.depth = TIM_MODE_8BIT;
    for (auto _ : state) {
        TimPicture picture;
        std::string problem;
        VramRect place{}, clut{};
        if (!ConvertToTim(image, options, picture, &problem) ||
            !PlaceTexture(picture.width / 2, picture.height, picture.depth, 256,
                          LibraryOccupants(TWO_BUFFERS), false, false, &place, &clut, &problem))
            state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(TimFileBytes(picture));
    }
}
// The colour library may work on threads of its own: the processor time counted is the
// whole process's, every thread's.
BENCHMARK(BM_ImportImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// As import-image without --depth: the depth suggested from a 4-bit and an 8-bit trial,
// then the conversion.
void BM_ImportImageSuggestedDepth(benchmark::State& state) {
    const RgbaImage image = Photograph();
    for (auto _ : state) {
        ConvertOptions options;
        options.depth = SuggestedDepth(image);
        TimPicture picture;
        std::string problem;
        if (!ConvertToTim(image, options, picture, &problem)) state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(TimFileBytes(picture));
    }
}
BENCHMARK(BM_ImportImageSuggestedDepth)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ArrangeTextures(benchmark::State& state) {
    FillLibrary();
    for (auto _ : state) {
        std::vector<ArrangedTexture> placed;
        std::string problem;
        if (!ArrangeTextures(TWO_BUFFERS, placed, &problem)) state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(placed.data());
    }
}
BENCHMARK(BM_ArrangeTextures)->Unit(benchmark::kMillisecond);

void BM_VramPicture(benchmark::State& state) {
    FillLibrary();
    VramPictureOptions options;
    options.displayAreas = TWO_BUFFERS;
    for (int i = 0; i < TextureCount; i += 2)
        options.outlined.push_back(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(VramPicture(options).data());
}
BENCHMARK(BM_VramPicture)->Unit(benchmark::kMillisecond);

} // namespace
