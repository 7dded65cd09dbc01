// texture_commands.cpp — import-image, vram and arrange over the core's conversion,
// placement and arrangement.
#include "cli/texture_commands.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/atomic_file.h"
#include "base/format_text.h"
#include "cli/cli_commands.h"
#include "cli/png_file.h"
#include "export/psx_export.h"
#include "textures/picture_file.h"
#include "textures/picture_sources.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"
#include "textures/tim_convert.h"
#include "textures/vram_arrange.h"
#include "textures/vram_picture.h"
#include "textures/vram_place.h"

namespace {

// The slot's file name ends at its first NUL byte or after TEXTURE_NAME_SIZE bytes, whichever
// comes first, so a name that fills the whole field is still read no further than the field.
std::string SlotName(int slot) {
    return std::string(Textures[slot].FileName, strnlen(Textures[slot].FileName, TEXTURE_NAME_SIZE));
}

// A slot's name for a line of text: bytes outside printable ASCII as \xNN.
std::string PrintedName(int slot) {
    return PrintableText(SlotName(slot), false);
}

// Writes width and height in full for the JSON output of vram, where `w` and `h` would be the
// struct's own names.
nlohmann::json RectJson(const VramRect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.w}, {"height", r.h}};
}

// Uses lstat, so a symbolic link at `path` counts as existing even when its target is missing, and
// import-image then refuses it.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

// The order is: read the PNG, refuse an existing `out`, convert, place, write, record the source,
// and report. Every failure up to the write returns before `out` exists; unreadable or
// unconvertible pictures give EXIT_BAD_INPUT, and an existing file or a failed placement or write
// gives EXIT_REFUSED.
int RunImportImage(const std::string& in, const std::string& out, const ImportArguments& arguments) {
    std::string problem;
    RgbaImage image;
    switch (ReadPngPicture(in, arguments.fit, &image, &problem)) {
    case PNG_READ:
        break;
    case PNG_UNREADABLE:
        Fail("could not read the image \"" + in + "\": " + problem);
        return EXIT_BAD_INPUT;
    case PNG_TOO_LARGE:
        // The --fit hint appears only when --fit was not given.
        Fail("\"" + in + "\" is not converted: " + problem + (arguments.fit ? "" : " (--fit scales it down)"));
        return EXIT_BAD_INPUT;
    case PNG_UNDECODABLE:
        Fail("\"" + in + "\" is not a PNG image the tool reads: " + problem);
        return EXIT_BAD_INPUT;
    }
    // Checked after the picture reads, so a bad input is reported as bad input even when `out`
    // also exists.
    if (Exists(out)) {
        Fail("\"" + out + "\" exists already; import-image never writes over a file");
        return EXIT_REFUSED;
    }
    ConvertOptions options;
    // Only 4, 8 and 16 choose a mode; any other value, including the default 0, takes
    // SuggestedDepth(image).
    options.depth = arguments.depth == 4    ? TIM_MODE_4BIT
                    : arguments.depth == 8  ? TIM_MODE_8BIT
                    : arguments.depth == 16 ? TIM_MODE_16BIT
                                            : SuggestedDepth(image);
    options.dither = arguments.dither;
    options.fit = arguments.fit;
    options.semiTransparent = arguments.semiTransparent;
    TimPicture picture;
    if (!ConvertToTim(image, options, picture, &problem)) {
        Fail("\"" + in + "\" is not converted: " + problem + (options.fit ? "" : " (--fit scales it down)"));
        return EXIT_BAD_INPUT;
    }
    // Without --textures the slot list is emptied, so placement avoids only the display areas;
    // with it, the scan fills the slots from the configured folder and placement avoids those TIMs
    // too.
    TextureCount = 0;
    if (arguments.placeAgainstLibrary) ScanTextureDirectory(TextureDirectory);
    // The sizes start at 0; the coordinates are the requested ones, which PlaceTexture uses when
    // atGiven or clutGiven is set and otherwise replaces with a free place. The image width is
    // passed in video-memory units, that is the texel width divided by TexelsPerUnit of the depth.
    VramRect imagePlace{arguments.atX, arguments.atY, 0, 0},
        clutPlace{arguments.clutX, arguments.clutY, 0, 0};
    if (!PlaceTexture(picture.width / TexelsPerUnit(picture.depth), picture.height, picture.depth,
                      static_cast<int>(picture.clut.size()), LibraryOccupants(DisplayAreas),
                      arguments.atGiven, arguments.clutGiven, &imagePlace, &clutPlace, &problem)) {
        Fail(problem);
        return EXIT_REFUSED;
    }
    // The chosen places go into the picture before it is written, so the TIM carries them.
    picture.x = imagePlace.x, picture.y = imagePlace.y;
    picture.clutX = clutPlace.x, picture.clutY = clutPlace.y;
    if (!WriteFileAtomically(out, TimFileBytes(picture), &problem)) {
        Fail("could not write \"" + out + "\": " + problem);
        return EXIT_REFUSED;
    }
    // The picture and options the TIM came from, for `reimport` and the editor to make
    // it again when the picture changes.
    const size_t slash = out.rfind('/');
    // The folder keeps its trailing slash: "out/wall.tim" gives "out/" and "wall.tim", and
    // "wall.tim" gives "." and "wall.tim".
    const std::string folder = slash == std::string::npos ? "." : out.substr(0, slash + 1);
    const std::string timName = slash == std::string::npos ? out : out.substr(slash + 1);
    // A failed record is only reported; the TIM stays written and the run still ends with
    // EXIT_DONE.
    if (!RecordPictureSource(folder, in, timName, options, picture, &problem))
        Fail("the picture \"" + in + "\" was not recorded as the source of \"" + out + "\": " + problem);
    const double error = SquaredError(image, picture);
    std::printf("%s: %s, %d x %d texels, image at (%d, %d)", PrintableText(out, false).c_str(),
                DepthName(picture.depth), picture.width, picture.height, picture.x, picture.y);
    // Only pictures with a colour table report its place.
    if (!picture.clut.empty()) std::printf(", colour table at (%d, %d)", picture.clutX, picture.clutY);
    std::printf(", squared error %.2f\n", error);
    return EXIT_DONE;
}

// Loads the map, writes the optional PNG first (a failed write ends the run before anything is
// printed), then prints either JSON or text. The exit status is EXIT_REFUSED whenever any clash
// exists, even though the full listing was printed.
int RunVram(const std::string& mapPath, const std::string& pngPath, bool json) {
    if (!LoadForCommand(mapPath)) return EXIT_BAD_INPUT;
    const std::vector<int> used = TexturesInUseOrder();
    const std::vector<VramClash> clashes = LibraryClashes();
    if (!pngPath.empty()) {
        VramPictureOptions options;
        options.displayAreas = DisplayAreas;
        // The textures the map uses are drawn outlined in the picture of video memory.
        options.outlined = used;
        const std::vector<uint8_t> picture = VramPicture(options);
        std::string problem;
        if (!WriteFileAtomically(pngPath, EncodePngRgba(VRAM_WIDTH, VRAM_HEIGHT, picture.data()), &problem)) {
            Fail("could not write \"" + pngPath + "\": " + problem);
            return EXIT_REFUSED;
        }
    }
    // A linear search of `used` for each slot.
    auto isUsed = [&](int slot) { return std::find(used.begin(), used.end(), slot) != used.end(); };
    if (json) {
        nlohmann::json document = {{"map", mapPath},
                                   {"displayAreas", nlohmann::json::array()},
                                   {"textures", nlohmann::json::array()},
                                   {"overlaps", nlohmann::json::array()}};
        for (const VramRect& area : DisplayAreas)
            document["displayAreas"].push_back(RectJson(area));
        // Lists every slot of the library, not only the map's; "used" tells them apart.
        for (int i = 0; i < TextureCount; i++) {
            nlohmann::json t = {{"file", SlotName(i)},
                                {"depth", DepthName(DepthOfFlags(Textures[i].TimFlags))},
                                {"width", Textures[i].p.w},
                                {"height", Textures[i].p.h},
                                {"image", RectJson(SlotImageRect(Textures[i]))},
                                {"used", isUsed(i)}};
            const VramRect clut = SlotClutRect(Textures[i]);
            // The "clut" key appears only for slots with a colour table.
            if (clut.w > 0) t["clut"] = RectJson(clut);
            document["textures"].push_back(t);
        }
        for (const VramClash& c : clashes)
            document["overlaps"].push_back({{"first", SlotName(c.first)},
                                            {"second", SlotName(c.second)},
                                            {"what", c.what},
                                            {"area", RectJson(c.area)}});
        // With the replace handler, file names that are not valid UTF-8 are dumped with
        // replacement characters instead of making dump throw.
        std::puts(document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
        for (int i = 0; i < TextureCount; i++) {
            const VramRect clut = SlotClutRect(Textures[i]);
            // "* " marks a used texture, and two blanks keep unused ones in the same column.
            std::printf("%s%s %s %d x %d, image at %s", isUsed(i) ? "* " : "  ", PrintedName(i).c_str(),
                        DepthName(DepthOfFlags(Textures[i].TimFlags)), Textures[i].p.w, Textures[i].p.h,
                        VramRectText(SlotImageRect(Textures[i])).c_str());
            if (clut.w > 0) std::printf(", colour table at %s", VramRectText(clut).c_str());
            std::printf("\n");
        }
        for (const VramClash& c : clashes)
            std::printf("overlap: %s of \"%s\" and \"%s\" at %s\n", c.what, PrintedName(c.first).c_str(),
                        PrintedName(c.second).c_str(), VramRectText(c.area).c_str());
        std::printf("%d textures (%zu used by the map), %zu overlaps\n", TextureCount, used.size(),
                    clashes.size());
    }
    return clashes.empty() ? EXIT_DONE : EXIT_REFUSED;
}

// Packs the map's textures around the display areas and then writes the folder. A packing or
// writing failure gives EXIT_REFUSED; files the library cannot read are only listed as left out.
int RunArrange(const std::string& mapPath, const std::string& outDir) {
    if (!LoadForCommand(mapPath)) return EXIT_BAD_INPUT;
    std::vector<ArrangedTexture> placed;
    std::string problem;
    if (!ArrangeTextures(DisplayAreas, placed, &problem)) {
        Fail(problem);
        return EXIT_REFUSED;
    }
    std::vector<std::string> leftOut;
    if (!WriteArrangedFolder(TextureDirectory, outDir, placed, &problem, &leftOut)) {
        Fail("could not write the texture folder: " + problem);
        return EXIT_REFUSED;
    }
    for (const std::string& name : leftOut)
        std::printf("%s: left out, the texture library does not read it\n",
                    PrintableText(name, false).c_str());
    for (const ArrangedTexture& t : placed) {
        std::printf("%s: image at %s", PrintedName(t.slot).c_str(), VramRectText(t.image).c_str());
        if (t.clut.w > 0) std::printf(", colour table at %s", VramRectText(t.clut).c_str());
        std::printf("\n");
    }
    std::printf("%zu textures arranged into \"%s\"\n", placed.size(), PrintableText(outDir, false).c_str());
    return EXIT_DONE;
}
