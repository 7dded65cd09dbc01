// sight_levels.cpp — the halls and the mazes, built tile by tile with the editor's own
// operations.
#include "bench/sight_levels.h"

#include <random>
#include <utility>
#include <vector>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "textures/texture_library.h"

namespace {

// Rows and columns whose index modulo this is 9 are wall lines, so with 40 columns the walls stand
// at columns 9, 19, 29 and 39, and with 50 rows at rows 9 to 49 in steps of ten.
constexpr int HALL_PITCH = 10; // a hall and one of its walls

// One 16-bit texture in the library for every polygon.
void TextureEverything() {
    // The library is cut to one entry, and every floor and wall then points at that entry's TexId
    // 0.
    TextureCount = 1;
    Textures[0].p = {320, 0, 64, 64};
    Textures[0].TimFlags = TIM_MODE_16BIT;
    Textures[0].TexId = 0;
    for (int f = 0; f < doc.numFloors; f++) {
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[f].TexId = 0;
    }
    // The walls come through ActiveWalls() and numWalls, so both builders call this after
    // RegenerateWalls; any walls made later would not be covered.
    for (int w = 0; w < doc.numWalls; w++) {
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = 0;
    }
}

// Tiles sit 15000 units left of and behind the origin, and a height becomes a negative y: column
// 0, row 0 at height 256 gives (-15000, -256, -15000).
void AddTile(int col, int row, int height) {
    AddFloorTile({static_cast<int16_t>(col * TILESIZE - 15000), static_cast<int16_t>(-height),
                  static_cast<int16_t>(row * TILESIZE - 15000), 0});
}

} // namespace

void BuildHallsLevel() {
    ResetDocument();
    SeedRandom(1);
    for (int row = 0; row < 50; row++)
        for (int col = 0; col < 40; col++) {
            const bool wallRow = row % HALL_PITCH == HALL_PITCH - 1,
                       wallCol = col % HALL_PITCH == HALL_PITCH - 1;
            // A doorway is the middle tile (index 4 of 0 to 8) of a wall line, taken only where
            // one wall line runs. For example, row 9, column 14 gets height 0, while the crossing
            // at row 9, column 9 stays a wall.
            const bool doorway = (wallRow && !wallCol && col % HALL_PITCH == 4) ||
                                 (wallCol && !wallRow && row % HALL_PITCH == 4);
            AddTile(col, row, (wallRow || wallCol) && !doorway ? 256 : 0);
        }
    RegenerateWalls();
    TextureEverything();
}

// The maze is carved depth-first with an explicit stack: it extends from the newest cell to a
// random unopened neighbour two tiles away, and backs up at dead ends.
void BuildMazeLevel(int side, unsigned seed, bool mixedHeights) {
    ResetDocument();
    SeedRandom(1);
    std::mt19937 rng(seed);
    // Cells at odd places are open; carving opens the wall between two cells.
    std::vector<std::vector<bool>> open(static_cast<size_t>(side),
                                        std::vector<bool>(static_cast<size_t>(side)));
    std::vector<std::pair<int, int>> stack = {{1, 1}};
    open[1][1] = true;
    while (!stack.empty()) {
        const auto [x, z] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dx, dz] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
            const int nx = x + dx, nz = z + dz;
            // Only odd cells strictly inside the border qualify, so row and column 0 and side - 1
            // stay closed all round.
            if (nx > 0 && nz > 0 && nx < side - 1 && nz < side - 1 && !open[nx][nz]) next.push_back({nx, nz});
        }
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        const auto [nx, nz] = next[rng() % next.size()];
        // The cell halfway between opens too: going from (1, 1) to (3, 1) opens (2, 1).
        open[(x + nx) / 2][(z + nz) / 2] = true;
        open[nx][nz] = true;
        stack.push_back({nx, nz});
    }
    for (int z = 0; z < side; z++)
        for (int x = 0; x < side; x++)
            AddTile(x, z, open[x][z] ? 0 : !mixedHeights || rng() % 2 ? 256 : 384);
    RegenerateWalls();
    TextureEverything();
}
