// level_check.cpp — the level check: the export limits through the export's own rules,
// the visible sets, the textures' places in video memory, full tables and a few
// likely mistakes (entities over no floor, lights reaching nothing, duplicated tiles).
#include "export/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "base/format_text.h"
#include "base/key_index.h"
#include "document/floors.h"
#include "document/lighting.h"
#include "document/texture_names.h"
#include "export/export_indexes.h"
#include "export/finding_places.h"
#include "export/psx_export.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"

namespace {

// A list in a message names at most this many items, then says how many more.
constexpr int LISTED_ITEMS = 8;

// Each kind's stable name and severity, in the order of LevelCheckKind.
struct KindRow {
    LevelCheckKind kind;
    const char* name;
    LevelCheckSeverity severity;
};
// Rows are looked up directly by kind in LevelCheckKindName and LevelCheckKindSeverity, so their
// order must match the enum; the two static_asserts below hold that.
constexpr KindRow KINDS[] = {
    {CHECK_UNTEXTURED, "untextured", CHECK_ERROR},
    {CHECK_TEXTURE_MISSING, "texture-missing", CHECK_ERROR},
    {CHECK_TOO_MANY_VERTICES, "too-many-vertices", CHECK_ERROR},
    {CHECK_SET_UNADDRESSABLE, "set-unaddressable", CHECK_ERROR},
    {CHECK_SET_LIST_FULL, "set-list-full", CHECK_ERROR},
    {CHECK_SET_CUT, "set-cut", CHECK_WARNING},
    {CHECK_TEXTURE_DEPTH, "texture-depth", CHECK_ERROR},
    {CHECK_IMAGE_OVERLAP, "image-overlap", CHECK_ERROR},
    {CHECK_IMAGE_ON_CLUT, "image-on-clut", CHECK_ERROR},
    {CHECK_CLUT_OVERLAP, "clut-overlap", CHECK_ERROR},
    {CHECK_PAGE_CROSSING, "page-crossing", CHECK_ERROR},
    {CHECK_CLUT_ALIGNMENT, "clut-alignment", CHECK_ERROR},
    {CHECK_OUTSIDE_VIDEO_MEMORY, "outside-video-memory", CHECK_ERROR},
    {CHECK_IN_DISPLAY_AREA, "in-display-area", CHECK_ERROR},
    {CHECK_TABLE_FULL, "table-full", CHECK_WARNING},
    {CHECK_ENTITY_OFF_FLOORS, "entity-off-floors", CHECK_WARNING},
    {CHECK_LIGHT_REACHES_NOTHING, "light-reaches-nothing", CHECK_WARNING},
    {CHECK_DUPLICATE_TILE, "duplicate-tile", CHECK_WARNING},
};
// A kind added to the enum without its row, or rows out of order, stop the build.
constexpr bool KindsInEnumOrder() {
    // Each row's kind must equal its own index.
    for (int k = 0; k < CHECK_KIND_COUNT; k++)
        if (KINDS[k].kind != k) return false;
    return true;
}
static_assert(sizeof KINDS / sizeof KINDS[0] == CHECK_KIND_COUNT, "one row for each LevelCheckKind");
static_assert(KindsInEnumOrder(), "the rows in the order of LevelCheckKind");

// "tiles (1, 0) at x 600 z 0, (4, 0) at x 2400 z 0; wall (x 600 z 0 to x 600 z 600, +x side)".
std::string ListedPolygons(const std::vector<int>& floors, const std::vector<int>& walls) {
    // Caps each of the tile and wall lists at LISTED_ITEMS, with the rest summed as "and N more".
    return PolygonPlacesText(floors, walls, LISTED_ITEMS);
}

std::string Plural(size_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// FileName may fill its array without a terminator, so the length is bounded; `slot` must be a
// valid index into Textures.
std::string TextureName(int slot) {
    return std::string(Textures[slot].FileName,
                       strnlen(Textures[slot].FileName, sizeof Textures[slot].FileName));
}

// The whole part of a number from an entity, which may hold anything: 0 for NaN,
// clamped to +-10^15.
long long WholeNumber(double v) {
    // Only NaN fails `v == v`. The clamp keeps the conversion within long long, so infinities
    // become plus or minus 10^15.
    if (!(v == v)) return 0;
    return static_cast<long long>(std::max(-1e15, std::min(1e15, v)));
}

// A texture the map uses, as it lies in video memory.
struct UsedTexture {
    int slot;
    TexelDepth depth;
    VramRect image; // in units
    // Set from ClutEntries being above zero for the depth.
    bool hasClut;   // 4- and 8-bit images
    VramRect clut;
    std::vector<int> floors, walls; // the polygons using it
};

// Two colour tables that share their place and their colours are one table, loaded
// twice: that is how textures share a palette.
bool SameClut(const UsedTexture& a, const UsedTexture& b) {
    // The rectangles must match exactly. Only the smaller entry count of the two depths is
    // compared, so tables of different depths at one place match on their shared entries.
    if (a.clut.x != b.clut.x || a.clut.y != b.clut.y || a.clut.w != b.clut.w || a.clut.h != b.clut.h)
        return false;
    const int entries = std::min(ClutEntries(a.depth), ClutEntries(b.depth));
    return std::memcmp(Textures[a.slot].Clut, Textures[b.slot].Clut, sizeof(uint16_t) * entries) == 0;
}

// What the examination works out besides the findings.
struct Facts {
    // CheckVertices fills `vertices`; CheckSets fills `setPlaces` and `setsOver`. LevelCheckBudget
    // reads them after a run without warnings.
    int vertices = 0;
    long setPlaces = 0;
    bool setsOver = false;
};

class Examination {
  public:
    Examination(const LevelCheckOptions& options, bool withWarnings)
        : options_(options), withWarnings_(withWarnings) {}

    // The error checks run first. The warning checks run only when warnings are asked for, and
    // CheckSets tests the same flag for its cut-set warnings. Examine re-sorts the findings
    // afterwards, so the call order sets only the order within one kind.
    void Run() {
        CheckTexturing();
        CheckVertices();
        CheckSets();
        CheckVideoMemory();
        if (!withWarnings_) return;
        CheckTables();
        CheckEntitiesOverFloors();
        CheckLights();
        CheckDuplicateTiles();
    }

    std::vector<LevelCheckFinding> findings;
    Facts facts;

  private:
    // The severity comes from the kinds table. The returned reference lives only until the next
    // push_back, so each caller fills its finding before adding another.
    LevelCheckFinding& Add(LevelCheckKind kind, std::string message) {
        findings.push_back(
            LevelCheckFinding{kind, LevelCheckKindSeverity(kind), std::move(message), {}, {}, {}, {}, {}});
        return findings.back();
    }

    // Untextured polygons, then textures missing from the library, by the export's
    // rules: the export refuses missing textures first (FindMissingTextures), and a
    // polygon it refuses as untextured is never asked for its texture.
    void CheckTexturing() {
        std::vector<int> floors, walls;
        for (int f = 0; f < doc.numFloors; f++)
            if (PsxFloorUntextured(doc.floors[f])) floors.push_back(f);
        const MapPolygon* activeWalls = ActiveWalls();
        for (int w = 0; w < doc.numWalls; w++)
            if (PsxWallUntextured(activeWalls[w])) walls.push_back(w);
        // All untextured floors and walls go into a single finding.
        if (!floors.empty() || !walls.empty()) {
            const size_t n = floors.size() + walls.size();
            LevelCheckFinding& f = Add(CHECK_UNTEXTURED, Plural(n, "polygon has", "polygons have") +
                                                             " no texture: " + ListedPolygons(floors, walls));
            f.floors = std::move(floors);
            f.walls = std::move(walls);
            f.numbers = {{"polygons", static_cast<long long>(n)}};
        }
        // Each missing texture with a name gets one finding naming it.
        for (MissingTexture& missing : FindMissingTextures()) {
            if (!missing.name.empty()) {
                AddMissingTexture("Texture \"" + missing.name + "\"", missing.name, missing.floors,
                                  missing.walls);
                continue;
            }
            // Without a name the polygons are told apart by the texture number they hold.
            std::map<int32_t, std::pair<std::vector<int>, std::vector<int>>> byNumber;
            for (int f : missing.floors)
                byNumber[doc.floors[f].TexId].first.push_back(f);
            for (int w : missing.walls)
                byNumber[activeWalls[w].TexId].second.push_back(w);
            for (auto& [number, lists] : byNumber) {
                LevelCheckFinding& f = AddMissingTexture(
                    FormatText("Texture number %d", static_cast<int>(number)), "", lists.first, lists.second);
                f.numbers.push_back({"textureNumber", number});
            }
        }
    }

    // "<what> is not in the texture library; N polygons use it: ...", naming `name`
    // among the finding's textures unless it is empty.
    LevelCheckFinding& AddMissingTexture(const std::string& what, const std::string& name,
                                         const std::vector<int32_t>& floors,
                                         const std::vector<int32_t>& walls) {
        // The polygon count in the message and in "polygons" covers floors and walls together.
        const size_t n = floors.size() + walls.size();
        LevelCheckFinding& f = Add(CHECK_TEXTURE_MISSING, what + " is not in the texture library; " +
                                                              Plural(n, "polygon uses", "polygons use") +
                                                              " it: " + ListedPolygons(floors, walls));
        f.floors.assign(floors.begin(), floors.end());
        f.walls.assign(walls.begin(), walls.end());
        if (!name.empty()) f.textures = {name};
        f.numbers = {{"polygons", static_cast<long long>(n)}};
        return f;
    }

    void CheckVertices() {
        facts.vertices = CountPsxVertices();
        // A map needing exactly PSX_MAX_VERTICES passes.
        if (facts.vertices <= PSX_MAX_VERTICES) return;
        LevelCheckFinding& f =
            Add(CHECK_TOO_MANY_VERTICES,
                FormatText("The map needs %d PlayStation vertices; the PlayStation map holds %d",
                           facts.vertices, PSX_MAX_VERTICES));
        f.numbers = {{"used", facts.vertices}, {"limit", PSX_MAX_VERTICES}};
    }

    // The sets' places counted floor by floor with the export's gathering (nearby, or in
    // sight when the options say so) and its list rules, in the export's order of
    // tests: a full list before a floor, then the starts past the addressable places
    // of the list as written (compacted when the whole runs would pass them). The sets
    // need not be sorted for that. Sets in sight whose building was cancelled are
    // counted as nearby sets.
    void CheckSets() {
        // The sight sets are used only when the sight builder is chosen and CurrentSightSets
        // returns some. Otherwise the corner index is built here, before PvsCountSetIndexed runs
        // in the loop.
        const PvsSightSets* sight =
            options_.builder == PVS_BUILDER_SIGHT ? CurrentSightSets(options_.sight) : nullptr;
        if (!sight) BuildPvsCornerIndex();
        setSizes_.resize(static_cast<size_t>(doc.numFloors));
        long start = 0;
        int failedFloor = -1;
        long failedStart = 0;
        LevelCheckKind failure = CHECK_SET_LIST_FULL;
        // `start` is the running list place where each floor's set begins. The loop goes over
        // every floor even after a failure, so `start` ends as the total of all sets.
        for (int f = 0; f < doc.numFloors; f++) {
            const int n =
                sight ? sight->Count(f) : PvsCountSetIndexed(doc.vertices[doc.floors[f].vertexIndex[0]]);
            setSizes_[f] = n;
            // Only the first floor that meets a full list or a run that does not fit is recorded.
            if (failedFloor < 0 &&
                (!PvsListHasRoom(static_cast<int>(start)) || !PvsRunFits(static_cast<int>(start), n))) {
                failedFloor = f;
                failedStart = start;
            }
            start += n;
        }
        // With no overflowing floor, the layout decides the places. Its total replaces `start`,
        // and its first floor, if not -1, is reported as unaddressable.
        if (failedFloor < 0) {
            int first = -1;
            start = PvsListLayout(setSizes_, &first, &failedStart);
            failedFloor = first;
            failure = CHECK_SET_UNADDRESSABLE;
        }
        facts.setPlaces = start;
        // Either failure sets `setsOver`, which the budget reports.
        facts.setsOver = failedFloor >= 0;
        if (failedFloor >= 0) {
            LevelCheckFinding& finding =
                failure == CHECK_SET_UNADDRESSABLE
                    ? Add(failure,
                          FormatText(
                              "The visible set of %s would start at list place %ld, past the %d places the "
                              "PlayStation map can address; all sets take %ld places",
                              TilePlaceText(failedFloor).c_str(), failedStart, PVS_MAX_START, start))
                    : Add(failure,
                          FormatText("The visible sets need more than the %d list places at %s; all "
                                     "sets take %ld "
                                     "places",
                                     PVS_LIST_SIZE, TilePlaceText(failedFloor).c_str(), start));
            finding.floors = {failedFloor};
            // The limit named is the one that failed: PVS_MAX_START for an unaddressable set,
            // PVS_LIST_SIZE for a full list.
            finding.numbers = {{"floor", failedFloor},
                               {"start", failedStart},
                               {"total", start},
                               {"limit", failure == CHECK_SET_UNADDRESSABLE ? PVS_MAX_START : PVS_LIST_SIZE}};
        }
        if (!withWarnings_) return;
        // Reuses the sizes counted above. A set of PVS_MAX_VISIBLE + 3 polygons reports 3 cut.
        for (int f = 0; f < doc.numFloors; f++) {
            const int n = setSizes_[f];
            if (n <= PVS_MAX_VISIBLE) continue;
            LevelCheckFinding& finding = Add(
                CHECK_SET_CUT,
                FormatText(
                    "The visible set of %s holds %d polygons; the %d farthest are cut (the console draws "
                    "at most %d)",
                    TilePlaceText(f).c_str(), n, n - PVS_MAX_VISIBLE, PVS_MAX_VISIBLE));
            finding.floors = {f};
            finding.numbers = {{"set", n}, {"kept", PVS_MAX_VISIBLE}, {"cut", n - PVS_MAX_VISIBLE}};
        }
    }

    // The textures the exported polygons use, in slot order, with those polygons.
    std::vector<UsedTexture> UsedTextures() {
        // Maps a texture slot to its entry in `used`, and stays -1 until a polygon first uses that
        // slot.
        std::vector<int> place(MAX_TEXTURES, -1);
        std::vector<UsedTexture> used;
        auto note = [&](const MapPolygon& p, int index, bool wall) {
            if (!PsxTextureInLibrary(p.TexId)) return;
            if (place[p.TexId] < 0) {
                place[p.TexId] = static_cast<int>(used.size());
                const TextureSlot& s = Textures[p.TexId];
                const TexelDepth depth = DepthOfFlags(s.TimFlags);
                used.push_back(UsedTexture{
                    p.TexId, depth, SlotImageRect(s), ClutEntries(depth) > 0, SlotClutRect(s), {}, {}});
            }
            UsedTexture& u = used[place[p.TexId]];
            (wall ? u.walls : u.floors).push_back(index);
        };
        // Untextured polygons are skipped, matching what CheckTexturing reports for them.
        for (int f = 0; f < doc.numFloors; f++)
            if (!PsxFloorUntextured(doc.floors[f])) note(doc.floors[f], f, false);
        const MapPolygon* walls = ActiveWalls();
        for (int w = 0; w < doc.numWalls; w++)
            if (!PsxWallUntextured(walls[w])) note(walls[w], w, true);
        // Entries were made in the order polygons were met; sorting by slot gives a fixed order
        // for the pair checks and messages.
        std::sort(used.begin(), used.end(),
                  [](const UsedTexture& a, const UsedTexture& b) { return a.slot < b.slot; });
        return used;
    }

    LevelCheckFinding& AddTextureFinding(LevelCheckKind kind, const std::string& message,
                                         std::initializer_list<const UsedTexture*> textures) {
        LevelCheckFinding& f = Add(kind, message);
        for (const UsedTexture* t : textures) {
            // A texture name already listed is skipped, so the same texture passed twice adds its
            // polygons only once.
            if (std::find(f.textures.begin(), f.textures.end(), TextureName(t->slot)) != f.textures.end())
                continue;
            f.textures.push_back(TextureName(t->slot));
            f.floors.insert(f.floors.end(), t->floors.begin(), t->floors.end());
            f.walls.insert(f.walls.end(), t->walls.begin(), t->walls.end());
        }
        // The polygon lists are sorted, so polygons gathered from two textures read in index
        // order.
        std::sort(f.floors.begin(), f.floors.end());
        std::sort(f.walls.begin(), f.walls.end());
        return f;
    }

    // The rectangle's numbers: prefix + "X", "Y", "Width" and "Height".
    void AddRectNumbers(LevelCheckFinding& f, const char* prefix, const VramRect& r) {
        // The prefix "clut" yields clutX, clutY, clutWidth and clutHeight.
        const std::string p = prefix;
        f.numbers.push_back({p + "X", r.x});
        f.numbers.push_back({p + "Y", r.y});
        f.numbers.push_back({p + "Width", r.w});
        f.numbers.push_back({p + "Height", r.h});
    }

    void CheckVideoMemory() {
        const std::vector<UsedTexture> used = UsedTextures();
        for (const UsedTexture& t : used) {
            const std::string name = TextureName(t.slot);
            // A 24-bit image gets its own finding and skips the page check below, but its place is
            // still checked.
            if (t.depth == TIM_MODE_24BIT)
                AddTextureFinding(
                    CHECK_TEXTURE_DEPTH,
                    "Texture \"" + name + "\" is a 24-bit image, which no polygon can be drawn with", {&t});
            const bool imageInside = InsideVram(t.image);
            // An image reaching outside video memory is reported by CheckPlace alone, not as a
            // page crossing too.
            if (t.depth != TIM_MODE_24BIT && imageInside) CheckPage(t, name);
            if (t.hasClut && t.clut.x % CLUT_X_STEP != 0) {
                LevelCheckFinding& f = AddTextureFinding(
                    CHECK_CLUT_ALIGNMENT,
                    FormatText("The colour table of \"%s\" starts at x %d, which is not a multiple of %d",
                               name.c_str(), t.clut.x, CLUT_X_STEP),
                    {&t});
                AddRectNumbers(f, "clut", t.clut);
            }
            CheckPlace(t, name, "image", "image", t.image);
            if (t.hasClut) CheckPlace(t, name, "colour table", "clut", t.clut);
            // The texture's own image against its own colour table; CheckPair covers images
            // against other textures' tables.
            if (t.hasClut && VramOverlap(t.image, t.clut)) {
                LevelCheckFinding& f = AddTextureFinding(
                    CHECK_IMAGE_ON_CLUT, "The image of \"" + name + "\" overlaps its own colour table", {&t});
                AddRectNumbers(f, "image", t.image);
                AddRectNumbers(f, "clut", t.clut);
            }
        }
        // Each unordered pair is checked once, so n textures give n(n-1)/2 pairs.
        for (size_t i = 0; i < used.size(); i++)
            for (size_t j = i + 1; j < used.size(); j++)
                CheckPair(used[i], used[j]);
    }

    // The image must fit in the texture page whose base is at or left of and above it.
    void CheckPage(const UsedTexture& t, const std::string& name) {
        if (FitsOnePage(t.image, t.depth)) return;
        // The page bases go into both the message and the numbers.
        const int pageX = PageBaseX(t.image.x), pageY = PageBaseY(t.image.y);
        LevelCheckFinding& f =
            AddTextureFinding(CHECK_PAGE_CROSSING,
                              FormatText("The image of \"%s\" at %s crosses its texture page at (%d, %d), "
                                         "which holds %d x %d units of a "
                                         "%s image",
                                         name.c_str(), VramRectText(t.image).c_str(), pageX, pageY,
                                         PageWidthUnits(t.depth), TEXTURE_PAGE_ROWS, DepthName(t.depth)),
                              {&t});
        AddRectNumbers(f, "image", t.image);
        f.numbers.push_back({"pageX", pageX});
        f.numbers.push_back({"pageY", pageY});
    }

    // Inside video memory and outside the display area.
    void CheckPlace(const UsedTexture& t, const std::string& name, const char* what, const char* key,
                    const VramRect& r) {
        // A rectangle outside video memory and one inside a display area each give a finding. Only
        // the first display area it overlaps is reported, because of the break below.
        if (!InsideVram(r)) {
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_OUTSIDE_VIDEO_MEMORY,
                FormatText("The %s of \"%s\" at %s reaches outside video memory (%d x %d)", what,
                           name.c_str(), VramRectText(r).c_str(), VRAM_WIDTH, VRAM_HEIGHT),
                {&t});
            AddRectNumbers(f, key, r);
        }
        for (const VramRect& area : options_.displayAreas) {
            if (!VramOverlap(r, area)) continue;
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_IN_DISPLAY_AREA,
                FormatText("The %s of \"%s\" at %s lies in the display area at %s", what, name.c_str(),
                           VramRectText(r).c_str(), VramRectText(area).c_str()),
                {&t});
            AddRectNumbers(f, key, r);
            AddRectNumbers(f, "displayArea", area);
            break;
        }
    }

    void CheckPair(const UsedTexture& a, const UsedTexture& b) {
        const std::string nameA = TextureName(a.slot), nameB = TextureName(b.slot);
        if (VramOverlap(a.image, b.image)) {
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_IMAGE_OVERLAP,
                FormatText("The images of \"%s\" at %s and \"%s\" at %s overlap in video memory",
                           nameA.c_str(), VramRectText(a.image).c_str(), nameB.c_str(),
                           VramRectText(b.image).c_str()),
                {&a, &b});
            AddRectNumbers(f, "firstImage", a.image);
            AddRectNumbers(f, "secondImage", b.image);
        }
        // Both directions are checked, a's image on b's table and b's image on a's. Each overlap
        // is its own finding.
        for (const auto& [image, clut] : {std::make_pair(&a, &b), std::make_pair(&b, &a)}) {
            if (!clut->hasClut || !VramOverlap(image->image, clut->clut)) continue;
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_IMAGE_ON_CLUT,
                FormatText("The image of \"%s\" at %s overlaps the colour table of \"%s\" at %s",
                           TextureName(image->slot).c_str(), VramRectText(image->image).c_str(),
                           TextureName(clut->slot).c_str(), VramRectText(clut->clut).c_str()),
                {image, clut});
            AddRectNumbers(f, "image", image->image);
            AddRectNumbers(f, "clut", clut->clut);
        }
        // Overlapping tables are reported only when they differ; tables that share both place and
        // colours are one shared palette.
        if (a.hasClut && b.hasClut && VramOverlap(a.clut, b.clut) && !SameClut(a, b)) {
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_CLUT_OVERLAP,
                FormatText(
                    "The colour tables of \"%s\" at %s and \"%s\" at %s overlap with different colours",
                    nameA.c_str(), VramRectText(a.clut).c_str(), nameB.c_str(), VramRectText(b.clut).c_str()),
                {&a, &b});
            AddRectNumbers(f, "firstClut", a.clut);
            AddRectNumbers(f, "secondClut", b.clut);
        }
    }

    // A table is at capacity when it cannot take one more item: a tile needs 4 vertices,
    // a wall up to 4 corners. A wall bank at capacity is what a regeneration that had to
    // leave walls out leaves behind.
    void CheckTables() {
        // A table counts as full once fewer than `needed` free places remain. If a table holds 10,
        // 7 vertices used leaves 3, too few for a 4-vertex tile, but 6 used does not.
        auto full = [&](const char* table, int used, int capacity, int needed, const char* consequence) {
            if (used <= capacity - needed) return;
            LevelCheckFinding& f = Add(CHECK_TABLE_FULL, FormatText("The %s table is full (%d of %d): %s",
                                                                    table, used, capacity, consequence));
            f.numbers = {{"used", used}, {"capacity", capacity}};
        };
        full("floor", doc.numFloors, MAX_FLOORS, 1, "no tile can be added");
        full("vertex", doc.numVertices, MAX_VERTICES, 4, "no tile can be added");
        full("wall", doc.numWalls, MAX_WALLS, 1, "walls may have been left out");
        full("wall corner", doc.numSideVertices, MAX_SIDE_VERTICES, 4, "walls may have been left out");
        full("entity", doc.numEntities, MAX_ENTITIES, 1, "no entity can be added");
    }

    // An entity stands over a floor when its ground position lies in the floor's
    // ground box, edges included. The boxes are filed by the cells of ENTITY_CELL_SHIFT
    // they cover (a box covering more than BIG_BOX_CELLS goes to a list every entity
    // looks at), so each entity looks only at the boxes of its own cell.
    void CheckEntitiesOverFloors() {
        // With no entities there is nothing to file.
        if (doc.numEntities <= 0) return;
        constexpr int ENTITY_CELL_SHIFT = 10;
        constexpr int BIG_BOX_CELLS = 64;
        // Packs cx into the high 32 bits and cz into the low ones. A negative cell keeps its bit
        // pattern, so every cell pair gets its own key.
        auto cellKey = [](int cx, int cz) {
            return static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32 | static_cast<uint32_t>(cz);
        };
        std::vector<GroundBox> boxes;
        std::vector<int> bigBoxes;
        // Kept across calls and reset each time, so cells from an earlier check do not carry over.
        static KeyIndex cells;
        cells.Reset(doc.numFloors * 4);
        boxes.reserve(static_cast<size_t>(doc.numFloors));
        for (int f = 0; f < doc.numFloors; f++) {
            const GroundBox b = FloorGroundBox(doc.floors[f]);
            boxes.push_back(b);
            if (b.x1 < b.x0) continue; // no corners: covers nothing
            // The shift floors negative coordinates as well: -1 lands in cell -1 and 1023 in cell
            // 0, for cells 1024 units wide.
            const int cx0 = b.x0 >> ENTITY_CELL_SHIFT, cx1 = b.x1 >> ENTITY_CELL_SHIFT;
            const int cz0 = b.z0 >> ENTITY_CELL_SHIFT, cz1 = b.z1 >> ENTITY_CELL_SHIFT;
            // A box spanning 10 by 10 cells covers 100, more than BIG_BOX_CELLS, so it goes to the
            // shared list instead of into 100 cells.
            if ((cx1 - cx0 + 1) * (cz1 - cz0 + 1) > BIG_BOX_CELLS) {
                bigBoxes.push_back(f);
                continue;
            }
            // The box is filed in every cell it covers, so an entity anywhere inside finds it
            // through its own cell.
            for (int cx = cx0; cx <= cx1; cx++)
                for (int cz = cz0; cz <= cz1; cz++)
                    cells.Add(cellKey(cx, cz), f);
        }
        for (int e = 0; e < doc.numEntities && e < MAX_ENTITIES; e++) {
            const Entity& entity = doc.entities[e];
            auto contains = [&](int f) {
                const GroundBox& b = boxes[f];
                return b.x0 <= entity.x && entity.x <= b.x1 && b.z0 <= entity.z && entity.z <= b.z1;
            };
            // Only a position within the 16-bit range can lie in a box (NaN never does).
            bool over = false;
            // The range test comes before any integer conversion, and NaN fails it because every
            // comparison with NaN is false.
            if (entity.x >= -32768.0f && entity.x <= 32767.0f && entity.z >= -32768.0f &&
                entity.z <= 32767.0f) {
                // Flooring before the shift puts -0.5 in cell -1, the same cell the shift gives
                // the box edges.
                const int cx = static_cast<int>(std::floor(entity.x)) >> ENTITY_CELL_SHIFT;
                const int cz = static_cast<int>(std::floor(entity.z)) >> ENTITY_CELL_SHIFT;
                // The walk stops at the first box that holds the entity.
                for (int32_t i = cells.First(cellKey(cx, cz)); i != -1 && !over; i = cells.Next(i))
                    over = contains(cells.Value(i));
                // The big boxes are tried only when no filed box matched.
                over = over || std::any_of(bigBoxes.begin(), bigBoxes.end(), contains);
            }
            if (over) continue;
            LevelCheckFinding& f =
                Add(CHECK_ENTITY_OFF_FLOORS,
                    FormatText("%s at x %g z %g stands over no floor", EntityPlaceName(e, "Entity").c_str(),
                               static_cast<double>(entity.x), static_cast<double>(entity.z)));
            f.entities = {e};
            // WholeNumber turns a NaN, infinite or huge position into a number the findings can
            // hold.
            f.numbers = {{"x", WholeNumber(entity.x)}, {"z", WholeNumber(entity.z)}};
        }
    }

    void CheckLights() {
        // The reach shown in the message and in "reach" is the light's intensity times 600, in
        // both places.
        for (int e : LightsReachingNoVertex()) {
            const Entity& entity = doc.entities[e];
            LevelCheckFinding& f =
                Add(CHECK_LIGHT_REACHES_NOTHING,
                    FormatText("%s at x %g z %g reaches no vertex (its reach is %g)",
                               EntityPlaceName(e, "Light").c_str(), static_cast<double>(entity.x),
                               static_cast<double>(entity.z), static_cast<double>(entity.intensity) * 600.0));
            f.entities = {e};
            f.numbers = {{"reach", WholeNumber(static_cast<double>(entity.intensity) * 600.0)}};
        }
    }

    // Floors lying on the same ground corners (in any order), found through a hash of
    // their sorted corner keys.
    void CheckDuplicateTiles() {
        // Kept across calls and reset each time, like the cell index.
        static KeyIndex tiles;
        tiles.Reset(doc.numFloors);
        std::vector<std::vector<uint32_t>> corners(static_cast<size_t>(doc.numFloors));
        std::vector<int> groupOf(static_cast<size_t>(doc.numFloors), -1);
        std::vector<std::vector<int>> groups;
        for (int f = 0; f < doc.numFloors; f++) {
            const MapPolygon& p = doc.floors[f];
            // At most the first four corners are taken. Sorting them below makes two floors match
            // whatever order their corners come in.
            for (int k = 0; k < p.vertexCount && k < 4; k++) {
                const MapVertex& v = doc.vertices[p.vertexIndex[k]];
                corners[f].push_back(GroundKey(v.x, v.z));
            }
            std::sort(corners[f].begin(), corners[f].end());
            // The hash starts from the corner count and folds in each sorted key. Different corner
            // sets can share a hash, so matches are confirmed by comparing the full corner lists.
            uint64_t key = corners[f].size();
            for (uint32_t c : corners[f])
                key = key * 0x9E3779B97F4A7C15ull + c;
            int match = -1;
            for (int32_t i = tiles.First(key); i != -1 && match < 0; i = tiles.Next(i))
                if (corners[tiles.Value(i)] == corners[f]) match = tiles.Value(i);
            // The first floor with a given corner set is the one filed; each later floor with the
            // same set joins its group.
            if (match < 0) {
                tiles.Add(key, f);
                continue;
            }
            // A group is made only when a first copy turns up, starting with the filed floor, so
            // it always holds two or more.
            if (groupOf[match] < 0) {
                groupOf[match] = static_cast<int>(groups.size());
                groups.push_back({match});
            }
            groups[groupOf[match]].push_back(f);
        }
        // One finding per group, named after its first floor. The group is moved into the finding
        // once its size has been read for the message.
        for (std::vector<int>& group : groups) {
            LevelCheckFinding& f =
                Add(CHECK_DUPLICATE_TILE, Plural(group.size(), "copy", "copies") + " of " +
                                              TilePlaceText(group[0]) + " lie on the same ground corners");
            f.numbers = {{"floors", static_cast<long long>(group.size())}};
            f.floors = std::move(group);
        }
    }

    // A reference, so the options passed in must outlive the Examination.
    const LevelCheckOptions& options_;
    const bool withWarnings_;
    // One set size per floor, filled by CheckSets and reused for the cut-set warnings.
    std::vector<int> setSizes_;
};

// Findings are sorted by severity and then kind. The sort is stable, so findings of one kind keep
// the order they were found in.
std::vector<LevelCheckFinding> Examine(const LevelCheckOptions& options, bool withWarnings, Facts& facts) {
    Examination examination(options, withWarnings);
    examination.Run();
    std::stable_sort(examination.findings.begin(), examination.findings.end(),
                     [](const LevelCheckFinding& a, const LevelCheckFinding& b) {
                         return a.severity != b.severity ? a.severity < b.severity : a.kind < b.kind;
                     });
    facts = examination.facts;
    return std::move(examination.findings);
}

} // namespace

// The full check, warnings included; its Facts are not used.
std::vector<LevelCheckFinding> CheckLevel(const LevelCheckOptions& options) {
    Facts facts;
    return Examine(options, true, facts);
}

// Only the error checks run, so the error count is the number of findings returned.
LevelBudget LevelCheckBudget(const LevelCheckOptions& options) {
    Facts facts;
    const std::vector<LevelCheckFinding> errors = Examine(options, false, facts);
    return {facts.vertices, PSX_MAX_VERTICES, facts.setPlaces,
            PVS_MAX_START,  facts.setsOver,   static_cast<int>(errors.size())};
}

// The set is cleared first and stays empty for a floor outside the table. Run entries number
// floors 0 to numFloors - 1, with walls after them offset by numFloors.
bool LevelCheckFloorSet(int floor, FloorVisibleSet& set, const LevelCheckOptions& options) {
    set = FloorVisibleSet{};
    if (floor < 0 || floor >= doc.numFloors) return false;
    // The export gathers around the floor's first corner and orders the set by the
    // distance between the polygons' first record corners.
    const int numPolygons = doc.numFloors + doc.numWalls;
    // Sized for every polygon, which is also the capacity PvsGatherSet is given.
    std::vector<uint16_t> run(static_cast<size_t>(numPolygons));
    int n = PvsGatherSet(doc.vertices[doc.floors[floor].vertexIndex[0]], run.data(), numPolygons);
    // With the sight builder, the gathered run is cut down to what the floor can see.
    if (options.builder == PVS_BUILDER_SIGHT) n = FilterRunInSight(floor, run.data(), n, options.sight);
    // Indexed by the same numbering as the run entries, floors first and then walls.
    std::vector<MapVertex> measuringPoints(static_cast<size_t>(numPolygons));
    for (int f = 0; f < doc.numFloors; f++)
        measuringPoints[f] = doc.vertices[PsxRecordCorner(doc.floors[f], 0)];
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    for (int w = 0; w < doc.numWalls; w++)
        measuringPoints[doc.numFloors + w] = side[PsxRecordCorner(walls[w], 0)];
    // Sorted by distance from this floor's own measuring point.
    PvsSortRun(run.data(), n, measuringPoints[floor], measuringPoints.data());
    for (int i = 0; i < n; i++) {
        const int number = run[i];
        // The first PVS_MAX_VISIBLE polygons of the sorted run are kept and the rest go to the cut
        // lists.
        const bool kept = i < PVS_MAX_VISIBLE;
        // With 100 floors, run entry 42 is floor 42 and entry 105 is wall 5.
        if (number < doc.numFloors)
            (kept ? set.keptFloors : set.cutFloors).push_back(number);
        else
            (kept ? set.keptWalls : set.cutWalls).push_back(number - doc.numFloors);
    }
    return true;
}

const char* LevelCheckSeverityName(LevelCheckSeverity severity) {
    return severity == CHECK_ERROR ? "error" : "warning";
}

const char* LevelCheckKindName(LevelCheckKind kind) {
    // A kind outside the table reads "unknown".
    return kind >= 0 && kind < CHECK_KIND_COUNT ? KINDS[kind].name : "unknown";
}

LevelCheckSeverity LevelCheckKindSeverity(LevelCheckKind kind) {
    // A kind outside the table counts as an error.
    return kind >= 0 && kind < CHECK_KIND_COUNT ? KINDS[kind].severity : CHECK_ERROR;
}

// Gives lines such as "error untextured: 3 polygons have no texture: ...".
std::string LevelCheckLine(const LevelCheckFinding& finding) {
    return std::string(LevelCheckSeverityName(finding.severity)) + " " + LevelCheckKindName(finding.kind) +
           ": " + finding.message;
}
