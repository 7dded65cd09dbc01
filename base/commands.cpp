// commands.cpp — the command table looked up, its keys read and checked, and the
// lines of Help > Controls….
#include "base/commands.h"

#include <cctype>
#include <cstring>

// Linear scan of COMMANDS. If ids repeat, the first row with the id wins.
const CommandRow* FindCommand(int id) {
    for (const CommandRow& row : COMMANDS)
        if (row.id == id) return &row;
    return nullptr;
}

// As FindCommand, matching the row's name exactly, case included.
const CommandRow* FindCommandNamed(const std::string& name) {
    for (const CommandRow& row : COMMANDS)
        if (name == row.name) return &row;
    return nullptr;
}

const char* PlaceTitle(CommandPlace place) {
    switch (place) {
    case PLACE_ANYWHERE:
        return "Anywhere in the editor";
    case PLACE_TOP_VIEW:
        return "Top view";
    case PLACE_PREVIEW:
        return "Preview";
    case PLACE_BROWSER:
        return "Texture browser";
    }
    // Reached only for a value outside the four places.
    return "";
}

// Example: ",, Del" gives "," and "Del". The search for ", " starts one past the key's first
// character, so a comma key at the start of a key is not taken as a separator. Leading spaces are
// trimmed and empty keys skipped.
std::vector<std::string> SplitKeys(const std::string& keys) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < keys.size()) {
        // A key ends at ", " (a lone "," is the comma key itself).
        size_t end = keys.find(", ", from + 1);
        if (end == std::string::npos) end = keys.size();
        std::string key = keys.substr(from, end - from);
        while (!key.empty() && key.front() == ' ')
            key.erase(key.begin());
        if (!key.empty()) out.push_back(key);
        from = end + 2;
    }
    return out;
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys)
        out += (out.empty() ? "" : ", ") + key;
    return out;
}

std::string KeyForReading(const std::string& key) {
    static const struct {
        const char* portable;
        const char* reading;
    } NAMES[] = {{"PgUp", "Page Up"}, {"PgDown", "Page Down"}, {"Del", "Delete"}, {"Esc", "Escape"}};
    // The last part names the key; the modifiers before it stay.
    const size_t plus = key.size() > 1 ? key.rfind('+', key.size() - 2) : std::string::npos;
    const std::string head = plus == std::string::npos ? "" : key.substr(0, plus + 1);
    const std::string last = plus == std::string::npos ? key : key.substr(plus + 1);
    for (const auto& n : NAMES)
        if (last == n.portable) return head + n.reading;
    return key;
}

namespace {

std::string Folded(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool PlacesMeet(CommandPlace a, CommandPlace b) {
    return a == b || a == PLACE_ANYWHERE || b == PLACE_ANYWHERE;
}

} // namespace

// Keys are compared in folded form, and the written form is kept for the report. Each pair of rows
// is compared once (i < j), and keys within one row are never compared. A row in the top view with
// "Ctrl+Z" and one anywhere with "ctrl+z" give one collision, reported as "Ctrl+Z".
std::vector<KeyCollision> FindKeyCollisions(KeysOfRow keysOf, void* context) {
    std::vector<std::vector<std::string>> keys(COMMAND_COUNT), written(COMMAND_COUNT);
    for (int i = 0; i < COMMAND_COUNT; ++i)
        for (const std::string& key : SplitKeys(keysOf(i, context))) {
            keys[i].push_back(Folded(key));
            written[i].push_back(key);
        }
    std::vector<KeyCollision> found;
    for (int i = 0; i < COMMAND_COUNT; ++i)
        for (int j = i + 1; j < COMMAND_COUNT; ++j) {
            if (!PlacesMeet(COMMANDS[i].place, COMMANDS[j].place)) continue;
            for (size_t a = 0; a < keys[i].size(); ++a)
                for (const std::string& b : keys[j])
                    if (keys[i][a] == b) found.push_back({i, j, written[i][a]});
        }
    return found;
}

std::string DefaultKeysOfRow(int row, void*) {
    // An index out of range gives "", which SplitKeys turns into no keys.
    return row >= 0 && row < COMMAND_COUNT ? COMMANDS[row].keys : "";
}

// Group titles start with the four command places in CommandPlace order. Control places not among
// them follow in the order CONTROLS first names them. Commands are matched to a group by their
// title text, and those with no keys are left out.
std::vector<ControlLine> ControlsLines(KeysOfRow keysOf, void* context) {
    std::vector<std::string> places;
    for (CommandPlace p : {PLACE_ANYWHERE, PLACE_TOP_VIEW, PLACE_PREVIEW, PLACE_BROWSER})
        places.push_back(PlaceTitle(p));
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        bool known = false;
        for (const std::string& p : places)
            known = known || p == CONTROLS[i].place;
        if (!known) places.push_back(CONTROLS[i].place);
    }
    std::vector<ControlLine> lines;
    for (const std::string& place : places) {
        for (int i = 0; i < COMMAND_COUNT; ++i) {
            if (place != PlaceTitle(COMMANDS[i].place)) continue;
            std::vector<std::string> keys = SplitKeys(keysOf(i, context));
            if (keys.empty()) continue;
            for (std::string& key : keys)
                key = KeyForReading(key);
            lines.push_back({place, JoinKeys(keys), COMMANDS[i].help});
        }
        // Controls come after the commands of their place, in table order, whether or not their
        // rows are adjacent.
        for (int i = 0; i < CONTROL_COUNT; ++i)
            if (place == CONTROLS[i].place) lines.push_back({place, CONTROLS[i].input, CONTROLS[i].action});
    }
    return lines;
}
