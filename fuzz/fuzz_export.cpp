// fuzz_export.cpp — libFuzzer harness: a map from bytes, every polygon textured with
// one of a few library textures, then the level check and the PlayStation export. Looks
// for writes past the export's tables, for crashes on odd geometry, and for a map the
// check and the export disagree on: the textures lie apart in video memory, so the
// check finds an error exactly when the export refuses.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "base/host.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "fuzz/silent_host.h"
#include "textures/texture_library.h"

namespace {
SilentHost host;

void FillTextures() {
    const char* names[] = {"a.tim", "b.tim", "c.tim"};
    for (int i = 0; i < 3; ++i) {
        TextureSlot& s = Textures[i];
        std::memset(&s, 0, sizeof s);
        s.p = {static_cast<int16_t>(640 + i * 64), 0, 64, 64};
        s.TimFlags = static_cast<uint32_t>(i);
        s.TexId = i;
        std::snprintf(s.FileName, sizeof s.FileName, "%s", names[i]);
    }
    TextureCount = 3;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string out = [] {
        char dir[] = "/tmp/mapedit-fuzz-export-XXXXXX";
        return std::string(mkdtemp(dir)) + "/out.psx";
    }();
    SetHost(&host);
    SetTextureDirectory("/nonexistent-fuzz-textures/");
    ResetDocument();
    if (!LoadMapFromBytes(data, size, nullptr, nullptr, nullptr)) return 0;
    FillTextures();
    for (int i = 0; i < doc.numFloors; ++i) {
        doc.floors[i].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[i].TexId = i % 3;
    }
    for (int i = 0; i < doc.numWalls; ++i) {
        ActiveWalls()[i].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[i].TexId = i % 3;
    }
    ComputeVertexLighting();
    int errors = 0;
    for (const LevelCheckFinding& f : CheckLevel()) errors += f.severity == CHECK_ERROR;
    PsxExportFiles files;
    if ((errors == 0) != BuildPsxExport(files)) __builtin_trap();
    ExportPsx(out.c_str());
    return 0;
}
