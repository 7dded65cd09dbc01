// use_loops_test.cpp — no two source files use each other, directly or round a longer
// circle, and every call reaches its function through that function's own header.
// A module is X.h with X.cpp; a file uses a module when it includes its header or
// calls a function (or names a variable) that X.cpp defines. Includes are read from
// every source file outside tests/ and build folders; calls from the symbols of the
// program's compiled objects, which the build lists in MAPEDIT_OBJECT_LIST, read with nm.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using UseGraph = std::map<std::string, std::set<std::string>>;     // module → modules it uses
using IncludeGraph = std::map<std::string, std::set<std::string>>; // file → files it includes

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

// Which files each source file under root includes (paths relative to root): an
// include written from the root ("shell/x.h") or beside the including file ("x.h"),
// naming a file that exists.
IncludeGraph ReadIncludes(const std::filesystem::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    IncludeGraph includes;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        if (!top.is_directory() || !IsProgramFolder(top.path().filename().string())) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
            std::set<std::string>& included = includes[relative.generic_string()];
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                std::filesystem::path target = m[1].str();
                if (!std::filesystem::exists(root / target)) target = relative.parent_path() / target;
                if (!std::filesystem::exists(root / target)) continue; // a system or generated header
                included.insert(target.lexically_normal().generic_string());
            }
        }
    }
    return includes;
}

// The modules each module uses through its files' includes.
UseGraph IncludeUses(const IncludeGraph& includes) {
    UseGraph uses;
    for (const auto& [file, included] : includes) {
        const std::string from = ModuleOf(file);
        uses[from];
        for (const std::string& target : included)
            if (ModuleOf(target) != from) uses[from].insert(ModuleOf(target));
    }
    return uses;
}

// Every file `file` reaches through its includes, itself included.
std::set<std::string> IncludeClosure(const IncludeGraph& includes, const std::string& file) {
    std::set<std::string> reached{file};
    std::vector<std::string> todo{file};
    while (!todo.empty()) {
        const std::string next = todo.back();
        todo.pop_back();
        auto found = includes.find(next);
        if (found == includes.end()) continue;
        for (const std::string& target : found->second)
            if (reached.insert(target).second) todo.push_back(target);
    }
    return reached;
}

// --- calls, from the compiled objects ---

// A compiled object of the program and the source file it was compiled from.
struct ObjectFile {
    std::string source; // relative to the root, e.g. "cli/main.cpp"
    std::string path;   // the object file
};

// The build's list: one line per object, "FOLDER<tab>OBJECT", FOLDER being the folder
// (relative to the root, maybe empty) the target's sources are named from. An object
// ".../NAME.dir/PATH.o" was compiled from FOLDER/PATH; objects of generated sources
// (moc, resources) name no file of the tree and are left out.
std::vector<ObjectFile> ReadObjectList(const std::string& listFile, const std::filesystem::path& root) {
    std::vector<ObjectFile> objects;
    std::ifstream in(listFile);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string folder = line.substr(0, tab), path = line.substr(tab + 1);
        const size_t dir = path.find(".dir/");
        if (dir == std::string::npos || path.size() < 2 || path.compare(path.size() - 2, 2, ".o") != 0) continue;
        std::filesystem::path source = std::filesystem::path(folder) / path.substr(dir + 5, path.size() - dir - 7);
        source = source.lexically_normal();
        if (std::filesystem::is_regular_file(root / source)) objects.push_back({source.generic_string(), path});
    }
    return objects;
}

struct ObjectSymbols {
    std::set<std::string> defined; // the object's own functions and variables
    std::set<std::string> used;    // those it needs from elsewhere
};

// nm's portable listing ("NAME TYPE [VALUE SIZE]") of one object. Weak and unique
// symbols (inline functions, templates, inline variables) belong to headers and are
// left out, as are the object's local ones.
ObjectSymbols ReadSymbols(const std::string& object) {
    ObjectSymbols symbols;
    const std::string command = "nm -P '" + object + "' 2>/dev/null";
    FILE* nm = popen(command.c_str(), "r");
    if (!nm) return symbols;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, nm))
        text.append(buffer, n);
    pclose(nm);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, type;
        if (!(fields >> name >> type) || type.size() != 1) continue;
        const char t = type[0];
        if (t == 'U')
            symbols.used.insert(name);
        else if (t == 'T' || t == 'D' || t == 'B' || t == 'R' || t == 'C' || t == 'G' || t == 'S')
            symbols.defined.insert(name);
    }
    return symbols;
}

// One use of a module's function or variable by another module's source file.
struct Call {
    std::string caller; // source file
    std::string callee; // module defining the symbol
    std::string symbol;
};

// Every call between two modules in `objects`.
std::vector<Call> ReadCalls(const std::vector<ObjectFile>& objects) {
    std::map<std::string, std::string> definedIn; // symbol → module
    std::vector<ObjectSymbols> symbols;
    for (const ObjectFile& object : objects) {
        symbols.push_back(ReadSymbols(object.path));
        for (const std::string& name : symbols.back().defined)
            definedIn.emplace(name, ModuleOf(object.source));
    }
    std::vector<Call> calls;
    for (size_t i = 0; i < objects.size(); ++i)
        for (const std::string& name : symbols[i].used) {
            auto found = definedIn.find(name);
            if (found != definedIn.end() && found->second != ModuleOf(objects[i].source))
                calls.push_back({objects[i].source, found->second, name});
        }
    return calls;
}

std::string Demangled(const std::string& symbol) {
    int status = 0;
    char* text = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    const std::string name = status == 0 && text ? text : symbol;
    std::free(text);
    return name;
}

// The calls that do not come through the callee's own header: the callee has no
// header, or the calling file does not reach it through its includes (so some other
// header declares the function).
std::vector<std::string> CallsPastTheirHeader(const std::vector<Call>& calls, const IncludeGraph& includes) {
    std::vector<std::string> past;
    for (const Call& call : calls) {
        const std::string header = call.callee + ".h";
        if (includes.count(header) && IncludeClosure(includes, call.caller).count(header)) continue;
        past.push_back(call.caller + " uses " + Demangled(call.symbol) + " of " + call.callee + ".cpp" +
                       (includes.count(header) ? " without including " + header : ", which has no header of its own"));
    }
    std::sort(past.begin(), past.end());
    past.erase(std::unique(past.begin(), past.end()), past.end());
    return past;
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

// The program's objects, and what each one calls in another module.
const std::vector<ObjectFile>& ProgramObjects() {
    static const std::vector<ObjectFile> objects = ReadObjectList(MAPEDIT_OBJECT_LIST, MAPEDIT_SOURCE_DIR);
    return objects;
}
const std::vector<Call>& ProgramCalls() {
    static const std::vector<Call> calls = ReadCalls(ProgramObjects());
    return calls;
}

TEST(UseLoops, NoTwoFilesOfTheTreeUseEachOther) {
    ASSERT_FALSE(ProgramObjects().empty()) << "no objects listed in " << MAPEDIT_OBJECT_LIST;
    ASSERT_FALSE(ProgramCalls().empty()) << "nm found no calls between the objects";
    const IncludeGraph includes = ReadIncludes(MAPEDIT_SOURCE_DIR);
    UseGraph uses = IncludeUses(includes);
    for (const Call& call : ProgramCalls())
        uses[ModuleOf(call.caller)].insert(call.callee);
    std::string found;
    for (const std::vector<std::string>& loop : Loops(uses))
        found += "\n  " + LoopText(loop);
    EXPECT_TRUE(found.empty()) << "modules that use each other (X.h + X.cpp; a use is an include or a call):"
                               << found;
}

TEST(UseLoops, EveryCallComesThroughTheOwnHeaderOfItsFunction) {
    ASSERT_FALSE(ProgramCalls().empty());
    std::string found;
    for (const std::string& call : CallsPastTheirHeader(ProgramCalls(), ReadIncludes(MAPEDIT_SOURCE_DIR)))
        found += "\n  " + call;
    EXPECT_TRUE(found.empty()) << "every .cpp has a header of its own, declaring only its own functions:" << found;
}

TEST(UseLoops, ACallPastItsHeaderIsFound) {
    const IncludeGraph includes = {
        {"a/caller.cpp", {"a/caller.h", "a/other.h"}},
        {"a/caller.h", {"b/direct.h"}},
        {"a/other.h", {}},
        {"b/direct.h", {"b/deep.h"}},
        {"b/deep.h", {}},
        {"b/alone.h", {}},
    };
    struct Case {
        const char* what;
        Call call;
        bool past;
    };
    const Case cases[] = {
        {"through a header its own header includes", {"a/caller.cpp", "b/direct", "_Z1fv"}, false},
        {"through a header included on the way", {"a/caller.cpp", "b/deep", "_Z1fv"}, false},
        {"declared by another header", {"a/caller.cpp", "b/alone", "_Z1fv"}, true},
        {"a file with no header", {"a/caller.cpp", "b/headless", "_Z1fv"}, true},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> past = CallsPastTheirHeader({c.call}, includes);
        EXPECT_EQ(past.size(), c.past ? 1u : 0u) << c.what;
        if (c.past && !past.empty()) EXPECT_NE(past[0].find("f()"), std::string::npos) << past[0];
    }
}

TEST(UseLoops, FindsEveryCircleAndOnlyCircles) {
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

TEST(UseLoops, AModuleIsAHeaderWithItsSourceFile) {
    EXPECT_EQ(ModuleOf("shell/menu_commands.cpp"), "shell/menu_commands");
    EXPECT_EQ(ModuleOf("shell/menu_commands.h"), "shell/menu_commands");
    EXPECT_TRUE(IsProgramFolder("shell"));
    EXPECT_FALSE(IsProgramFolder("tests"));
    EXPECT_FALSE(IsProgramFolder("build-asan"));
    EXPECT_FALSE(IsProgramFolder(".git"));
}

TEST(UseLoops, AnObjectIsTracedToTheFileItWasCompiledFrom) {
    const std::filesystem::path list =
        std::filesystem::temp_directory_path() / ("use_loops_objects_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(list);
        out << "cli\t/b/cli/CMakeFiles/mapedit-cli.dir/main.cpp.o\n"
            << "\t/b/CMakeFiles/mapedit_core.dir/document/walls.cpp.o\n"
            << "\t/b/CMakeFiles/mapedit_gui.dir/mapedit_gui_autogen/mocs_compilation.cpp.o\n"
            << "\t/b/CMakeFiles/mapedit_core.dir/document/walls.cpp.d\n";
    }
    const std::vector<ObjectFile> objects = ReadObjectList(list.string(), MAPEDIT_SOURCE_DIR);
    std::filesystem::remove(list);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].source, "cli/main.cpp");
    EXPECT_EQ(objects[1].source, "document/walls.cpp");
    EXPECT_EQ(objects[1].path, "/b/CMakeFiles/mapedit_core.dir/document/walls.cpp.o");
}

} // namespace
