// include_order_test.cpp — every block of #include lines in the tree stands sorted by
// name, as the formatter sorts it (.clang-format: SortIncludes, blocks preserved), a
// .cpp file's own header first, and no file includes a header twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What is out of order in a file's text ("" when nothing): the first block whose
// includes are not sorted, or an include given twice. `ownHeader` is the line that may
// stand first whatever its name ("#include \"shell/menu_commands.h\"" for
// shell/menu_commands.cpp; "" for a header).
std::string IncludeOrderFault(const std::string& text, const std::string& ownHeader) {
    std::istringstream in(text);
    std::vector<std::string> block;
    std::set<std::string> seen;
    std::string fault;
    bool first = true;
    auto flush = [&] {
        if (block.empty()) return;
        std::vector<std::string> rest = block;
        if (first && !ownHeader.empty() && rest.front() == ownHeader) rest.erase(rest.begin());
        first = false;
        if (fault.empty() && !std::is_sorted(rest.begin(), rest.end()))
            fault = "the block starting \"" + block.front() + "\" is not sorted";
        block.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#include ", 0) == 0) {
            if (!seen.insert(line).second && fault.empty()) fault = line + " is included twice";
            block.push_back(line);
        } else {
            flush();
        }
    }
    flush();
    return fault;
}

} // namespace

TEST(IncludeOrder, TheCheckerFindsWhatIsOutOfOrder) {
    struct Case {
        const char* text;
        const char* own;
        bool fine;
    } cases[] = {
        {"#include <a>\n#include <b>\n\n#include \"x/y.h\"\n", "", true},
        {"#include <b>\n#include <a>\n", "", false},
        {"#include \"x/z.h\"\n\n#include \"x/a.h\"\n#include \"x/b.h\"\n", "#include \"x/z.h\"", true},
        {"#include \"x/z.h\"\n#include \"x/a.h\"\n", "#include \"x/z.h\"", true},
        {"#include \"x/z.h\"\n#include \"x/a.h\"\n", "", false},
        {"#include <a>\n\n#include <a>\n", "", false},
        {"#include <QWidget>\n#include <cstdio>\n", "", true}, // capitals sort first
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludeOrderFault(c.text, c.own).empty(), c.fine) << c.text;
}

TEST(IncludeOrder, EveryFileOfTheTreeIsSorted) {
    namespace fs = std::filesystem;
    const fs::path root = MAPEDIT_SOURCE_DIR;
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(entry.path(), root);
        const std::string top = relative.begin()->string();
        if (top.rfind("build", 0) == 0 || top.rfind("obj-", 0) == 0 || top[0] == '.' || top == "debian") continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string own;
        if (ext == ".cpp") {
            fs::path header = relative;
            header.replace_extension(".h");
            own = "#include \"" + header.generic_string() + "\"";
        }
        const std::string fault = IncludeOrderFault(text.str(), own);
        if (!fault.empty()) faults.push_back(relative.generic_string() + ": " + fault);
    }
    std::sort(faults.begin(), faults.end());
    std::string list;
    for (const std::string& f : faults)
        list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "includes out of order (clang-format -i sorts them):" << list;
}
