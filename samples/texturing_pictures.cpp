// texturing_pictures.cpp — the before and after pictures of docs/texturing.md, drawn
// as the console draws them: a run of walls round two corners spanned by the old
// spanning double-click and by Span Texture, a room with one texture over all of it
// and every 2 × 2 tiles, a stack 512 high with the whole texture on every band and
// fitted once.
//
// Usage: texturing_pictures TEXTURE_DIR OUTDIR (the build's tims/ and docs/screenshots).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cli/png_file.h"
#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/texture_assign.h"
#include "document/texture_span.h"
#include "document/walls.h"
#include "psxlook/psx_look.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "texturing_pictures: %s\n", what);
    std::exit(1);
}

int Texture(const char* name) {
    for (int i = 0; i < TextureCount; ++i)
        if (std::string(Textures[i].FileName) == name) return i;
    Fail((std::string("no texture ") + name).c_str());
    return -1;
}

void Tile(int cx, int cz, int y) {
    AddFloorTile(MapVertex{int16_t(cx * TILESIZE), int16_t(y), int16_t(cz * TILESIZE), 0});
}

// Even light everywhere, so that the pictures show the textures as they are.
void EvenLight() {
    for (int i = 0; i < doc.numVertices; ++i)
        doc.vertexColours[i] = {1.8f, 1.8f, 1.8f};
    for (int i = 0; i < doc.numSideVertices; ++i)
        doc.sideVertexColours[i] = {1.6f, 1.6f, 1.6f};
}

// The block 512 above the ground on three sides: walls on x = 0, z = 600 and x = 1200.
void BuildRun() {
    ResetDocument();
    for (int x = 0; x < 2; ++x)
        Tile(x, 0, -512);
    const int ground[][2] = {{-2, 0}, {-2, 1}, {-2, 2}, {-1, 0}, {-1, 1}, {-1, 2}, {0, 1}, {1, 1},
                             {0, 2},  {1, 2},  {2, 0},  {2, 1},  {2, 2},  {3, 0},  {3, 1}, {3, 2}};
    for (const auto& g : ground)
        Tile(g[0], g[1], 0);
    RegenerateWalls();
    SelectAllFloors();
    AssignTexturePlain(Texture("grass.tim"));
}

void BuildRoom() {
    ResetDocument();
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 4; ++z)
            Tile(x, z, 0);
    RegenerateWalls();
}

void Camera(double x, double y, double z, double yaw, double pitch) {
    doc.previewX = -x, doc.previewY = -y, doc.previewZ = -z;
    doc.previewYaw = yaw, doc.previewPitch = pitch, doc.CamY = 0;
}

// The frame as RGB.
std::vector<uint8_t> Draw() {
    EvenLight();
    RefreshEdgeFlags();
    static uint16_t frame[PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT];
    if (!RenderPsxLook(frame)) Fail("the scene does not fit the PlayStation map");
    std::vector<uint8_t> rgb(PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT * 3);
    PsxLookToRgb(frame, rgb.data());
    return rgb;
}

// Before and after side by side, 8 pixels of white between.
void Save(const std::string& path, const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    const int gap = 8, w = PSX_LOOK_WIDTH * 2 + gap, h = PSX_LOOK_HEIGHT;
    std::vector<uint8_t> rgb(size_t(w) * h * 3, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < PSX_LOOK_WIDTH; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t from = (size_t(y) * PSX_LOOK_WIDTH + x) * 3 + c;
                rgb[(size_t(y) * w + x) * 3 + c] = before[from];
                rgb[(size_t(y) * w + x + PSX_LOOK_WIDTH + gap) * 3 + c] = after[from];
            }
    const std::vector<uint8_t> png = EncodePng(w, h, rgb.data());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fclose(f) != 0)
        Fail(("cannot write " + path).c_str());
    std::printf("%s\n", path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: texturing_pictures TEXTURE_DIR OUTDIR\n");
        return 2;
    }
    if (!SetTextureDirectory(argv[1])) Fail("texture directory name too long");
    ScanTextureDirectory(TextureDirectory);
    const std::string out = argv[2];
    const int brick = Texture("brick.tim"), tiles = Texture("tiles.tim"), stone = Texture("stone.tim");

    // The run round two corners, seen from outside the corner at x = 1200, z = 600.
    BuildRun();
    Camera(2700, -700, 2600, -37, -10);
    SelectAllWalls();
    AssignTexture(brick, true); // the spanning double-click: u from x only
    const std::vector<uint8_t> runBefore = Draw();
    SpanOptions everyTile;
    everyTile.repeatTiles = 1;
    SelectAllWalls();
    SpanSelectedTexture(brick, everyTile);
    Save(out + "/texturing-run.png", runBefore, Draw());

    // The room from above one end.
    BuildRoom();
    Camera(1800, -2400, 3600, 0, -45);
    SelectAllFloors();
    AssignTexture(tiles, true);
    const std::vector<uint8_t> roomBefore = Draw();
    SpanOptions grid;
    grid.repeatTiles = 2, grid.repeatTilesZ = 2, grid.worldGrid = true;
    SpanSelectedTexture(tiles, grid);
    Save(out + "/texturing-repeat.png", roomBefore, Draw());

    // The stack on z = 600, seen square on.
    BuildRun();
    Camera(600, -256, 2100, 0, 0);
    SelectAllWalls();
    AssignTexturePlain(stone);
    const std::vector<uint8_t> stackBefore = Draw();
    FitSelectedToWallStacks(stone, false);
    Save(out + "/texturing-fit.png", stackBefore, Draw());
    return 0;
}
