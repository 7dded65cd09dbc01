// cli_commands.cpp — export, regen, info and tim2png over the core library.
#include "cli/cli_commands.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/format_text.h"
#include "cli/map_texture_names.h"
#include "cli/png_file.h"
#include "document/edge_flags.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/walls.h"
#include "export/psx_export.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

void Fail(const std::string& message) {
    std::fprintf(stderr, "mapedit-cli: %s\n", PrintableText(message, false).c_str());
}

namespace {

// True when `a` and `b` name one existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

bool LoadForCommand(const std::string& mapPath) {
    ResetDocument();
    std::string problem = InputFileProblem(mapPath);
    if (!problem.empty()) {
        Fail("could not read the map file \"" + mapPath + "\": " + problem);
        return false;
    }
    if (LoadMap(mapPath.c_str())) return true;
    Fail("could not load the map file \"" + mapPath + "\"");
    return false;
}

namespace {

// The file name of the first texture a textured polygon uses whose depth has no
// console mode (24-bit); "" when there is none.
std::string TextureWithoutConsoleDepth() {
    auto deep = [](const MapPolygon& p) {
        return p.textureState == TEXTURE_STATE_TEXTURED && p.TexId >= 0 && p.TexId < TextureCount &&
               (Textures[p.TexId].TimFlags & 3) == 3;
    };
    for (int f = 0; f < doc.numFloors; f++)
        if (deep(doc.floors[f])) return Textures[doc.floors[f].TexId].FileName;
    const MapPolygon* walls = ActiveWalls();
    for (int w = 0; w < doc.numWalls; w++)
        if (deep(walls[w]) && PsxRecordCornerCount(walls[w]) > 0) return Textures[walls[w].TexId].FileName;
    return "";
}

// True when `path` names a character or block device (links followed).
bool OutputIsDevice(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
}

} // namespace

int RunExport(const std::string& mapPath, const std::string& outPath) {
    // The PlayStation map or its list written over the editor's map would lose the level.
    for (const std::string& output : {outPath, TexturesInUsePath(outPath.c_str())})
        if (SameFile(mapPath, output)) {
            Fail("the export would write \"" + output + "\" over the map file \"" + mapPath + "\"");
            return EXIT_BAD_INPUT;
        }
    if (!LoadForCommand(mapPath)) return EXIT_BAD_INPUT;
    ReportMissingTextures(mapPath.c_str());
    ComputeVertexLighting();
    PsxExportFiles files;
    if (!BuildPsxExport(files)) return EXIT_REFUSED;
    // The editor writes such a polygon without corners; the tool refuses the map.
    const std::string deep = TextureWithoutConsoleDepth();
    if (!deep.empty()) {
        Fail("\"" + PrintableText(deep, false) +
             "\" is a 24-bit TIM image, which no polygon can be drawn with (the export would leave its "
             "polygons without corners); nothing was written");
        return EXIT_REFUSED;
    }
    if (!OutputIsDevice(outPath)) return WritePsxExport(outPath.c_str(), files) ? EXIT_DONE : EXIT_REFUSED;

    // A device (such as /dev/null) takes the PlayStation map alone: a list beside it
    // would be a new file among the devices.
    std::string error;
    if (!WriteFileAtomically(outPath, files.map, &error)) {
        Fail("Could not write PSX Map file: " + error);
        return EXIT_REFUSED;
    }
    Fail("\"" + outPath + "\" is a device: the textures-in-use list was not written beside it");
    return EXIT_DONE;
}

int RunRegen(const std::string& mapPath, const std::string& outPath) {
    if (!LoadForCommand(mapPath)) return EXIT_BAD_INPUT;
    ReportMissingTextures(mapPath.c_str());
    // Walls left out of a full bank: the map is still written with the walls that fit,
    // as the editor keeps them, but the run does not count as done.
    const bool complete = RegenerateWalls();
    RefreshEdgeFlags();
    std::string error;
    if (!SaveMap(outPath.c_str(), &error)) {
        Fail("could not write \"" + outPath + "\": " + error);
        return EXIT_REFUSED;
    }
    if (!complete) {
        Fail("\"" + outPath + "\" was written without the walls that did not fit");
        return EXIT_REFUSED;
    }
    return EXIT_DONE;
}

bool ReadMapForCommand(const std::string& mapPath, std::vector<uint8_t>& bytes) {
    std::string error;
    if (ReadMapFile(mapPath, bytes, &error)) return true;
    Fail("could not read the map file \"" + mapPath + "\": " + error);
    return false;
}

int RunInfo(const std::string& mapPath) {
    std::vector<uint8_t> bytes;
    if (!ReadMapForCommand(mapPath, bytes)) return EXIT_BAD_INPUT;
    ResetDocument();
    if (!LoadMapFromBytes(bytes.data(), bytes.size(), mapPath.c_str(), nullptr, nullptr)) {
        Fail("could not load the map file \"" + mapPath + "\"");
        return EXIT_BAD_INPUT;
    }
    // The frame's title for this map; nothing is selected after loading.
    std::printf("Polys[%d] Sides[%d] Selected[%d] Textured[%d] Total[%d] Entities[%d] SideVerts[%d]\n",
                doc.numFloors, doc.numWalls, doc.numSelected, -1, doc.numFloors + doc.numWalls,
                doc.numEntities, doc.numSideVertices);
    std::printf("Format version %d\n", doc.formatVersion);
    std::printf("Texture directory %s\n", PrintableText(TextureDirectory, true).c_str());
    for (const std::string& name : UsedTextureNames())
        std::printf("Texture %s %s\n", name.empty() ? "\"\"" : PrintableText(name, true).c_str(),
                    FindTexture(name.c_str()) >= 0 ? "found" : "missing");
    return EXIT_DONE;
}

int RunTim2Png(const std::string& timPath, const std::string& pngPath) {
    std::string problem = InputFileProblem(timPath);
    if (!problem.empty()) {
        Fail("could not read the TIM file \"" + timPath + "\": " + problem);
        return EXIT_BAD_INPUT;
    }
    // The slot's name is only a label here: the file's own name, so that neither the
    // folder it lies in nor a long path counts against the library's name length.
    std::string name = timPath.substr(timPath.find_last_of('/') + 1).substr(0, TEXTURE_NAME_SIZE - 1);
    TextureCount = 0;
    int slot = LoadTimNamed(timPath.c_str(), name.c_str());
    if (slot < 0) {
        Fail("\"" + timPath + "\" is not a TIM image the editor can use");
        return EXIT_BAD_INPUT;
    }
    const TextureSlot& s = Textures[slot];
    if (DepthOfFlags(s.TimFlags) == TIM_MODE_24BIT) {
        Fail("\"" + timPath + "\" is a 24-bit TIM image, which the editor does not convert");
        return EXIT_BAD_INPUT;
    }
    if (s.p.w <= 0 || s.p.h <= 0) {
        Fail("\"" + timPath + "\" holds an empty image (" + std::to_string(s.p.w) + " x " +
             std::to_string(s.p.h) + ")");
        return EXIT_BAD_INPUT;
    }
    std::string error;
    if (!WriteFileAtomically(pngPath, EncodePng(s.p.w, s.p.h, s.bitmap), &error)) {
        Fail("could not write \"" + pngPath + "\": " + error);
        return EXIT_REFUSED;
    }
    return EXIT_DONE;
}
