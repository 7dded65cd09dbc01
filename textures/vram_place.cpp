// vram_place.cpp — free places in video memory through a summed-area table of the
// taken units, so each candidate rectangle is tested in constant time.
#include "textures/vram_place.h"

#include <algorithm>
#include <cstring>

#include "base/format_text.h"
#include "textures/texture_library.h"

namespace {

// Units taken, summed: at(x, y) is the count of taken units above and left of (x, y).
class TakenUnits {
  public:
    // Every occupant is first painted into a grid of one byte per unit. The grid is then summed
    // into sums_, which has one more row and column than video memory; that extra row and column
    // stay zero, so At(0, y) and At(x, 0) read 0 and Free needs no edge cases.
    explicit TakenUnits(const std::vector<VramOccupant>& taken)
        : sums_((VRAM_WIDTH + 1) * (VRAM_HEIGHT + 1), 0) {
        // Overlapping occupants only set the same units to 1 again, so each taken unit is counted
        // once.
        std::vector<uint8_t> grid(VRAM_WIDTH * VRAM_HEIGHT, 0);
        for (const VramOccupant& o : taken) {
            // Each occupant is clipped to video memory. One lying wholly outside gives x1 <= x0 or
            // y1 <= y0 and marks nothing.
            const int x0 = std::max(o.rect.x, 0), y0 = std::max(o.rect.y, 0);
            const int x1 = std::min(o.rect.x + o.rect.w, VRAM_WIDTH),
                      y1 = std::min(o.rect.y + o.rect.h, VRAM_HEIGHT);
            for (int y = y0; y < y1; y++)
                if (x1 > x0) std::memset(&grid[y * VRAM_WIDTH + x0], 1, static_cast<size_t>(x1 - x0));
        }
        // row is the running count of row y up to x. Adding the sum just above gives the 2D sum.
        // Example, a 2 x 2 block all taken: At(1,1)=1, At(2,1)=2, At(1,2)=1+1=2, At(2,2)=2+2=4.
        for (int y = 0; y < VRAM_HEIGHT; y++) {
            int row = 0;
            for (int x = 0; x < VRAM_WIDTH; x++) {
                row += grid[y * VRAM_WIDTH + x];
                At(x + 1, y + 1) = At(x + 1, y) + row;
            }
        }
    }
    // True when no unit of the rectangle (inside video memory) is taken.
    bool Free(int x, int y, int w, int h) const {
        // Inclusion-exclusion over the four corners. For the unit at (1,1) in the 2 x 2 example:
        // 4-2-2+1=1, so it is taken. There is no bounds check: x, y, w and h must keep the
        // rectangle inside video memory with w, h >= 0.
        return At(x + w, y + h) - At(x, y + h) - At(x + w, y) + At(x, y) == 0;
    }

  private:
    // sums_ is row-major with rows VRAM_WIDTH + 1 entries long.
    int& At(int x, int y) { return sums_[y * (VRAM_WIDTH + 1) + x]; }
    int At(int x, int y) const { return sums_[y * (VRAM_WIDTH + 1) + x]; }
    std::vector<int> sums_;
};

// FileName need not end in a NUL; strnlen stops at the array's size.
std::string SlotName(const TextureSlot& s) {
    return std::string(s.FileName, strnlen(s.FileName, sizeof s.FileName));
}

// Why `r` may not lie where it is among the occupants ("" when it may).
std::string OverProblem(const VramRect& r, const std::vector<VramOccupant>& taken) {
    // Only the first overlapping occupant, in list order, is named.
    for (const VramOccupant& o : taken)
        if (VramOverlap(r, o.rect)) return "it overlaps " + o.what + " at " + VramRectText(o.rect);
    return "";
}

} // namespace

// The order is the display areas, then for each slot its image and, only when its width is
// positive, its colour table. Slots stop at the lesser of TextureCount and MAX_TEXTURES.
std::vector<VramOccupant> LibraryOccupants(const std::vector<VramRect>& displayAreas) {
    std::vector<VramOccupant> taken;
    for (const VramRect& area : displayAreas)
        taken.push_back({area, "the display area"});
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; i++) {
        const TextureSlot& s = Textures[i];
        const std::string name = "\"" + SlotName(s) + "\"";
        taken.push_back({SlotImageRect(s), "the image of " + name});
        const VramRect clut = SlotClutRect(s);
        if (clut.w > 0) taken.push_back({clut, "the colour table of " + name});
    }
    return taken;
}

// The checks run outside, page, then overlap, and only the first failure is reported.
std::string ImagePlaceProblem(const VramRect& image, TexelDepth depth,
                              const std::vector<VramOccupant>& taken) {
    if (!InsideVram(image))
        return FormatText("it reaches outside video memory (%d x %d)", VRAM_WIDTH, VRAM_HEIGHT);
    if (!FitsOnePage(image, depth))
        return FormatText("it crosses its texture page at (%d, %d), which holds %d x %d units of a %s image",
                          PageBaseX(image.x), PageBaseY(image.y), PageWidthUnits(depth), TEXTURE_PAGE_ROWS,
                          DepthName(depth));
    return OverProblem(image, taken);
}

std::string ClutPlaceProblem(const VramRect& clut, const std::vector<VramOccupant>& taken) {
    // Alignment is tested before the bounds, so a misaligned x is what gets reported even when the
    // table is also outside.
    if (clut.x % CLUT_X_STEP != 0) return FormatText("its x %d is not a multiple of %d", clut.x, CLUT_X_STEP);
    if (!InsideVram(clut))
        return FormatText("it reaches outside video memory (%d x %d)", VRAM_WIDTH, VRAM_HEIGHT);
    return OverProblem(clut, taken);
}

// Sizes larger than one page are refused at once. The search runs page row by page row from the
// top, y down each page, then x left to right. The first free rectangle wins, and FitsOnePage
// skips x positions that straddle a page edge.
bool FindImagePlace(int w, int h, TexelDepth depth, const std::vector<VramOccupant>& taken, VramRect* place) {
    if (w <= 0 || h <= 0 || w > PageWidthUnits(depth) || h > TEXTURE_PAGE_ROWS) return false;
    const TakenUnits units(taken);
    for (int pageY = 0; pageY < VRAM_HEIGHT; pageY += TEXTURE_PAGE_ROWS)
        for (int y = pageY; y + h <= pageY + TEXTURE_PAGE_ROWS; y++)
            for (int x = 0; x + w <= VRAM_WIDTH; x++) {
                if (!FitsOnePage({x, y, w, h}, depth) || !units.Free(x, y, w, h)) continue;
                *place = {x, y, w, h};
                return true;
            }
    return false;
}

// A colour table is one row high, so more entries than VRAM_WIDTH can never fit. x steps by
// CLUT_X_STEP, so any place found is aligned.
bool FindClutPlace(int entries, const std::vector<VramOccupant>& taken, VramRect* place) {
    if (entries <= 0 || entries > VRAM_WIDTH) return false;
    const TakenUnits units(taken);
    for (int y = VRAM_HEIGHT - 1; y >= 0; y--)
        for (int x = 0; x + entries <= VRAM_WIDTH; x += CLUT_X_STEP)
            if (units.Free(x, y, entries, 1)) {
                *place = {x, y, entries, 1};
                return true;
            }
    return false;
}

// The steps run in a fixed order: check an asked image, check an asked colour table (against the
// asked image too), find a free image avoiding the colour table, then find a free colour table
// avoiding the image. On false, *image or *clut may already hold new sizes.
bool PlaceTexture(int w, int h, TexelDepth depth, int entries, const std::vector<VramOccupant>& taken,
                  bool imageAsked, bool clutAsked, VramRect* image, VramRect* clut, std::string* problem) {
    // All additions go to a copy, so the caller's list is unchanged.
    std::vector<VramOccupant> all = taken;
    if (imageAsked) {
        *image = {image->x, image->y, w, h};
        const std::string why = ImagePlaceProblem(*image, depth, all);
        if (!why.empty()) {
            *problem = "The image cannot lie at (" + std::to_string(image->x) + ", " +
                       std::to_string(image->y) + "): " + why;
            return false;
        }
    }
    // A colour table asked for is taken first, so a free image place avoids it.
    if (entries > 0 && clutAsked) {
        *clut = {clut->x, clut->y, entries, 1};
        // The asked image is added only to this copy for the check. `all` receives the image
        // later, when a colour table is searched for.
        std::vector<VramOccupant> withImage = all;
        if (imageAsked) withImage.push_back({*image, "the new image"});
        const std::string why = ClutPlaceProblem(*clut, withImage);
        if (!why.empty()) {
            *problem = "The colour table cannot lie at (" + std::to_string(clut->x) + ", " +
                       std::to_string(clut->y) + "): " + why;
            return false;
        }
        all.push_back({*clut, "the new colour table"});
    }
    // `all` now holds any asked colour table, so the image found never covers it.
    if (!imageAsked && !FindImagePlace(w, h, depth, all, image)) {
        *problem = FormatText("No free place in video memory holds a %s image of %d x %d units",
                              DepthName(depth), w, h);
        return false;
    }
    // A colour table is searched for with the image added, so it never lands over the image.
    if (entries > 0 && !clutAsked) {
        all.push_back({*image, "the new image"});
        if (!FindClutPlace(entries, all, clut)) {
            *problem =
                FormatText("No free place in video memory holds a colour table of %d entries", entries);
            return false;
        }
    }
    // With no entries the colour table is zeroed, whatever clutAsked or *clut held.
    if (entries == 0) *clut = {0, 0, 0, 0};
    return true;
}
