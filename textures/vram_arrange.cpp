// vram_arrange.cpp — packing textures into texture pages with stb_rect_pack.
//
// Video memory is cut into cells of one page base each (TEXTURE_PAGE_STEP units by
// TEXTURE_PAGE_ROWS rows). An image at most 64 units wide goes into one cell, wider
// ones into two or four cells side by side; within a region of R units whose base is a
// page base, an image w units wide lies at most min(63, R - w) units past the base of
// its own page, so it stays in that page when that plus w is within the page's width
// for its depth. Regions are packed one after another, each in the rows of its cells
// that the display areas and the colour tables leave free.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>

#include "textures/texture_directory.h"
#include "textures/vram_arrange.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "base/atomic_file.h"
#include "base/byte_io.h"
#include "base/format_text.h"
#include "textures/texture_library.h"

namespace {

std::string SlotFileName(int slot) {
    return std::string(Textures[slot].FileName, strnlen(Textures[slot].FileName, TEXTURE_NAME_SIZE));
}

constexpr int CELLS_ACROSS = VRAM_WIDTH / TEXTURE_PAGE_STEP;
constexpr int CELLS_DOWN = VRAM_HEIGHT / TEXTURE_PAGE_ROWS;

struct Item {
    int slot;
    TexelDepth depth;
    int w, h;    // units
    int regionW; // narrowest region that takes it: 64, 128 or 256 units
    bool placed = false;
    VramRect image{};
};

// A packed region: x, the free rows y .. y + h, and its packer.
struct Region {
    int x, y, w, h;
    std::vector<stbrp_node> nodes;
    stbrp_context context;
};

// True when an image of the item's width and depth stays in its page anywhere in a
// region `regionW` units wide starting at a page base.
bool SafeIn(const Item& item, int regionW) {
    return item.w <= regionW &&
           std::min(TEXTURE_PAGE_STEP - 1, regionW - item.w) + item.w <= PageWidthUnits(item.depth);
}

// The longest run of rows of the cell span [x, x + w) within page row `cy` that no
// obstacle touches: its first row and length.
void FreeBand(int x, int w, int cy, const std::vector<VramRect>& obstacles, int* y, int* h) {
    *y = cy * TEXTURE_PAGE_ROWS;
    *h = 0;
    int runStart = -1;
    for (int row = cy * TEXTURE_PAGE_ROWS; row <= (cy + 1) * TEXTURE_PAGE_ROWS; row++) {
        bool free = row < (cy + 1) * TEXTURE_PAGE_ROWS;
        for (size_t i = 0; free && i < obstacles.size(); i++)
            free = !VramOverlap({x, row, w, 1}, obstacles[i]);
        if (free && runStart < 0) runStart = row;
        if (!free && runStart >= 0) {
            if (row - runStart > *h) *y = runStart, *h = row - runStart;
            runStart = -1;
        }
    }
}

// Colour tables: one per group of textures that share one, 256-entry tables a row each
// and 16-entry tables side by side, in a block at the bottom of video memory as far
// right as the `fixed` rectangles (the display areas and the images that stay) allow.
// False when no such block is free.
bool PlaceCluts(const std::vector<int>& slots, const std::vector<VramRect>& fixed,
                std::map<int, VramRect>& clutOf, VramRect* block) {
    // Groups by the table's place, size and colours.
    std::vector<std::vector<int>> groups;
    for (int slot : slots) {
        const TextureSlot& s = Textures[slot];
        const int entries = ClutEntries(DepthOfFlags(s.TimFlags));
        if (entries == 0) continue;
        bool joined = false;
        for (std::vector<int>& g : groups) {
            const TextureSlot& o = Textures[g[0]];
            if (DepthOfFlags(o.TimFlags) == DepthOfFlags(s.TimFlags) && o.ClutRect.x == s.ClutRect.x &&
                o.ClutRect.y == s.ClutRect.y &&
                std::memcmp(o.Clut, s.Clut, sizeof(uint16_t) * entries) == 0) {
                g.push_back(slot);
                joined = true;
                break;
            }
        }
        if (!joined) groups.push_back({slot});
    }
    std::sort(groups.begin(), groups.end(), [](const std::vector<int>& a, const std::vector<int>& b) {
        return ClutEntries(DepthOfFlags(Textures[a[0]].TimFlags)) >
               ClutEntries(DepthOfFlags(Textures[b[0]].TimFlags));
    });
    int wide = 0, narrow = 0;
    for (const std::vector<int>& g : groups)
        (ClutEntries(DepthOfFlags(Textures[g[0]].TimFlags)) == 256 ? wide : narrow)++;
    *block = {0, 0, 0, 0};
    if (groups.empty()) return true;
    const int width = wide > 0 ? 256 : std::min(256, narrow * 16);
    const int perRow = width / 16;
    const int rows = wide + (narrow + perRow - 1) / perRow;
    bool found = false;
    for (int y = VRAM_HEIGHT - rows; y >= 0 && !found; y--)
        for (int x = VRAM_WIDTH - width; x >= 0 && !found; x -= CLUT_X_STEP) {
            const VramRect r{x, y, width, rows};
            if (std::none_of(fixed.begin(), fixed.end(),
                             [&](const VramRect& a) { return VramOverlap(a, r); }))
                *block = r, found = true;
        }
    if (!found) return false;
    int row = 0, column = 0;
    for (const std::vector<int>& g : groups) {
        const int entries = ClutEntries(DepthOfFlags(Textures[g[0]].TimFlags));
        VramRect r;
        if (entries == 256) {
            r = {block->x, block->y + row++, 256, 1};
        } else {
            r = {block->x + column * 16, block->y + row, 16, 1};
            if (++column == perRow) column = 0, row++;
        }
        for (int slot : g)
            clutOf[slot] = r;
    }
    return true;
}

// Packs the items the region may take; true when it took any.
bool PackInto(Region& region, std::vector<Item*>& pending) {
    std::vector<stbrp_rect> rects;
    for (size_t i = 0; i < pending.size(); i++)
        if (SafeIn(*pending[i], region.w))
            rects.push_back(stbrp_rect{static_cast<int>(i), pending[i]->w, pending[i]->h, 0, 0, 0});
    if (rects.empty()) return false;
    stbrp_pack_rects(&region.context, rects.data(), static_cast<int>(rects.size()));
    bool any = false;
    for (const stbrp_rect& r : rects) {
        if (!r.was_packed) continue;
        Item& item = *pending[r.id];
        item.placed = true;
        item.image = {region.x + r.x, region.y + r.y, item.w, item.h};
        any = true;
    }
    pending.erase(std::remove_if(pending.begin(), pending.end(), [](Item* i) { return i->placed; }),
                  pending.end());
    return any;
}

} // namespace

bool ArrangeTextures(const std::vector<VramRect>& displayAreas, std::vector<ArrangedTexture>& placed,
                     std::string* problem) {
    placed.clear();
    // Every texture of the library gets a new place, used by the map or not, so that none
    // is left where a moved one may come to lie; 24-bit images stay where they are.
    std::vector<int> drawable, staying;
    const int count = std::min(TextureCount, MAX_TEXTURES);
    for (int slot = 0; slot < count; slot++)
        (DepthOfFlags(Textures[slot].TimFlags) == TIM_MODE_24BIT ? staying : drawable).push_back(slot);
    std::vector<VramRect> fixed = displayAreas;
    for (size_t i = 0; i < staying.size(); i++) {
        const VramRect image = SlotImageRect(Textures[staying[i]]);
        for (size_t j = 0; j < i; j++)
            if (VramOverlap(image, SlotImageRect(Textures[staying[j]]))) {
                *problem = FormatText("The 24-bit images \"%s\" and \"%s\" overlap; Arrange does not move "
                                      "24-bit images, so move one of them in its file first",
                                      SlotFileName(staying[j]).c_str(), SlotFileName(staying[i]).c_str());
                return false;
            }
        fixed.push_back(image);
    }
    std::map<int, VramRect> clutOf;
    VramRect clutBlock;
    if (!PlaceCluts(drawable, fixed, clutOf, &clutBlock)) {
        *problem = "The colour tables do not fit in the video memory the display areas leave free";
        return false;
    }
    std::vector<VramRect> obstacles = fixed;
    if (clutBlock.w > 0) obstacles.push_back(clutBlock);

    std::vector<Item> items;
    for (int slot : drawable) {
        const TextureSlot& s = Textures[slot];
        Item item{slot, DepthOfFlags(s.TimFlags), SlotImageRect(s).w, s.p.h, 0};
        item.regionW = item.w <= 64 ? 64 : item.w <= 128 ? 128 : 256;
        items.push_back(item);
    }
    bool claimed[CELLS_DOWN][CELLS_ACROSS] = {};
    std::vector<std::unique_ptr<Region>> regions;
    for (int regionW : {256, 128, 64}) {
        std::vector<Item*> pending;
        for (Item& item : items)
            if (item.regionW == regionW) pending.push_back(&item);
        for (auto& region : regions)
            if (!pending.empty()) PackInto(*region, pending);
        // Free regions of this width, those with the most free rows first.
        const int cells = regionW / TEXTURE_PAGE_STEP;
        struct Candidate {
            int cx, cy, y, h;
        };
        std::vector<Candidate> candidates;
        for (int cy = 0; cy < CELLS_DOWN; cy++)
            for (int cx = 0; cx + cells <= CELLS_ACROSS; cx += cells) {
                bool taken = false;
                for (int c = cx; c < cx + cells; c++)
                    taken = taken || claimed[cy][c];
                if (taken) continue;
                Candidate candidate{cx, cy, 0, 0};
                FreeBand(cx * TEXTURE_PAGE_STEP, regionW, cy, obstacles, &candidate.y, &candidate.h);
                if (candidate.h > 0) candidates.push_back(candidate);
            }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.h > b.h; });
        for (const Candidate& c : candidates) {
            if (pending.empty()) break;
            auto region = std::make_unique<Region>();
            *region =
                Region{c.cx * TEXTURE_PAGE_STEP, c.y, regionW, c.h, std::vector<stbrp_node>(regionW), {}};
            stbrp_init_target(&region->context, regionW, c.h, region->nodes.data(), regionW);
            if (!PackInto(*region, pending)) continue; // nothing fits its rows: left for others
            for (int k = c.cx; k < c.cx + cells; k++)
                claimed[c.cy][k] = true;
            regions.push_back(std::move(region));
        }
    }
    long missing = 0;
    int left = 0;
    std::string names;
    for (const Item& item : items) {
        if (item.placed) continue;
        missing += static_cast<long>(item.w) * item.h;
        left++;
        if (left <= 10) names += (left > 1 ? ", \"" : "\"") + SlotFileName(item.slot) + "\"";
    }
    if (left > 0) {
        *problem =
            FormatText("%d of %zu textures do not fit: they need %ld more units of video memory (%ld x 16 "
                       "bits) than the texture pages outside the display areas leave free",
                       left, items.size(), missing, missing) +
            ". Not placed: " + names + (left > 10 ? FormatText(" and %d more", left - 10) : "");
        return false;
    }
    for (const Item& item : items) {
        auto clut = clutOf.find(item.slot);
        placed.push_back({item.slot, item.image, clut == clutOf.end() ? VramRect{0, 0, 0, 0} : clut->second});
    }
    return true;
}

bool MoveTimBytes(std::vector<uint8_t>& bytes, const VramRect& image, const VramRect& clut) {
    if (bytes.size() < 16) return false;
    auto put16 = [&](size_t at, int v) {
        bytes[at] = static_cast<uint8_t>(v & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    };
    const uint32_t flags = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
    if ((flags & 2) != 0) { // direct colour: the image's place follows its block length
        put16(12, image.x), put16(14, image.y);
        return true;
    }
    const uint32_t clutLength =
        bytes[8] | bytes[9] << 8 | bytes[10] << 16 | static_cast<uint32_t>(bytes[11]) << 24;
    // The image block's place fields follow the colour-table block and the image block's length.
    const uint64_t imageAt = static_cast<uint64_t>(clutLength) + 12;
    if (imageAt + 4 > bytes.size()) return false;
    put16(12, clut.x), put16(14, clut.y);
    put16(static_cast<size_t>(imageAt), image.x), put16(static_cast<size_t>(imageAt) + 2, image.y);
    return true;
}

bool WriteArrangedFolder(const std::string& fromDir, const std::string& toDir,
                         const std::vector<ArrangedTexture>& placed, std::string* problem,
                         std::vector<std::string>* leftOut) {
    struct stat st;
    if (leftOut) leftOut->clear();
    if (stat(toDir.c_str(), &st) == 0) {
        *problem = "\"" + toDir + "\" exists already";
        return false;
    }
    std::map<std::string, const ArrangedTexture*> moved;
    for (const ArrangedTexture& t : placed)
        moved[SlotFileName(t.slot)] = &t;
    std::map<std::string, bool> inLibrary;
    for (int slot = 0; slot < std::min(TextureCount, MAX_TEXTURES); slot++)
        inLibrary[SlotFileName(slot)] = true;
    const std::string from = fromDir.empty() || fromDir.back() == '/' ? fromDir : fromDir + "/";
    std::vector<std::vector<uint8_t>> contents;
    std::vector<std::string> names;
    for (const std::string& name : TimFilesIn(from.c_str())) {
        // What the library did not read has no place in video memory: it is left out
        // (copied, it could lie over a moved texture once a later scan reads it).
        if (!inLibrary.count(name)) {
            if (leftOut) leftOut->push_back(name);
            continue;
        }
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(from + name, bytes, &error, MAX_TIM_FILE_SIZE)) {
            *problem = "\"" + from + name + "\" cannot be read: " + error;
            return false;
        }
        auto m = moved.find(name);
        if (m != moved.end() && !MoveTimBytes(bytes, m->second->image, m->second->clut)) {
            *problem = "\"" + from + name + "\" is too short to be a TIM image";
            return false;
        }
        contents.push_back(std::move(bytes));
        names.push_back(name);
    }
    if (mkdir(toDir.c_str(), 0777) != 0) {
        *problem = "\"" + toDir + "\" cannot be made: " + std::strerror(errno);
        return false;
    }
    const std::string to = toDir.back() == '/' ? toDir : toDir + "/";
    std::vector<FileToWrite> files;
    for (size_t i = 0; i < names.size(); i++)
        files.push_back({to + names[i], &contents[i]});
    std::string error;
    if (!WriteFilesTogether(files, &error)) {
        rmdir(toDir.c_str());
        *problem = error;
        return false;
    }
    return true;
}

std::string ArrangedFolderName(const std::string& dir) {
    std::string base = dir;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    base += "-arranged";
    std::string name = base;
    struct stat st;
    for (int n = 2; stat(name.c_str(), &st) == 0; n++)
        name = base + "-" + std::to_string(n);
    return name;
}
