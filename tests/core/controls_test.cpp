// controls_test.cpp — Help > Controls… (the commands' default keys and the controls
// table) against the CONTROLS section of mapedit(1): the same places, inputs and
// actions in the same order.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/commands.h"
#include "base/controls.h"

namespace {

struct Row {
    std::string place, input, action;
    bool operator==(const Row& o) const { return place == o.place && input == o.input && action == o.action; }
};

// The man page's escapes as the reader sees them.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == '-')
            out += '-';
        else if (next == 'e')
            out += '\\';
        else if (next == '&')
            continue;
        else
            ADD_FAILURE() << "escape \\" << next << " in: " << text;
    }
    return out;
}

// The rows of the CONTROLS section: ".SS place", then ".TP", ".B input" and the action
// on the lines up to the next request.
std::vector<Row> ManPageRows() {
    std::ifstream in(MAPEDIT_SOURCE_DIR "/packaging/mapedit.1.in");
    EXPECT_TRUE(in) << "packaging/mapedit.1.in";
    std::vector<Row> rows;
    std::string line, place;
    bool inside = false;
    Row* open = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind(".SH ", 0) == 0) {
            inside = line == ".SH CONTROLS";
            open = nullptr;
            continue;
        }
        if (!inside) continue;
        if (line.rfind(".SS ", 0) == 0) {
            place = line.substr(4);
            open = nullptr;
        } else if (line == ".TP") {
            rows.push_back({place, "", ""});
            open = &rows.back();
        } else if (open && open->input.empty() && line.rfind(".B ", 0) == 0) {
            open->input = Unescape(line.substr(3));
        } else if (open && !open->input.empty() && !line.empty() && line[0] != '.') {
            open->action += (open->action.empty() ? "" : " ") + Unescape(line);
        } else if (open) {
            ADD_FAILURE() << "unexpected line in a row: " << line;
        }
    }
    return rows;
}

TEST(ControlsTest, TheManualListsTheTableExactly) {
    const std::vector<Row> manual = ManPageRows();
    ASSERT_FALSE(manual.empty()) << "no CONTROLS section in mapedit(1)";
    std::vector<Row> table;
    for (const ControlLine& line : ControlsLines(DefaultKeysOfRow, nullptr))
        table.push_back({line.place, line.input, line.action});
    const size_t n = std::max(manual.size(), table.size());
    for (size_t i = 0; i < n; ++i) {
        const Row none{"(missing)", "", ""};
        const Row& t = i < table.size() ? table[i] : none;
        const Row& m = i < manual.size() ? manual[i] : none;
        EXPECT_TRUE(t == m) << "row " << i << "\n table:  " << t.place << " | " << t.input << " | "
                            << t.action << "\n manual: " << m.place << " | " << m.input << " | " << m.action;
    }
}

// Each place's rows stand together (the window and the manual show one group per
// place), and no row is empty or listed twice.
TEST(ControlsTest, RowsAreGroupedByPlaceAndComplete) {
    std::set<std::string> placesDone;
    std::set<std::pair<std::string, std::string>> inputs;
    std::string place;
    const std::vector<ControlLine> lines = ControlsLines(DefaultKeysOfRow, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        const ControlLine& row = lines[i];
        EXPECT_TRUE(!row.place.empty() && !row.input.empty() && !row.action.empty()) << "row " << i;
        if (place != row.place) {
            EXPECT_TRUE(placesDone.insert(row.place).second) << row.place << " comes in two groups";
            place = row.place;
        }
        EXPECT_TRUE(inputs.insert({row.place, row.input}).second)
            << row.place << ": " << row.input << " twice";
    }
    for (const char* window : {"Top view", "Preview", "Texture browser", "Toolbox"})
        EXPECT_TRUE(placesDone.count(window)) << window;
}

} // namespace
