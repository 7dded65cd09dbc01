// block_text.cpp — a block as lines of text and back.
#include "document/block_text.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <utility>

#include "base/format_text.h"
#include "document/entities.h"

namespace {

// Escapes a quote or backslash with a backslash and writes a newline as \n, which SplitWords
// undoes: a"b becomes "a\"b".
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Seventeen significant digits let strtod read a double back to the same value; nine do the same
// for a float in Single.
std::string Real(double v) {
    return FormatText("%.17g", v);
}
std::string Single(float v) {
    return FormatText("%.9g", static_cast<double>(v));
}

// Four u, v pairs in corner order, read back by LineReader::Uv.
std::string UvText(const TexCoord* uv) {
    std::string s = " uv";
    for (int k = 0; k < 4; ++k)
        s += " " + Real(uv[k].u) + " " + Real(uv[k].v);
    return s;
}

// The words come in the order LineReader::Look expects them.
std::string LookText(int32_t state, int32_t texId, const uint8_t* colour) {
    return FormatText(" state %d texid %d colour %d %d %d", state, texId, colour[0], colour[1], colour[2]);
}

// The words of one line: blank-separated, or quoted with \" \\ \n inside.
bool SplitWords(const std::string& line, std::vector<std::string>* words) {
    words->clear();
    size_t i = 0;
    while (i < line.size()) {
        // Blanks, tabs and carriage returns separate words, so a CR left at the end of a line is
        // not part of the last word.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // After a backslash the next character is taken as it is, with n becoming a
                // newline; a backslash that ends the line stays a backslash.
                if (c == '\\' && i < line.size()) {
                    c = line[i++];
                    if (c == 'n') c = '\n';
                }
                word += c;
            }
            // An unclosed quote fails the whole line rather than taking the rest as a name.
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // An empty quoted word "" is kept as an empty word, so an empty texture name survives the
        // round trip.
        words->push_back(word);
    }
    return true;
}

// Reads the words of one line in order, noting the first fault.
class LineReader {
  public:
    // Only the first failure is kept in error; afterwards the numeric readers return a default (lo
    // or 0), so parsing runs on to the end of the line and the caller checks error once.
    LineReader(const std::vector<std::string>& words, int line) : words_(words), line_(line) {}

    // The next word, which must be `label`.
    void Expect(const char* label) {
        const std::string w = Word();
        if (error.empty() && w != label) Fail(FormatText("\"%s\" expected, found \"%s\"", label, w.c_str()));
    }
    std::string Word() {
        if (next_ >= words_.size()) {
            Fail("the line ends too early");
            return "";
        }
        return words_[next_++];
    }
    int64_t Integer(int64_t lo, int64_t hi, const char* what) {
        const std::string w = Word();
        if (!error.empty()) return lo;
        char* end = nullptr;
        errno = 0;
        // Base 10 only; end must reach the end of the word, so "12x" is refused, and errno catches
        // values past long long. Example: colour "300" with hi 255 fails and 0 is returned.
        const long long v = std::strtoll(w.c_str(), &end, 10);
        if (w.empty() || *end || errno || v < lo || v > hi) {
            Fail(FormatText("%s \"%s\" is not a whole number from %lld to %lld", what, w.c_str(),
                            static_cast<long long>(lo), static_cast<long long>(hi)));
            return lo;
        }
        return v;
    }
    double Number(const char* what) {
        const std::string w = Word();
        if (!error.empty()) return 0;
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // isfinite refuses "inf", "nan" and words like 1e999 that strtod turns into infinity.
        if (w.empty() || *end || !std::isfinite(v)) {
            Fail(FormatText("%s \"%s\" is not a number", what, w.c_str()));
            return 0;
        }
        return v;
    }
    // A number stored as a float: refused when the float would not hold it as a finite
    // value (the double alone may be finite and still round to infinity).
    float Float(const char* what) {
        // Where the word is, so the message can quote it after Number has read past it.
        const size_t at = next_;
        const double v = Number(what);
        if (!error.empty()) return 0;
        // Halfway from FLT_MAX to the next power of two: anything below rounds to a
        // finite float, so FLT_MAX as BlockToText writes it reads back.
        const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
        // The float just above FLT_MAX is a power of two, so a value exactly at the limit ties and
        // rounds to infinity; hence the strict comparison.
        const float stored = std::fabs(v) < limit ? static_cast<float>(v) : INFINITY;
        if (!std::isfinite(stored)) {
            Fail(FormatText("%s \"%s\" is too large to be stored", what, words_[at].c_str()));
            return 0;
        }
        return stored;
    }
    void Uv(TexCoord* uv) {
        Expect("uv");
        for (int k = 0; k < 4; ++k)
            uv[k].u = Number("u"), uv[k].v = Number("v");
    }
    void Look(int32_t* state, int32_t* texId, uint8_t* colour) {
        Expect("state");
        *state = static_cast<int32_t>(Integer(INT32_MIN, INT32_MAX, "state"));
        Expect("texid");
        *texId = static_cast<int32_t>(Integer(INT32_MIN, INT32_MAX, "texid"));
        Expect("colour");
        for (int c = 0; c < 3; ++c)
            colour[c] = static_cast<uint8_t>(Integer(0, 255, "colour"));
    }
    // Words left over after the line's last field make it fail.
    void End() {
        if (error.empty() && next_ < words_.size()) Fail("unexpected \"" + words_[next_] + "\" at the end");
    }
    void Fail(const std::string& why) {
        if (error.empty()) error = FormatText("line %d: ", line_) + why;
    }

    std::string error;

  private:
    const std::vector<std::string>& words_;
    size_t next_ = 0;
    int line_;
};

// Cells and relative positions a block may use: its size is bounded by the 16-bit world.
constexpr int MAX_BLOCK_SIDE = 65536 / TILESIZE + 1;
// Offsets of wall corners and entities from the origin: twice the 16-bit span, enough for any
// point in the world from any origin in it.
constexpr int64_t MAX_BLOCK_OFFSET = 2 * 65536;

void ReadTile(LineReader& r, const Block& b, BlockTile* t) {
    // The cell ranges come from the block's size, so BlockFromText reads a tile only after its
    // size line.
    t->cellX = static_cast<int32_t>(r.Integer(0, b.width - 1, "cell x"));
    t->cellZ = static_cast<int32_t>(r.Integer(0, b.depth - 1, "cell z"));
    r.Expect("heights");
    for (int16_t& h : t->height)
        h = static_cast<int16_t>(r.Integer(INT16_MIN, INT16_MAX, "height"));
    r.Look(&t->textureState, &t->texId, t->colour);
    r.Uv(t->uv);
    r.Expect("texture");
    t->texture = r.Word();
}

void ReadWall(LineReader& r, BlockWall* w) {
    w->cornerCount = static_cast<int32_t>(r.Integer(3, 4, "corner count"));
    r.Expect("corners");
    // All four corners are read even when the corner count is 3, matching the four that
    // BlockToText writes.
    for (int k = 0; k < 4; ++k) {
        w->x[k] = static_cast<int32_t>(r.Integer(-MAX_BLOCK_OFFSET, MAX_BLOCK_OFFSET, "x"));
        w->y[k] = static_cast<int32_t>(r.Integer(INT16_MIN, INT16_MAX, "y"));
        w->z[k] = static_cast<int32_t>(r.Integer(-MAX_BLOCK_OFFSET, MAX_BLOCK_OFFSET, "z"));
    }
    r.Expect("front");
    w->frontX = static_cast<int32_t>(r.Integer(-1, 1, "front x"));
    w->frontZ = static_cast<int32_t>(r.Integer(-1, 1, "front z"));
    r.Look(&w->textureState, &w->texId, w->colour);
    r.Uv(w->uv);
    r.Expect("texture");
    w->texture = r.Word();
}

void ReadEntity(LineReader& r, BlockEntity* e) {
    // Zeroed first, so the fields of the record that the text does not set stay zero.
    std::memset(&e->record, 0, sizeof e->record);
    const std::string name = r.Word();
    if (name.empty() || name.size() > static_cast<size_t>(ENTITY_NAME_MAX_CHARS))
        r.Fail(FormatText("an entity name has 1 to %d characters", ENTITY_NAME_MAX_CHARS));
    SetEntityName(e->record, name.c_str());
    r.Expect("position");
    // x and z are offsets from the block's origin, read as doubles; y is stored in the record as a
    // float.
    e->x = r.Number("x");
    e->record.y = r.Float("y");
    e->z = r.Number("z");
    if (std::fabs(e->x) > MAX_BLOCK_OFFSET || std::fabs(e->z) > MAX_BLOCK_OFFSET)
        r.Fail("the entity lies far outside the block");
    r.Expect("light");
    e->record.lightEnabled = static_cast<int32_t>(r.Integer(INT32_MIN, INT32_MAX, "light"));
    r.Expect("colour");
    e->record.red = r.Float("red");
    e->record.green = r.Float("green");
    e->record.blue = r.Float("blue");
    r.Expect("intensity");
    e->record.intensity = r.Float("intensity");
}

} // namespace

std::string BlockToText(const Block& b) {
    // Lines come in the order header, size, origin, tiles, walls, entities, end; BlockFromText
    // needs the size before any tile.
    std::string s = std::string(BLOCK_TEXT_HEADER) + "\n";
    s += FormatText("size %d %d\norigin %d %d\n", b.width, b.depth, b.originX, b.originZ);
    for (const BlockTile& t : b.tiles) {
        s += FormatText("tile %d %d heights %d %d %d %d", t.cellX, t.cellZ, t.height[0], t.height[1],
                        t.height[2], t.height[3]);
        s += LookText(t.textureState, t.texId, t.colour) + UvText(t.uv) + " texture " + Quoted(t.texture) +
             "\n";
    }
    for (const BlockWall& w : b.walls) {
        s += FormatText("wall %d corners", w.cornerCount);
        for (int k = 0; k < 4; ++k)
            s += FormatText(" %d %d %d", w.x[k], w.y[k], w.z[k]);
        s += FormatText(" front %d %d", w.frontX, w.frontZ);
        s += LookText(w.textureState, w.texId, w.colour) + UvText(w.uv) + " texture " + Quoted(w.texture) +
             "\n";
    }
    for (const BlockEntity& e : b.entities) {
        const Entity& r = e.record;
        // strnlen bounds the name by the array, so a name that fills it without a terminator is
        // still cut at its end.
        s += "entity " + Quoted(std::string(r.name, strnlen(r.name, sizeof r.name))) + " position " +
             Real(e.x) + " " + Single(r.y) + " " + Real(e.z) + FormatText(" light %d", r.lightEnabled) +
             " colour " + Single(r.red) + " " + Single(r.green) + " " + Single(r.blue) + " intensity " +
             Single(r.intensity) + "\n";
    }
    return s + "end\n";
}

bool LooksLikeBlockText(const std::string& text) {
    const size_t n = std::strlen(BLOCK_TEXT_HEADER);
    // The header must be followed by nothing, LF or CR, so a first line that only starts with it
    // is refused.
    return text.compare(0, n, BLOCK_TEXT_HEADER) == 0 &&
           (text.size() == n || text[n] == '\n' || text[n] == '\r');
}

bool BlockFromText(const std::string& text, Block* block, std::string* error) {
    *block = Block();
    // The block is cleared first and again on every failure below, so a caller never gets half a
    // block.
    if (!LooksLikeBlockText(text)) {
        *error = "this is not a block of tiles";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    int number = 1;
    bool sized = false, placed = false, ended = false;
    std::set<std::pair<int32_t, int32_t>> cells;
    std::vector<std::string> words;
    // Lines after "end" are never read.
    while (!ended && std::getline(in, line)) {
        ++number;
        if (!SplitWords(line, &words)) {
            *error = FormatText("line %d: a quoted name is not closed", number);
            *block = Block();
            return false;
        }
        // Blank lines are skipped but still counted, so messages give the line as an editor shows
        // it.
        if (words.empty()) continue;
        LineReader r(words, number);
        const std::string kind = r.Word();
        // A second size or origin line falls through to the last branch and is refused as not
        // expected.
        if (kind == "size" && !sized) {
            block->width = static_cast<int32_t>(r.Integer(1, MAX_BLOCK_SIDE, "width"));
            block->depth = static_cast<int32_t>(r.Integer(1, MAX_BLOCK_SIDE, "depth"));
            sized = true;
        } else if (kind == "origin" && !placed) {
            block->originX = static_cast<int32_t>(r.Integer(INT16_MIN, INT16_MAX, "origin x"));
            block->originZ = static_cast<int32_t>(r.Integer(INT16_MIN, INT16_MAX, "origin z"));
            placed = true;
        } else if (kind == "tile" && sized) {
            BlockTile t = {};
            ReadTile(r, *block, &t);
            // A tile is checked for a repeated cell only when it read without a fault; cells holds
            // (cell x, cell z) pairs.
            if (r.error.empty() && !cells.insert({t.cellX, t.cellZ}).second)
                r.Fail("a second tile on the same cell");
            // Counted before the push, so the tile that would be number MAX_FLOORS + 1 fails.
            if (block->tiles.size() >= static_cast<size_t>(MAX_FLOORS)) r.Fail("more tiles than a map holds");
            block->tiles.push_back(t);
        } else if (kind == "wall") {
            BlockWall w = {};
            ReadWall(r, &w);
            if (block->walls.size() >= static_cast<size_t>(MAX_WALLS)) r.Fail("more walls than a map holds");
            block->walls.push_back(w);
        } else if (kind == "entity") {
            BlockEntity e = {};
            ReadEntity(r, &e);
            if (block->entities.size() >= static_cast<size_t>(MAX_ENTITIES))
                r.Fail("more entities than a map holds");
            block->entities.push_back(e);
        } else if (kind == "end") {
            ended = true;
        } else {
            // A tile line before any size line gets its own message; every other unknown or
            // repeated kind is "not expected here".
            r.Fail(sized || kind != "tile" ? "\"" + kind + "\" is not expected here"
                                           : "a tile before the size");
        }
        // End runs on every line, "end" included, so extra words after any line fail it.
        r.End();
        if (!r.error.empty()) {
            *error = r.error;
            *block = Block();
            return false;
        }
    }
    // Checked in this order, so the message names the first missing part: "end", then size,
    // origin, tiles.
    if (!ended || !sized || !placed || block->tiles.empty()) {
        *error = !ended    ? "the block ends before its \"end\" line"
                 : !sized  ? "the block has no size"
                 : !placed ? "the block has no origin"
                           : "the block has no tiles";
        *block = Block();
        return false;
    }
    return true;
}
