// commands_test.cpp — the command table: whole rows, default keys that clash nowhere,
// the clash rule, key text, and docs/keys.md listing the table exactly.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/commands.h"

namespace {

// Gives a command's index in COMMANDS by subtracting the table start from the row FindCommand
// returns, or -1 for an unknown id; the clash test orders its pairs with it.
int RowOf(int id) {
    const CommandRow* row = FindCommand(id);
    return row ? static_cast<int>(row - COMMANDS) : -1;
}

TEST(CommandsTest, EveryRowIsWholeAndNamedOnce) {
    std::set<int> ids;
    std::set<std::string> names;
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        const CommandRow& row = COMMANDS[i];
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        // Text and help must both be non-empty; only the first character is checked.
        EXPECT_TRUE(*row.text && *row.help) << row.name;
        for (const char* c = row.name; *c; ++c)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(*c))) << "the settings key of " << row.name;
        EXPECT_EQ(FindCommand(row.id), &row);
        EXPECT_EQ(FindCommandNamed(row.name), &row);
        // The table must already spell its keys as SplitKeys and JoinKeys would, e.g.
        // "Ctrl+Shift+Z, Ctrl+Y".
        EXPECT_EQ(JoinKeys(SplitKeys(row.keys)), row.keys) << row.name << ": keys as the table writes them";
    }
    EXPECT_EQ(FindCommand(12345), nullptr);
    EXPECT_EQ(FindCommandNamed("NoSuchCommand"), nullptr);
}

// The defaults of every window meet no other command's keys, so the Keys page opens
// without a red row; and the commands that had no key have one now.
TEST(CommandsTest, DefaultKeysClashNowhere) {
    // FindKeyCollisions asks a callback for each row's keys and reports pairs of row indexes with
    // the key they share; with the default keys the list must be empty.
    for (const KeyCollision& c : FindKeyCollisions(DefaultKeysOfRow, nullptr))
        ADD_FAILURE() << COMMANDS[c.first].name << " and " << COMMANDS[c.second].name << " share " << c.key;
    const struct {
        int id;
        const char* keys;
    } expected[] = {
        {IDM_SAVE_CURRENT, "Ctrl+S"}, {IDM_ROTATE_CW, "R"},           {IDM_ROTATE_CCW, "Shift+R"},
        {IDM_MIRROR_X, "M"},          {IDM_MIRROR_Z, "Shift+M"},      {IDM_SELECT_ALL_FLOORS, "Ctrl+A"},
        {IDM_SELECT_CONNECTED, "C"},  {IDM_SELECT_SAME_TEXTURE, "T"}, {IDM_REDO, "Ctrl+Shift+Z, Ctrl+Y"},
        {IDK_FLY_BACK, "S, Down"},    {IDM_SELECT_TOOL, "S"},
    };
    for (const auto& e : expected) {
        // ASSERT ends the test before a missing row would be dereferenced below.
        ASSERT_NE(FindCommand(e.id), nullptr) << e.id;
        EXPECT_STREQ(FindCommand(e.id)->keys, e.keys) << FindCommand(e.id)->name;
    }
}

// Keys given to chosen commands, the others keeping their defaults.
struct KeysCase {
    const char* name;
    std::map<int, std::string> keys;       // command id → its keys
    std::set<std::pair<int, int>> clashes; // pairs of ids, lower row first
};

// Fits the callback's shape: the context is the case's map, and any row whose id is not in the map
// keeps its default keys.
std::string KeysOfCase(int row, void* context) {
    const auto* keys = static_cast<const std::map<int, std::string>*>(context);
    auto it = keys->find(COMMANDS[row].id);
    return it != keys->end() ? it->second : COMMANDS[row].keys;
}

TEST(CommandsTest, KeysClashInTheSameWindowOrWithACommandActingAnywhere) {
    // The cases expect a clash between two commands acting anywhere, or between one acting
    // anywhere and a window key, or within one window; in a key list any key can clash; letters
    // match without regard to case; Shift makes a different key; and an emptied key frees its old
    // key for another command.
    const KeysCase cases[] = {
        {"two commands acting anywhere",
         {{IDM_SAVE_CURRENT, "F2"}, {IDM_EXPORT_AS, "F2"}},
         {{IDM_SAVE_CURRENT, IDM_EXPORT_AS}}},
        {"anywhere and the views' keys",
         {{IDM_NEW, "Left"}},
         {{IDM_NEW, IDK_MOVE_LEFT}, {IDM_NEW, IDK_FLY_LEFT}}},
        {"anywhere and a preview key", {{IDM_EXPORT_PSX, "W"}}, {{IDM_EXPORT_PSX, IDK_FLY_FORWARD}}},
        {"the top view and the preview apart", {{IDK_MOVE_LEFT, "Home"}}, {}},
        {"two top view keys", {{IDK_CANCEL_PLACING, "Up"}}, {{IDK_MOVE_UP, IDK_CANCEL_PLACING}}},
        {"the second key clashes", {{IDM_ABOUT, "F1, Ctrl+Z"}}, {{IDM_ABOUT, IDM_UNDO}}},
        {"letters compare without case", {{IDM_ABOUT, "ctrl+s"}}, {{IDM_SAVE_CURRENT, IDM_ABOUT}}},
        {"Shift makes another key", {{IDM_ABOUT, "Shift+Ctrl+N"}}, {}},
        {"a key taken away leaves no clash", {{IDM_SAVE_CURRENT, ""}, {IDM_EXPORT_AS, "Ctrl+S"}}, {}},
    };
    for (const KeysCase& c : cases) {
        std::set<std::pair<int, int>> found;
        // The const_cast is needed only because the callback's context is a plain void pointer;
        // KeysOfCase only reads through it.
        for (const KeyCollision& k :
             FindKeyCollisions(KeysOfCase, const_cast<std::map<int, std::string>*>(&c.keys)))
            found.insert({COMMANDS[k.first].id, COMMANDS[k.second].id});
        std::set<std::pair<int, int>> expected;
        // Each expected pair is put with the lower row first, as the reports are, and comparing
        // sets ignores the order of the reports.
        for (auto [a, b] : c.clashes)
            expected.insert(RowOf(a) < RowOf(b) ? std::make_pair(a, b) : std::make_pair(b, a));
        EXPECT_EQ(found, expected) << c.name;
    }
}

TEST(CommandsTest, KeyText) {
    const struct {
        const char* text;
        std::vector<std::string> keys;
    } splits[] = {
        {"", {}},     {"Ctrl+S", {"Ctrl+S"}},           {"Ctrl+Shift+Z, Ctrl+Y", {"Ctrl+Shift+Z", "Ctrl+Y"}},
        {",", {","}}, {"Ctrl+,, F2", {"Ctrl+,", "F2"}},
    };
    // A comma that is itself the key stays a key: "," gives one key, and "Ctrl+,, F2" splits into
    // "Ctrl+," and "F2".
    for (const auto& s : splits)
        EXPECT_EQ(SplitKeys(s.text), s.keys) << s.text;
    const struct {
        const char* key;
        const char* reading;
    } readings[] = {
        {"PgUp", "Page Up"},         {"PgDown", "Page Down"}, {"Del", "Delete"}, {"Esc", "Escape"},
        {"Ctrl+Del", "Ctrl+Delete"}, {"Ctrl+S", "Ctrl+S"},    {"+", "+"},        {"Ctrl++", "Ctrl++"},
    };
    // Abbreviated names are written out in full, also after a modifier; a plus that is the key
    // itself stays as written.
    for (const auto& r : readings)
        EXPECT_EQ(KeyForReading(r.key), r.reading) << r.key;
}

// The key table of docs/keys.md: one row per command in the table's order.
TEST(CommandsTest, TheKeysPageListsTheTableExactly) {
    std::ifstream in(MAPEDIT_SOURCE_DIR "/docs/keys.md");
    ASSERT_TRUE(in) << "docs/keys.md";
    std::vector<std::string> rows;
    std::string line;
    bool table = false;
    while (std::getline(in, line)) {
        // Rows are collected only after this exact header; separator lines are skipped, and the
        // first line not starting with "| " ends the table.
        if (line == "| Window | Command | Default keys | What it does |") {
            table = true;
            continue;
        }
        if (!table || line.rfind("|---", 0) == 0) continue;
        if (line.rfind("| ", 0) != 0) break;
        rows.push_back(line);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        std::vector<std::string> keys = SplitKeys(COMMANDS[i].keys);
        for (std::string& key : keys)
            key = KeyForReading(key);
        // Each expected row joins the place title, the text, the keys written out by
        // KeyForReading, and the help.
        expected.push_back(std::string("| ") + PlaceTitle(COMMANDS[i].place) + " | " + COMMANDS[i].text +
                           " | " + JoinKeys(keys) + " | " + COMMANDS[i].help + " |");
    }
    // Running to the longer list and filling the gaps with "(missing)" reports each extra or
    // absent row separately.
    const size_t n = std::max(rows.size(), expected.size());
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(i < rows.size() ? rows[i] : "(missing)", i < expected.size() ? expected[i] : "(missing)")
            << "row " << i;
}

} // namespace
