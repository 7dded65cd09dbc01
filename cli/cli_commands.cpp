// cli_commands.cpp — export, regen, info and tim2png over the core library.
#include "cli/cli_commands.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/map_texture_names.h"
#include "cli/png_file.h"
#include "base/atomic_file.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/walls.h"
#include "export/psx_export.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

void Fail(const std::string& message) {
    std::fprintf(stderr, "mapedit-cli: %s\n", message.c_str());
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

// A texture name as one line of output: bytes outside printable ASCII, and the
// backslash, as \xNN, so that no name can start a line of its own.
std::string Printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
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
    if (!ExportPsx(outPath.c_str())) return EXIT_REFUSED;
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

int RunInfo(const std::string& mapPath) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(mapPath, bytes, &error)) {
        Fail("could not read the map file \"" + mapPath + "\": " + error);
        return EXIT_BAD_INPUT;
    }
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
    std::printf("Texture directory %s\n", TextureDirectory);
    for (const std::string& name : UsedTextureNames())
        std::printf("Texture %s %s\n", name.empty() ? "\"\"" : Printable(name).c_str(),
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
