// include_loops_test.cpp — no two source files use each other, directly or round a
// longer circle. A module is X.h with X.cpp; a file uses the module whose header it
// includes. Reads the #include lines of every source file outside tests/ and build
// folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using UseGraph = std::map<std::string, std::set<std::string>>; // module → modules it uses

// The module of a source file: its path under the root without the extension.
std::string ModuleOf(const std::filesystem::path& relative) {
    std::filesystem::path module = relative;
    return module.replace_extension().generic_string();
}

bool IsSource(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// The folders of the tree that hold the program's sources (not the tests, not a build).
bool IsProgramFolder(const std::string& name) {
    return !name.empty() && name[0] != '.' && name != "tests" && name.rfind("build", 0) != 0;
}

// Who uses whom in the tree under root: an include written from the root ("shell/x.h")
// or beside the including file ("x.h"), naming a file that exists.
UseGraph ReadUseGraph(const std::filesystem::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    UseGraph uses;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        if (!top.is_directory() || !IsProgramFolder(top.path().filename().string())) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
            const std::string from = ModuleOf(relative);
            uses[from];
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                std::filesystem::path target = m[1].str();
                if (!std::filesystem::exists(root / target)) target = relative.parent_path() / target;
                if (!std::filesystem::exists(root / target)) continue; // a system or generated header
                const std::string to = ModuleOf(target.lexically_normal());
                if (to != from) uses[from].insert(to);
            }
        }
    }
    return uses;
}

// The loops of `uses`: every set of two or more modules each of which uses every other
// one through the others (the strongly connected components), each sorted, in order.
std::vector<std::vector<std::string>> Loops(const UseGraph& uses) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> loops;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& module) {
        index[module] = low[module] = next++;
        stack.push_back(module);
        onStack.insert(module);
        auto found = uses.find(module);
        if (found != uses.end())
            for (const std::string& used : found->second) {
                if (!index.count(used)) {
                    visit(used);
                    low[module] = std::min(low[module], low[used]);
                } else if (onStack.count(used)) {
                    low[module] = std::min(low[module], index[used]);
                }
            }
        if (low[module] != index[module]) return;
        std::vector<std::string> component;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            component.push_back(member);
        } while (member != module);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            loops.push_back(component);
        }
    };
    for (const auto& entry : uses)
        if (!index.count(entry.first)) visit(entry.first);
    std::sort(loops.begin(), loops.end());
    return loops;
}

std::string LoopText(const std::vector<std::string>& loop) {
    std::string text;
    for (const std::string& module : loop)
        text += (text.empty() ? "" : " ") + module;
    return text;
}

// Loops of the core that are still to be taken apart, each as LoopText gives it. The
// test fails when one of them is gone (take it off the list) as when a new one appears.
const std::vector<std::string> KNOWN_LOOPS = {};

TEST(IncludeLoops, NoTwoFilesOfTheTreeUseEachOther) {
    const std::vector<std::string>& known = KNOWN_LOOPS;
    std::string added, gone;
    std::vector<std::string> found;
    for (const std::vector<std::string>& loop : Loops(ReadUseGraph(MAPEDIT_SOURCE_DIR))) {
        found.push_back(LoopText(loop));
        if (std::find(known.begin(), known.end(), found.back()) == known.end()) added += "\n  " + found.back();
    }
    for (const std::string& loop : known)
        if (std::find(found.begin(), found.end(), loop) == found.end()) gone += "\n  " + loop;
    EXPECT_TRUE(added.empty()) << "modules that use each other (X.h + X.cpp; a use is an include):" << added;
    EXPECT_TRUE(gone.empty()) << "loops no longer there; take them off KNOWN_LOOPS:" << gone;
}

TEST(IncludeLoops, FindsEveryCircleAndOnlyCircles) {
    struct Case {
        const char* what;
        UseGraph uses;
        std::vector<std::string> loops; // LoopText of each, in order
    };
    const Case cases[] = {
        {"a chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, {}},
        {"a diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, {}},
        {"two files using each other", {{"a", {"b"}}, {"b", {"a"}}}, {"a b"}},
        {"a circle of three beside a chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}}, {"a b c"}},
        {"two separate circles", {{"a", {"b"}}, {"b", {"a"}}, {"c", {"d"}}, {"d", {"c"}}}, {"a b", "c d"}},
        {"a use of a module with no file of its own", {{"a", {"x"}}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const std::vector<std::string>& loop : Loops(c.uses))
            found.push_back(LoopText(loop));
        EXPECT_EQ(found, c.loops) << c.what;
    }
}

TEST(IncludeLoops, AModuleIsAHeaderWithItsSourceFile) {
    EXPECT_EQ(ModuleOf("shell/menu_commands.cpp"), "shell/menu_commands");
    EXPECT_EQ(ModuleOf("shell/menu_commands.h"), "shell/menu_commands");
    EXPECT_TRUE(IsProgramFolder("shell"));
    EXPECT_FALSE(IsProgramFolder("tests"));
    EXPECT_FALSE(IsProgramFolder("build-asan"));
    EXPECT_FALSE(IsProgramFolder(".git"));
}

} // namespace
