// map_json.cpp — dump: the map as JSON; apply: a list of the editor's own edits run on
// a map, headless.
#include "cli/map_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/format_text.h"
#include "base/host.h"
#include "cli/cli_commands.h"
#include "document/block.h"
#include "document/block_edits.h"
#include "document/edge_flags.h"
#include "document/entities.h"
#include "document/entity_move.h"
#include "document/ground_edits.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/select_more.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/texture_replace.h"
#include "document/walls.h"
#include "textures/texture_library.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The largest list of edits read: far more than a run of edits needs.
constexpr size_t MAX_OPS_FILE = 64u << 20;

// Writes a vertex as a three-number array [x, y, z] in the order the struct holds them.
ordered_json Corner(const MapVertex& v) {
    return ordered_json::array({v.x, v.y, v.z});
}

// Writes one polygon with its corner lists cut to the polygon's size, its flat colour, and whether
// it is textured.
ordered_json Polygon(const MapPolygon& p) {
    ordered_json out;
    // Only a count of exactly 3 gives three corners; any other stored count, even 0 or 5, writes
    // four, while "vertexCount" below still shows the stored value.
    const int n = p.vertexCount == 3 ? 3 : 4;
    out["vertexCount"] = p.vertexCount;
    out["vertices"] = ordered_json::array();
    out["edgeFlags"] = ordered_json::array();
    out["uv"] = ordered_json::array();
    for (int k = 0; k < n; ++k) {
        out["vertices"].push_back(p.vertexIndex[k]);
        out["edgeFlags"].push_back(p.edgeFlags[k]);
        out["uv"].push_back(ordered_json::array({p.uv[k].u, p.uv[k].v}));
    }
    out["colour"] = ordered_json::array({p.colour[0], p.colour[1], p.colour[2]});
    out["textured"] = p.textureState == TEXTURE_STATE_TEXTURED;
    // An untextured polygon gets an empty "texture" string, not a missing key, so every polygon
    // object has the same keys.
    out["texture"] = p.textureState == TEXTURE_STATE_TEXTURED ? PolygonTextureName(p) : std::string();
    return out;
}

} // namespace

// Loads the map and builds one ordered object, so keys come out in the order they are set here.
// Each table is written as {"count", "items"}, with exactly count items.
int RunDump(const std::string& mapPath) {
    if (!LoadForCommand(mapPath)) return EXIT_BAD_INPUT;
    // Runs before any polygon is written, so the "edgeFlags" in the dump are the ones
    // RefreshEdgeFlags leaves, not those read from the file.
    RefreshEdgeFlags();
    ordered_json out;
    out["formatVersion"] = doc.formatVersion;
    out["editingHeight"] = doc.workPlane.y;
    out["topView"] = {{"x", doc.TopX}, {"y", doc.TopY}, {"z", doc.TopZ}, {"zoom", doc.zoom}};
    out["camera"] = {{"x", doc.previewX},     {"y", doc.previewY},         {"z", doc.previewZ},
                     {"yaw", doc.previewYaw}, {"pitch", doc.previewPitch}, {"moveSpeed", doc.moveSpeed}};
    out["renderMode"] = doc.RenderMode;

    out["vertices"] = {{"count", doc.numVertices}, {"items", ordered_json::array()}};
    for (int i = 0; i < doc.numVertices; ++i)
        out["vertices"]["items"].push_back(Corner(doc.vertices[i]));
    out["floors"] = {{"count", doc.numFloors}, {"items", ordered_json::array()}};
    for (int i = 0; i < doc.numFloors; ++i)
        out["floors"]["items"].push_back(Polygon(doc.floors[i]));
    out["walls"] = {{"count", doc.numWalls}, {"items", ordered_json::array()}};
    // Walls and side vertices are read through ActiveWalls() and ActiveSideVertices(), not
    // straight from the document's arrays, but are still bounded by doc.numWalls and
    // doc.numSideVertices.
    for (int i = 0; i < doc.numWalls; ++i)
        out["walls"]["items"].push_back(Polygon(ActiveWalls()[i]));
    out["sideVertices"] = {{"count", doc.numSideVertices}, {"items", ordered_json::array()}};
    for (int i = 0; i < doc.numSideVertices; ++i)
        out["sideVertices"]["items"].push_back(Corner(ActiveSideVertices()[i]));
    out["entities"] = {{"count", doc.numEntities}, {"items", ordered_json::array()}};
    for (int i = 0; i < doc.numEntities; ++i) {
        const Entity& e = doc.entities[i];
        // strnlen keeps the name within the fixed buffer, so a name that fills it with no
        // terminating zero is still read in bounds.
        out["entities"]["items"].push_back(
            ordered_json{{"name", std::string(e.name, strnlen(e.name, sizeof e.name))},
                         {"position", {e.x, e.y, e.z}},
                         {"light", e.lightEnabled == 1},
                         {"colour", {e.red, e.green, e.blue}},
                         {"intensity", e.intensity}});
    }
    // Invalid UTF-8 in a name is replaced rather than refused: the dump is for reading.
    const std::string text = out.dump(1, ' ', false, json::error_handler_t::replace);
    // Writes the text with no terminator, adds a newline, and turns a failed flush into
    // EXIT_REFUSED.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_REFUSED;
}

namespace {

// One op's refusal: the reason, told with the op's index by the caller.
struct OpError {
    // Caught per op by RunApply, which adds the op's index to the message.
    std::string reason;
};

// A missing key, a value that is not a JSON integer (2.5, "3", true) and a value outside 32 bits
// each get their own message; for example 3000000000 is "out of range".
int Int(const json& op, const char* key) {
    if (!op.contains(key)) throw OpError{FormatText("it needs \"%s\"", key)};
    const json& v = op.at(key);
    if (!v.is_number_integer()) throw OpError{FormatText("\"%s\" must be a whole number", key)};
    const long long n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) throw OpError{FormatText("\"%s\" is out of range", key)};
    return static_cast<int>(n);
}

// The default is used only when the key is absent; a key that is present but bad still throws
// through Int.
int IntOr(const json& op, const char* key, int otherwise) {
    return op.contains(key) ? Int(op, key) : otherwise;
}

// Accepts integers as well as fractions. A value the parser turns into an infinity or NaN is
// refused by name.
double Real(const json& op, const char* key) {
    if (!op.contains(key)) throw OpError{FormatText("it needs \"%s\"", key)};
    const json& v = op.at(key);
    if (!v.is_number()) throw OpError{FormatText("\"%s\" must be a number", key)};
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw OpError{FormatText("\"%s\" must be finite", key)};
    return d;
}

// Only JSON true and false are taken; 0 and 1 are refused.
bool Bool(const json& op, const char* key, bool otherwise) {
    if (!op.contains(key)) return otherwise;
    if (!op.at(key).is_boolean()) throw OpError{FormatText("\"%s\" must be true or false", key)};
    return op.at(key).get<bool>();
}

// A missing key and a value that is not a string give the same message.
std::string Text(const json& op, const char* key) {
    if (!op.contains(key) || !op.at(key).is_string())
        throw OpError{FormatText("it needs the text \"%s\"", key)};
    return op.at(key).get<std::string>();
}

// A height a tile corner holds.
int Height(const json& op, const char* key) {
    // Narrows to the 16-bit range, -32768 to 32767, so the casts to int16_t in the ops below
    // cannot wrap; 40000 is refused.
    const int h = Int(op, key);
    if (h < INT16_MIN || h > INT16_MAX)
        throw OpError{FormatText("\"%s\" %d is outside %d to %d", key, h, INT16_MIN, INT16_MAX)};
    return h;
}

// A world rectangle from "x0", "z0", "x1", "z1" in any order, normalised as the top
// view's rectangles are (x0 < x1, z1 < z0); `toGrid` widens it to whole tiles.
GridRect Rect(const json& op, bool toGrid) {
    // Each coordinate must lie within ±2000000 before any rounding.
    int xa = Int(op, "x0"), za = Int(op, "z0"), xb = Int(op, "x1"), zb = Int(op, "z1");
    for (int v : {xa, za, xb, zb})
        if (v < -2000000 || v > 2000000) throw OpError{"the rectangle lies far outside the world"};
    // Corners may come in any order, e.g. x0=5, z0=-3, x1=-7, z1=9 gives x0=-7, z0=9, x1=5, z1=-3.
    GridRect r{std::min(xa, xb), std::max(za, zb), std::max(xa, xb), std::min(za, zb)};
    if (toGrid) {
        // floor and ceil on a double round a negative coordinate away from zero, which integer
        // division would not do, so -7 goes down to -TILESIZE rather than to 0.
        auto down = [](int v) { return static_cast<int>(std::floor(v / double(TILESIZE))) * TILESIZE; };
        auto up = [](int v) { return static_cast<int>(std::ceil(v / double(TILESIZE))) * TILESIZE; };
        r = GridRect{down(r.x0), up(r.z0), up(r.x1), down(r.z1)};
        // A rectangle with no width or depth, e.g. x0 = x1 = 0, still covers one tile. z1 moves
        // down because z1 is the smaller side.
        if (r.x1 == r.x0) r.x1 += TILESIZE;
        if (r.z1 == r.z0) r.z1 -= TILESIZE;
    }
    return r;
}

RampDirection Direction(const json& op) {
    // With no "direction" the editor's default is used; a "direction" that is not a string fails
    // in Text.
    if (!op.contains("direction")) return DefaultRampDirection();
    const std::string d = Text(op, "direction");
    static const std::map<std::string, RampDirection> names = {
        {"+x", RAMP_PLUS_X}, {"-x", RAMP_MINUS_X}, {"+z", RAMP_PLUS_Z}, {"-z", RAMP_MINUS_Z}};
    const auto it = names.find(d);
    if (it == names.end()) throw OpError{"\"direction\" must be +x, -x, +z or -z"};
    return it->second;
}

int TextureSlot(const json& op) {
    const std::string name = Text(op, "texture");
    // A negative slot from FindTexture means the name is not in the loaded library.
    const int slot = FindTexture(name.c_str());
    if (slot < 0) throw OpError{"the texture \"" + name + "\" is not in the texture library"};
    return slot;
}

int EntityIndex(const json& op) {
    const int i = Int(op, "entity");
    // Valid indices run from 0 to numEntities - 1; later ops see the count as earlier ops left it.
    if (i < 0 || i >= doc.numEntities) throw OpError{FormatText("there is no entity %d", i)};
    return i;
}

// The ops by name: each runs one of the editor's own edits (or selection commands).
const std::map<std::string, std::function<void(const json&)>>& Ops() {
    // Built once on first call; each lambda reads and checks its keys, then calls the edit, and it
    // reads the document as it is at that moment.
    static const std::map<std::string, std::function<void(const json&)>> ops = {
        {"add-tiles",
         [](const json& op) {
             // The tiles' height reaches EditAddTiles only through doc.workPlane.y, which is set
             // before the rectangle is read.
             doc.workPlane.y = static_cast<int16_t>(Height(op, "height"));
             EditAddTiles(Rect(op, true));
         }},
        {"select-rect", [](const json& op) { SelectPolygonsInRect(Rect(op, false)); }},
        {"select-all-floors", [](const json&) { SelectAllFloors(); }},
        {"select-all-walls", [](const json&) { SelectAllWalls(); }},
        {"select-untextured", [](const json&) { SelectAllUntextured(); }},
        {"select-none", [](const json&) { UnselectAll(); }},
        {"invert-selection", [](const json&) { InvertSelection(); }},
        {"select-same-texture",
         [](const json& op) { SelectSameTexture(op.contains("texture") ? TextureSlot(op) : -1); }},
        {"select-connected", [](const json&) { SelectConnected(); }},
        {"assign-texture",
         [](const json& op) { EditAssignTexture(TextureSlot(op), Bool(op, "span", false)); }},
        {"replace-texture", [](const json& op) { EditReplaceTexture(Text(op, "from"), TextureSlot(op)); }},
        {"orient-texture",
         [](const json& op) {
             const std::string how = Text(op, "how");
             if (how == "rotate")
                 EditOrientTexture(TEXTURE_ROTATE);
             else if (how == "flip-v")
                 EditOrientTexture(TEXTURE_FLIP_V);
             else if (how == "flip-h")
                 EditOrientTexture(TEXTURE_FLIP_H);
             else
                 throw OpError{"\"how\" must be rotate, flip-v or flip-h"};
         }},
        {"raise",
         [](const json& op) {
             // Each step is one more call to the edit, so "steps": 3 raises the selection three
             // times; the default is one.
             const int n = IntOr(op, "steps", 1);
             if (n < 1 || n > 1024) throw OpError{"\"steps\" must be from 1 to 1024"};
             for (int i = 0; i < n; ++i)
                 EditRaiseSelection();
         }},
        {"lower",
         [](const json& op) {
             const int n = IntOr(op, "steps", 1);
             if (n < 1 || n > 1024) throw OpError{"\"steps\" must be from 1 to 1024"};
             for (int i = 0; i < n; ++i)
                 EditLowerSelection();
         }},
        {"assign-height",
         [](const json& op) {
             doc.workPlane.y = static_cast<int16_t>(Height(op, "height"));
             EditAssignHeight();
         }},
        {"delete-selected", [](const json&) { EditDeletePolygons(); }},
        {"move-selection",
         [](const json& op) {
             // A missing dx or dz is 0. Each amount is limited to ±1000 before it is passed on as
             // it is.
             const int dx = IntOr(op, "dx", 0), dz = IntOr(op, "dz", 0);
             if (std::abs(dx) > 1000 || std::abs(dz) > 1000) throw OpError{"a move is at most 1000 tiles"};
             EditMoveSelection(dx, dz);
         }},
        {"turn-selection",
         [](const json& op) {
             static const std::map<std::string, BlockTurn> turns = {{"clockwise", TURN_CLOCKWISE},
                                                                    {"anticlockwise", TURN_ANTICLOCKWISE},
                                                                    {"mirror-left-right", MIRROR_LEFT_RIGHT},
                                                                    {"mirror-front-back", MIRROR_FRONT_BACK}};
             const auto it = turns.find(Text(op, "turn"));
             if (it == turns.end())
                 throw OpError{
                     "\"turn\" must be clockwise, anticlockwise, mirror-left-right or mirror-front-back"};
             EditTurnSelection(it->second);
         }},
        {"add-entity",
         [](const json& op) {
             // The full table is checked before anything is read, and id is set to the count the
             // table has before the entity is stored.
             if (doc.numEntities >= MAX_ENTITIES) throw OpError{"the entity table is full"};
             Entity e{};
             e.id = doc.numEntities;
             const std::string name = Text(op, "name");
             if (name.empty()) throw OpError{"an entity needs a name"};
             SetEntityName(e, name.c_str());
             e.x = static_cast<float>(Real(op, "x"));
             // "y" is optional (0), while "x" and "z" are required.
             e.y = static_cast<float>(op.contains("y") ? Real(op, "y") : 0.0);
             e.z = static_cast<float>(Real(op, "z"));
             e.lightEnabled = Bool(op, "light", false) ? 1 : 0;
             // The colour keys are required only for a light, and "intensity" then defaults to 1;
             // a non-light keeps the zeroed colour.
             if (e.lightEnabled) {
                 e.red = static_cast<float>(Real(op, "red"));
                 e.green = static_cast<float>(Real(op, "green"));
                 e.blue = static_cast<float>(Real(op, "blue"));
                 e.intensity = static_cast<float>(op.contains("intensity") ? Real(op, "intensity") : 1.0);
             }
             // A begin/end pair of its own, opened inside the run's "Apply" step.
             BeginEdit("Place Entity");
             StoreEntityRecord(e, true);
             EndEdit();
         }},
        {"move-entity",
         [](const json& op) {
             EditMoveEntity(EntityIndex(op), Real(op, "x"), Real(op, "z"), Bool(op, "snap", false));
         }},
        {"delete-entity", [](const json& op) { EditDeleteEntity(EntityIndex(op)); }},
        {"copy-entity", [](const json& op) { EditCopyEntity(EntityIndex(op)); }},
        {"ramp",
         [](const json& op) {
             // Both heights are checked against the 16-bit range, and "stepsOf64" defaults to
             // false.
             EditRamp(Height(op, "from"), Height(op, "to"), Direction(op), Bool(op, "stepsOf64", false));
         }},
        {"stairs",
         [](const json& op) {
             const RampDirection d = Direction(op);
             const SelectionExtent e = SelectedFloorsExtent();
             // The default step count is the selection's length along the direction. For a
             // selection 5 tiles in x and 3 in z, +x or -x gives 5 and +z or -z gives 3.
             const int length = (d == RAMP_PLUS_X || d == RAMP_MINUS_X) ? e.tilesX : e.tilesZ;
             EditStairs(Height(op, "from"), Height(op, "to"), d, IntOr(op, "steps", length));
         }},
        {"set-corner-heights",
         [](const json& op) {
             // "height" wins when both keys are given and flattens the selection to one height.
             if (op.contains("height")) {
                 EditFlattenSelection(Height(op, "height"));
                 return;
             }
             if (!op.contains("corners") || !op["corners"].is_array() || op["corners"].size() != 4)
                 throw OpError{"it needs \"height\" or four \"corners\""};
             int h[4];
             for (int k = 0; k < 4; ++k) {
                 // Each corner is wrapped in a one-key object so Height's checks apply to it,
                 // which is why its messages name "corner" and not the corner's index.
                 const json one = {{"corner", op["corners"][k]}};
                 h[k] = Height(one, "corner");
             }
             EditSetTileCorners(h);
         }},
        {"smooth", [](const json&) { EditSmooth(); }},
    };
    // A reference to the one static map, so the lookups in RunApply do not copy it.
    return ops;
}

// The host that turns a message box of an edit into the op's refusal: an edit that
// tells the user something (a full table, a refused height) has not done the op.
class OpHost : public Host {
  public:
    std::string told;
    // The title and the other arguments are ignored; a null text records an empty string, which
    // RunApply does not count as a refusal.
    int MessageBox(const char* text, const char*, bool, HostIcon icon, HostButtons) override {
        if (icon == ICON_WARNING || icon == ICON_ERROR) told = text ? text : "";
        return ANSWER_OK;
    }
    // A warning beep is how an edit refuses what it cannot do (a corner leaving the
    // table's range, a cell outside the world).
    void Beep(HostBeep kind) override {
        // Any warning or error beep is recorded with this same fixed text.
        if (kind == BEEP_WARNING || kind == BEEP_ERROR) told = "the edit refused it";
    }
};

} // namespace

// The ops file is read, parsed and shaped first, so a bad list is reported before the map is
// loaded. Then every op runs in order; the first refusal stops the run and nothing is saved.
int RunApply(const std::string& mapPath, const std::string& opsPath, const std::string& outPath, long seed) {
    std::vector<uint8_t> bytes;
    std::string error;
    // The read is capped at MAX_OPS_FILE bytes.
    if (!ReadWholeFile(opsPath, bytes, &error, MAX_OPS_FILE)) {
        Fail("could not read the edits \"" + opsPath + "\": " + error);
        return EXIT_BAD_INPUT;
    }
    json ops;
    try {
        ops = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        Fail("\"" + opsPath + "\" is not JSON: " + e.what());
        return EXIT_BAD_INPUT;
    }
    // {"ops": [...]} is unwrapped. An object without "ops", or with an "ops" that is not an array,
    // falls to the error below.
    if (ops.is_object() && ops.contains("ops")) ops = ops["ops"];
    if (!ops.is_array()) {
        Fail("\"" + opsPath + "\" must hold a list of edits (a JSON array, or an object with \"ops\")");
        return EXIT_BAD_INPUT;
    }
    if (!LoadForCommand(mapPath)) return EXIT_BAD_INPUT;
    // -1 (no --seed) leaves the random state alone; the seed parser keeps values within 0 to
    // 4294967295, so the cast to unsigned keeps them.
    if (seed >= 0) SeedRandom(static_cast<unsigned>(seed));

    OpHost host;
    // The host is swapped in so that edits' messages become refusals; the old one is put back on
    // both the refusal path and the success path.
    Host* previous = SetHost(&host);
    // One step round the whole list: each edit joins it, so the history records the
    // map once at the end instead of after every edit (nothing is undone here).
    BeginEdit("Apply");
    for (size_t i = 0; i < ops.size(); ++i) {
        const json& op = ops[i];
        std::string reason;
        if (!op.is_object() || !op.contains("op") || !op["op"].is_string()) {
            reason = "it must be an object naming its \"op\"";
        } else {
            const std::string name = op["op"].get<std::string>();
            const auto it = Ops().find(name);
            if (it == Ops().end()) {
                reason = "there is no op \"" + name + "\"";
            } else {
                // Cleared before each op so that an earlier op's message is not blamed on this
                // one.
                host.told.clear();
                try {
                    it->second(op);
                } catch (const OpError& e) {
                    reason = e.reason;
                } catch (const json::exception& e) {
                    reason = e.what();
                }
                // A thrown reason takes precedence. A message from the host counts only when the
                // op itself threw nothing.
                if (reason.empty() && !host.told.empty()) reason = host.told;
            }
        }
        // The step is closed and the host put back before returning. The ops already run stay only
        // in memory, since the save below is skipped.
        if (!reason.empty()) {
            EndEdit();
            SetHost(previous);
            // The index counts from 0, as the array does, so the first op is "op 0".
            Fail(FormatText("op %zu refused: ", i) + reason + "; nothing was written");
            return EXIT_REFUSED;
        }
    }
    // The step's end brings the edge flags up to date when an edit marked them; with no
    // edit the map is written back as it was read.
    EndEdit();
    SetHost(previous);
    // Reached only when every op was accepted; an empty list saves the map as it was loaded.
    if (!SaveMap(outPath.c_str(), &error)) {
        Fail("could not write \"" + outPath + "\": " + error);
        return EXIT_REFUSED;
    }
    return EXIT_DONE;
}
