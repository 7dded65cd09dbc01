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
#include "document/lighting.h"
#include "document/texture_names.h"
#include "export/export_indexes.h"
#include "export/psx_export.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"

namespace {

// A list in a message names at most this many items, then says how many more.
constexpr int LISTED_ITEMS = 8;

// Texture pages start every PAGE_STEP units across and at rows 0 and PAGE_ROWS; a page
// spans 256 texels across, PAGE_WIDTH[depth] units, and PAGE_ROWS rows.
constexpr int PAGE_STEP = 64;
constexpr int PAGE_ROWS = 256;
constexpr int PAGE_WIDTH[3] = {64, 128, 256};
// A colour table's x must be a multiple of this.
constexpr int CLUT_X_STEP = 16;

// "floor 3", "floors 1, 4, 7 and 12 more".
std::string Listed(const char* singular, const char* plural, const std::vector<int>& items) {
    if (items.empty()) return "";
    std::string text = items.size() == 1 ? singular : plural;
    const size_t shown = std::min(items.size(), static_cast<size_t>(LISTED_ITEMS));
    for (size_t i = 0; i < shown; i++)
        text += (i ? ", " : " ") + std::to_string(items[i]);
    if (items.size() > shown) text += " and " + std::to_string(items.size() - shown) + " more";
    return text;
}

// "floors 1, 4; wall 7".
std::string ListedPolygons(const std::vector<int>& floors, const std::vector<int>& walls) {
    std::string text = Listed("floor", "floors", floors);
    const std::string wallText = Listed("wall", "walls", walls);
    if (!text.empty() && !wallText.empty()) text += "; ";
    return text + wallText;
}

std::string Plural(size_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string EntityName(int e) {
    const Entity& entity = doc.entities[e];
    return std::string(entity.name, strnlen(entity.name, sizeof entity.name));
}

std::string TextureName(int slot) {
    return std::string(Textures[slot].FileName,
                       strnlen(Textures[slot].FileName, sizeof Textures[slot].FileName));
}

// The whole part of a number from an entity, which may hold anything: 0 for NaN,
// clamped to +-10^15.
long long WholeNumber(double v) {
    if (!(v == v)) return 0;
    return static_cast<long long>(std::max(-1e15, std::min(1e15, v)));
}

// A texture the map uses, as it lies in video memory.
struct UsedTexture {
    int slot;
    int depth;      // TimFlags & 3
    VramRect image; // in units
    bool hasClut;   // 4- and 8-bit images
    VramRect clut;
    std::vector<int> floors, walls; // the polygons using it
};

VramRect ImageRect(const TextureSlot& s) {
    const int depth = static_cast<int>(s.TimFlags & 3);
    // Texels per unit: 4 for 4-bit, 2 for 8-bit; 16- and 24-bit widths are kept in units.
    const int width = depth == TIM_MODE_4BIT ? s.p.w / 4 : depth == TIM_MODE_8BIT ? s.p.w / 2 : s.p.w;
    return {s.p.x, s.p.y, width, s.p.h};
}

bool Overlap(const VramRect& a, const VramRect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

bool InsideVideoMemory(const VramRect& r) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= VRAM_WIDTH && r.y + r.h <= VRAM_HEIGHT;
}

std::string RectText(const VramRect& r) {
    return FormatText("(%d, %d) %d x %d", r.x, r.y, r.w, r.h);
}

// Two colour tables that share their place and their colours are one table, loaded
// twice: that is how textures share a palette.
bool SameClut(const UsedTexture& a, const UsedTexture& b) {
    if (a.clut.x != b.clut.x || a.clut.y != b.clut.y || a.clut.w != b.clut.w || a.clut.h != b.clut.h)
        return false;
    const int entries = std::min(a.depth == TIM_MODE_4BIT ? 16 : 256, b.depth == TIM_MODE_4BIT ? 16 : 256);
    return std::memcmp(Textures[a.slot].Clut, Textures[b.slot].Clut, sizeof(uint16_t) * entries) == 0;
}

// What the examination works out besides the findings.
struct Facts {
    int vertices = 0;
    long setPlaces = 0;
    bool setsOver = false;
};

class Examination {
  public:
    Examination(const LevelCheckOptions& options, bool withWarnings)
        : options_(options), withWarnings_(withWarnings) {}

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
    LevelCheckFinding& Add(LevelCheckKind kind, LevelCheckSeverity severity, std::string message) {
        findings.push_back(LevelCheckFinding{kind, severity, std::move(message), {}, {}, {}, {}, {}});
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
        if (!floors.empty() || !walls.empty()) {
            const size_t n = floors.size() + walls.size();
            LevelCheckFinding& f = Add(CHECK_UNTEXTURED, CHECK_ERROR,
                                       Plural(n, "polygon has", "polygons have") +
                                           " no texture: " + ListedPolygons(floors, walls));
            f.floors = std::move(floors);
            f.walls = std::move(walls);
            f.numbers = {{"polygons", static_cast<long long>(n)}};
        }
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
                LevelCheckFinding& f =
                    AddMissingTexture(FormatText("Texture number %d", static_cast<int>(number)), "",
                                      lists.first, lists.second);
                f.numbers.push_back({"textureNumber", number});
            }
        }
    }

    // "<what> is not in the texture library; N polygons use it: ...", naming `name`
    // among the finding's textures unless it is empty.
    LevelCheckFinding& AddMissingTexture(const std::string& what, const std::string& name,
                                         const std::vector<int32_t>& floors, const std::vector<int32_t>& walls) {
        const size_t n = floors.size() + walls.size();
        LevelCheckFinding& f = Add(CHECK_TEXTURE_MISSING, CHECK_ERROR,
                                   what + " is not in the texture library; " +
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
        if (facts.vertices <= PSX_MAX_VERTICES) return;
        LevelCheckFinding& f =
            Add(CHECK_TOO_MANY_VERTICES, CHECK_ERROR,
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
        const PvsSightSets* sight =
            options_.builder == PVS_BUILDER_SIGHT ? CurrentSightSets(options_.sight) : nullptr;
        if (!sight) BuildPvsCornerIndex();
        setSizes_.resize(static_cast<size_t>(doc.numFloors));
        long start = 0;
        int failedFloor = -1;
        long failedStart = 0;
        LevelCheckKind failure = CHECK_SET_LIST_FULL;
        for (int f = 0; f < doc.numFloors; f++) {
            const int n =
                sight ? sight->Count(f) : PvsCountSetIndexed(doc.vertices[doc.floors[f].vertexIndex[0]]);
            setSizes_[f] = n;
            if (failedFloor < 0 &&
                (!PvsListHasRoom(static_cast<int>(start)) || !PvsRunFits(static_cast<int>(start), n))) {
                failedFloor = f;
                failedStart = start;
            }
            start += n;
        }
        if (failedFloor < 0) {
            int first = -1;
            start = PvsListLayout(setSizes_, &first, &failedStart);
            failedFloor = first;
            failure = CHECK_SET_UNADDRESSABLE;
        }
        facts.setPlaces = start;
        facts.setsOver = failedFloor >= 0;
        if (failedFloor >= 0) {
            LevelCheckFinding& finding =
                failure == CHECK_SET_UNADDRESSABLE
                    ? Add(failure, CHECK_ERROR,
                          FormatText(
                              "Floor %d's visible set would start at list place %ld, past the %d places the "
                              "PlayStation map can address; all sets take %ld places",
                              failedFloor, failedStart, PVS_MAX_START, start))
                    : Add(failure, CHECK_ERROR,
                          FormatText("The visible sets need more than the %d list places at floor %d; all "
                                     "sets take %ld "
                                     "places",
                                     PVS_LIST_SIZE, failedFloor, start));
            finding.floors = {failedFloor};
            finding.numbers = {{"floor", failedFloor},
                               {"start", failedStart},
                               {"total", start},
                               {"limit", failure == CHECK_SET_UNADDRESSABLE ? PVS_MAX_START : PVS_LIST_SIZE}};
        }
        if (!withWarnings_) return;
        for (int f = 0; f < doc.numFloors; f++) {
            const int n = setSizes_[f];
            if (n <= PVS_MAX_VISIBLE) continue;
            LevelCheckFinding& finding = Add(
                CHECK_SET_CUT, CHECK_WARNING,
                FormatText(
                    "Floor %d's visible set holds %d polygons; the %d farthest are cut (the console draws "
                    "at most %d)",
                    f, n, n - PVS_MAX_VISIBLE, PVS_MAX_VISIBLE));
            finding.floors = {f};
            finding.numbers = {{"set", n}, {"kept", PVS_MAX_VISIBLE}, {"cut", n - PVS_MAX_VISIBLE}};
        }
    }

    // The textures the exported polygons use, in slot order, with those polygons.
    std::vector<UsedTexture> UsedTextures() {
        std::vector<int> place(MAX_TEXTURES, -1);
        std::vector<UsedTexture> used;
        auto note = [&](const MapPolygon& p, int index, bool wall) {
            if (!PsxTextureInLibrary(p.TexId)) return;
            if (place[p.TexId] < 0) {
                place[p.TexId] = static_cast<int>(used.size());
                const TextureSlot& s = Textures[p.TexId];
                const int depth = static_cast<int>(s.TimFlags & 3);
                const bool hasClut = depth == TIM_MODE_4BIT || depth == TIM_MODE_8BIT;
                used.push_back(UsedTexture{p.TexId,
                                           depth,
                                           ImageRect(s),
                                           hasClut,
                                           {s.ClutRect.x, s.ClutRect.y, s.ClutRect.w, s.ClutRect.h},
                                           {},
                                           {}});
            }
            UsedTexture& u = used[place[p.TexId]];
            (wall ? u.walls : u.floors).push_back(index);
        };
        for (int f = 0; f < doc.numFloors; f++)
            if (!PsxFloorUntextured(doc.floors[f])) note(doc.floors[f], f, false);
        const MapPolygon* walls = ActiveWalls();
        for (int w = 0; w < doc.numWalls; w++)
            if (!PsxWallUntextured(walls[w])) note(walls[w], w, true);
        std::sort(used.begin(), used.end(),
                  [](const UsedTexture& a, const UsedTexture& b) { return a.slot < b.slot; });
        return used;
    }

    LevelCheckFinding& AddTextureFinding(LevelCheckKind kind, const std::string& message,
                                         std::initializer_list<const UsedTexture*> textures) {
        LevelCheckFinding& f = Add(kind, CHECK_ERROR, message);
        for (const UsedTexture* t : textures) {
            if (std::find(f.textures.begin(), f.textures.end(), TextureName(t->slot)) != f.textures.end())
                continue;
            f.textures.push_back(TextureName(t->slot));
            f.floors.insert(f.floors.end(), t->floors.begin(), t->floors.end());
            f.walls.insert(f.walls.end(), t->walls.begin(), t->walls.end());
        }
        std::sort(f.floors.begin(), f.floors.end());
        std::sort(f.walls.begin(), f.walls.end());
        return f;
    }

    // The rectangle's numbers: prefix + "X", "Y", "Width" and "Height".
    void AddRectNumbers(LevelCheckFinding& f, const char* prefix, const VramRect& r) {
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
            if (t.depth == TIM_MODE_24BIT)
                AddTextureFinding(
                    CHECK_TEXTURE_DEPTH,
                    "Texture \"" + name + "\" is a 24-bit image, which no polygon can be drawn with", {&t});
            const bool imageInside = InsideVideoMemory(t.image);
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
            if (t.hasClut && Overlap(t.image, t.clut)) {
                LevelCheckFinding& f = AddTextureFinding(
                    CHECK_IMAGE_ON_CLUT, "The image of \"" + name + "\" overlaps its own colour table", {&t});
                AddRectNumbers(f, "image", t.image);
                AddRectNumbers(f, "clut", t.clut);
            }
        }
        for (size_t i = 0; i < used.size(); i++)
            for (size_t j = i + 1; j < used.size(); j++)
                CheckPair(used[i], used[j]);
    }

    // The image must fit in the texture page whose base is at or left of and above it.
    void CheckPage(const UsedTexture& t, const std::string& name) {
        const int pageX = t.image.x / PAGE_STEP * PAGE_STEP;
        const int pageY = t.image.y < PAGE_ROWS ? 0 : PAGE_ROWS;
        const int width = PAGE_WIDTH[t.depth];
        if (t.image.x + t.image.w - pageX <= width && t.image.y + t.image.h - pageY <= PAGE_ROWS) return;
        static const char* const DEPTH_NAMES[3] = {"4-bit", "8-bit", "16-bit"};
        LevelCheckFinding& f =
            AddTextureFinding(CHECK_PAGE_CROSSING,
                              FormatText("The image of \"%s\" at %s crosses its texture page at (%d, %d), "
                                         "which holds %d x %d units of a "
                                         "%s image",
                                         name.c_str(), RectText(t.image).c_str(), pageX, pageY, width,
                                         PAGE_ROWS, DEPTH_NAMES[t.depth]),
                              {&t});
        AddRectNumbers(f, "image", t.image);
        f.numbers.push_back({"pageX", pageX});
        f.numbers.push_back({"pageY", pageY});
    }

    // Inside video memory and outside the display area.
    void CheckPlace(const UsedTexture& t, const std::string& name, const char* what, const char* key,
                    const VramRect& r) {
        if (!InsideVideoMemory(r)) {
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_OUTSIDE_VIDEO_MEMORY,
                FormatText("The %s of \"%s\" at %s reaches outside video memory (%d x %d)", what,
                           name.c_str(), RectText(r).c_str(), VRAM_WIDTH, VRAM_HEIGHT),
                {&t});
            AddRectNumbers(f, key, r);
        }
        for (const VramRect& area : options_.displayAreas) {
            if (!Overlap(r, area)) continue;
            LevelCheckFinding& f =
                AddTextureFinding(CHECK_IN_DISPLAY_AREA,
                                  FormatText("The %s of \"%s\" at %s lies in the display area at %s", what,
                                             name.c_str(), RectText(r).c_str(), RectText(area).c_str()),
                                  {&t});
            AddRectNumbers(f, key, r);
            AddRectNumbers(f, "displayArea", area);
            break;
        }
    }

    void CheckPair(const UsedTexture& a, const UsedTexture& b) {
        const std::string nameA = TextureName(a.slot), nameB = TextureName(b.slot);
        if (Overlap(a.image, b.image)) {
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_IMAGE_OVERLAP,
                FormatText("The images of \"%s\" at %s and \"%s\" at %s overlap in video memory",
                           nameA.c_str(), RectText(a.image).c_str(), nameB.c_str(),
                           RectText(b.image).c_str()),
                {&a, &b});
            AddRectNumbers(f, "firstImage", a.image);
            AddRectNumbers(f, "secondImage", b.image);
        }
        for (const auto& [image, clut] : {std::make_pair(&a, &b), std::make_pair(&b, &a)}) {
            if (!clut->hasClut || !Overlap(image->image, clut->clut)) continue;
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_IMAGE_ON_CLUT,
                FormatText("The image of \"%s\" at %s overlaps the colour table of \"%s\" at %s",
                           TextureName(image->slot).c_str(), RectText(image->image).c_str(),
                           TextureName(clut->slot).c_str(), RectText(clut->clut).c_str()),
                {image, clut});
            AddRectNumbers(f, "image", image->image);
            AddRectNumbers(f, "clut", clut->clut);
        }
        if (a.hasClut && b.hasClut && Overlap(a.clut, b.clut) && !SameClut(a, b)) {
            LevelCheckFinding& f = AddTextureFinding(
                CHECK_CLUT_OVERLAP,
                FormatText(
                    "The colour tables of \"%s\" at %s and \"%s\" at %s overlap with different colours",
                    nameA.c_str(), RectText(a.clut).c_str(), nameB.c_str(), RectText(b.clut).c_str()),
                {&a, &b});
            AddRectNumbers(f, "firstClut", a.clut);
            AddRectNumbers(f, "secondClut", b.clut);
        }
    }

    // A table is at capacity when it cannot take one more item: a tile needs 4 vertices,
    // a wall up to 4 corners. A wall bank at capacity is what a regeneration that had to
    // leave walls out leaves behind.
    void CheckTables() {
        auto full = [&](const char* table, int used, int capacity, int needed, const char* consequence) {
            if (used <= capacity - needed) return;
            LevelCheckFinding& f =
                Add(CHECK_TABLE_FULL, CHECK_WARNING,
                    FormatText("The %s table is full (%d of %d): %s", table, used, capacity, consequence));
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
        if (doc.numEntities <= 0) return;
        constexpr int ENTITY_CELL_SHIFT = 10;
        constexpr int BIG_BOX_CELLS = 64;
        auto cellKey = [](int cx, int cz) {
            return static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32 | static_cast<uint32_t>(cz);
        };
        std::vector<GroundBox> boxes;
        std::vector<int> bigBoxes;
        static KeyIndex cells;
        cells.Reset(doc.numFloors * 4);
        boxes.reserve(static_cast<size_t>(doc.numFloors));
        for (int f = 0; f < doc.numFloors; f++) {
            const GroundBox b = FloorGroundBox(doc.floors[f]);
            boxes.push_back(b);
            if (b.x1 < b.x0) continue; // no corners: covers nothing
            const int cx0 = b.x0 >> ENTITY_CELL_SHIFT, cx1 = b.x1 >> ENTITY_CELL_SHIFT;
            const int cz0 = b.z0 >> ENTITY_CELL_SHIFT, cz1 = b.z1 >> ENTITY_CELL_SHIFT;
            if ((cx1 - cx0 + 1) * (cz1 - cz0 + 1) > BIG_BOX_CELLS) {
                bigBoxes.push_back(f);
                continue;
            }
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
            if (entity.x >= -32768.0f && entity.x <= 32767.0f && entity.z >= -32768.0f &&
                entity.z <= 32767.0f) {
                const int cx = static_cast<int>(std::floor(entity.x)) >> ENTITY_CELL_SHIFT;
                const int cz = static_cast<int>(std::floor(entity.z)) >> ENTITY_CELL_SHIFT;
                for (int32_t i = cells.First(cellKey(cx, cz)); i != -1 && !over; i = cells.Next(i))
                    over = contains(cells.Value(i));
                over = over || std::any_of(bigBoxes.begin(), bigBoxes.end(), contains);
            }
            if (over) continue;
            LevelCheckFinding& f =
                Add(CHECK_ENTITY_OFF_FLOORS, CHECK_WARNING,
                    FormatText("Entity %d \"%s\" at (%g, %g) stands over no floor", e, EntityName(e).c_str(),
                               static_cast<double>(entity.x), static_cast<double>(entity.z)));
            f.entities = {e};
            f.numbers = {{"x", WholeNumber(entity.x)}, {"z", WholeNumber(entity.z)}};
        }
    }

    void CheckLights() {
        for (int e : LightsReachingNoVertex()) {
            const Entity& entity = doc.entities[e];
            LevelCheckFinding& f =
                Add(CHECK_LIGHT_REACHES_NOTHING, CHECK_WARNING,
                    FormatText("Light %d \"%s\" reaches no vertex (its reach is %g)", e,
                               EntityName(e).c_str(), static_cast<double>(entity.intensity) * 600.0));
            f.entities = {e};
            f.numbers = {{"reach", WholeNumber(static_cast<double>(entity.intensity) * 600.0)}};
        }
    }

    // Floors lying on the same ground corners (in any order), found through a hash of
    // their sorted corner keys.
    void CheckDuplicateTiles() {
        static KeyIndex tiles;
        tiles.Reset(doc.numFloors);
        std::vector<std::vector<uint32_t>> corners(static_cast<size_t>(doc.numFloors));
        std::vector<int> groupOf(static_cast<size_t>(doc.numFloors), -1);
        std::vector<std::vector<int>> groups;
        for (int f = 0; f < doc.numFloors; f++) {
            const MapPolygon& p = doc.floors[f];
            for (int k = 0; k < p.vertexCount && k < 4; k++) {
                const MapVertex& v = doc.vertices[p.vertexIndex[k]];
                corners[f].push_back(GroundKey(v.x, v.z));
            }
            std::sort(corners[f].begin(), corners[f].end());
            uint64_t key = corners[f].size();
            for (uint32_t c : corners[f])
                key = key * 0x9E3779B97F4A7C15ull + c;
            int match = -1;
            for (int32_t i = tiles.First(key); i != -1 && match < 0; i = tiles.Next(i))
                if (corners[tiles.Value(i)] == corners[f]) match = tiles.Value(i);
            if (match < 0) {
                tiles.Add(key, f);
                continue;
            }
            if (groupOf[match] < 0) {
                groupOf[match] = static_cast<int>(groups.size());
                groups.push_back({match});
            }
            groups[groupOf[match]].push_back(f);
        }
        for (std::vector<int>& group : groups) {
            LevelCheckFinding& f = Add(CHECK_DUPLICATE_TILE, CHECK_WARNING,
                                       "Floors" + Listed("", "", group) + " lie on the same ground corners");
            f.numbers = {{"floors", static_cast<long long>(group.size())}};
            f.floors = std::move(group);
        }
    }

    const LevelCheckOptions& options_;
    const bool withWarnings_;
    std::vector<int> setSizes_;
};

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

std::vector<VramRect> DisplayAreas = {{0, 0, 320, 240}, {0, 240, 320, 240}};

bool ParseDisplayAreas(const std::string& text, std::vector<VramRect>* areas, std::string* problem) {
    auto trimmed = [](const std::string& t) {
        size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    std::vector<VramRect> parsed;
    if (trimmed(text) != "none") {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(';', start);
            if (end == std::string::npos) end = text.size();
            const std::string part = trimmed(text.substr(start, end - start));
            VramRect r{};
            char rest = 0;
            if (std::sscanf(part.c_str(), "%d , %d , %d , %d %c", &r.x, &r.y, &r.w, &r.h, &rest) != 4) {
                *problem = "\"" + part + "\" is not a rectangle X,Y,W,H";
                return false;
            }
            if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x > VRAM_WIDTH - r.w || r.y > VRAM_HEIGHT - r.h) {
                *problem = "\"" + part + "\" is empty or reaches outside video memory (1024 x 512)";
                return false;
            }
            parsed.push_back(r);
            start = end + 1;
        }
    }
    *areas = parsed;
    return true;
}

std::string DisplayAreasText(const std::vector<VramRect>& areas) {
    if (areas.empty()) return "none";
    std::string text;
    for (const VramRect& r : areas)
        text += (text.empty() ? "" : ";") + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                std::to_string(r.w) + "," + std::to_string(r.h);
    return text;
}

std::vector<LevelCheckFinding> CheckLevel(const LevelCheckOptions& options) {
    Facts facts;
    return Examine(options, true, facts);
}

LevelBudget LevelCheckBudget(const LevelCheckOptions& options) {
    Facts facts;
    const std::vector<LevelCheckFinding> errors = Examine(options, false, facts);
    return {facts.vertices, PSX_MAX_VERTICES, facts.setPlaces,
            PVS_MAX_START,  facts.setsOver,   static_cast<int>(errors.size())};
}

bool LevelCheckFloorSet(int floor, FloorVisibleSet& set, const LevelCheckOptions& options) {
    set = FloorVisibleSet{};
    if (floor < 0 || floor >= doc.numFloors) return false;
    // The export gathers around the floor's first corner and orders the set by the
    // distance between the polygons' first record corners.
    const int numPolygons = doc.numFloors + doc.numWalls;
    std::vector<uint16_t> run(static_cast<size_t>(numPolygons));
    int n = PvsGatherSet(doc.vertices[doc.floors[floor].vertexIndex[0]], run.data(), numPolygons);
    if (options.builder == PVS_BUILDER_SIGHT) n = FilterRunInSight(floor, run.data(), n, options.sight);
    std::vector<MapVertex> measuringPoints(static_cast<size_t>(numPolygons));
    for (int f = 0; f < doc.numFloors; f++)
        measuringPoints[f] = doc.vertices[PsxRecordCorner(doc.floors[f], 0)];
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    for (int w = 0; w < doc.numWalls; w++)
        measuringPoints[doc.numFloors + w] = side[PsxRecordCorner(walls[w], 0)];
    PvsSortRun(run.data(), n, measuringPoints[floor], measuringPoints.data());
    for (int i = 0; i < n; i++) {
        const int number = run[i];
        const bool kept = i < PVS_MAX_VISIBLE;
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
    static const char* const NAMES[CHECK_KIND_COUNT] = {
        "untextured",           "texture-missing",       "too-many-vertices",
        "set-unaddressable",    "set-list-full",         "set-cut",
        "texture-depth",        "image-overlap",         "image-on-clut",
        "clut-overlap",         "page-crossing",         "clut-alignment",
        "outside-video-memory", "in-display-area",       "table-full",
        "entity-off-floors",    "light-reaches-nothing", "duplicate-tile",
    };
    return kind >= 0 && kind < CHECK_KIND_COUNT ? NAMES[kind] : "unknown";
}

std::string LevelCheckLine(const LevelCheckFinding& finding) {
    return std::string(LevelCheckSeverityName(finding.severity)) + " " + LevelCheckKindName(finding.kind) +
           ": " + finding.message;
}
