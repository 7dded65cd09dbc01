// layering_test.cpp — the folders depend on each other in one direction only:
// shell → the windows (topview, preview, browser, toolbox, levelcheck, vram) → ui → the core,
// and inside the core psxlook → export → document → textures → base. Reads the
// #include lines of every source file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

enum Layer { CORE, SEAM, VIEW, SHELL, CLI, UNKNOWN };

struct FolderLayer {
    const char* folder;
    Layer layer;
};
const FolderLayer kFolders[] = {
    {"base", CORE},     {"textures", CORE}, {"document", CORE}, {"export", CORE},  {"psxlook", CORE}, {"ui", SEAM},
    {"topview", VIEW},  {"preview", VIEW}, {"browser", VIEW}, {"toolbox", VIEW},  {"levelcheck", VIEW},
    {"vram", VIEW},
    {"shell", SHELL},   {"cli", CLI},
};

// The core's floors, lowest first: a core folder includes its own floor and those below.
const char* const kCoreFloors[] = {"base", "textures", "document", "export", "psxlook"};

int FloorOf(const std::string& folder) {
    for (int i = 0; i < int(sizeof kCoreFloors / sizeof kCoreFloors[0]); ++i)
        if (folder == kCoreFloors[i]) return i;
    return -1;
}

Layer LayerOf(const std::string& folder) {
    for (const FolderLayer& f : kFolders)
        if (folder == f.folder) return f.layer;
    return UNKNOWN;
}

// Why `target` (the text between the include's brackets or quotes, angle: written
// with <>) may not be included from a file of `folder`; "" when it may.
std::string IncludeFault(const std::string& folder, const std::string& target, bool angle) {
    Layer from = LayerOf(folder);
    if (angle) {
        bool qt = target.size() > 1 && target[0] == 'Q' && std::isupper(static_cast<unsigned char>(target[1]));
        qt = qt || target.rfind("Qt", 0) == 0 || target.rfind("qt", 0) == 0;
        bool gl = target.rfind("GL/", 0) == 0 || target.rfind("QOpenGL", 0) == 0;
        if ((from == CORE || from == CLI) && (qt || gl)) return "Qt or OpenGL in code without a window";
        return "";
    }
    size_t slash = target.find('/');
    if (slash == std::string::npos) return ""; // a file beside the includer
    std::string to = target.substr(0, slash);
    Layer layer = LayerOf(to);
    if (layer == UNKNOWN) return "";
    switch (from) {
    case CORE:
        if (layer != CORE) return "the core includes " + to + "/";
        return FloorOf(to) <= FloorOf(folder) ? "" : folder + "/ includes " + to + "/ on a floor above it";
    case CLI:
        return layer == CORE || layer == CLI ? "" : "the command-line tool includes " + to + "/";
    case SEAM:
        return layer == CORE || layer == SEAM ? "" : "ui/ includes " + to + "/";
    case VIEW:
        if (layer == SHELL) return "a window includes shell/";
        if (layer == VIEW && to != folder) return "a window includes another window's " + to + "/";
        return "";
    default:
        return "";
    }
}

// Every faulty include of the tree under root, as "file:line: include — why".
std::vector<std::string> LayeringFaults(const std::filesystem::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> faults;
    for (const FolderLayer& f : kFolders) {
        std::filesystem::path dir = root / f.folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                std::string why = IncludeFault(f.folder, m[2].str(), m[1].str() == "<");
                if (!why.empty())
                    faults.push_back(std::filesystem::relative(entry.path(), root).string() + ":" +
                                     std::to_string(number) + ": " + m[2].str() + " — " + why);
            }
        }
    }
    std::sort(faults.begin(), faults.end());
    return faults;
}

TEST(Layering, TheTreeIncludesOnlyDownwards) {
    std::vector<std::string> faults = LayeringFaults(MAPEDIT_SOURCE_DIR);
    std::string list;
    for (const std::string& fault : faults)
        list += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << "includes against the layering:" << list;
}

TEST(Layering, RulesForEachKindOfInclude) {
    struct Case {
        const char* folder;
        const char* target;
        bool angle;
        bool allowed;
    };
    const Case cases[] = {
        // the core: itself and the standard library only
        {"document", "document/walls.h", false, true},
        {"textures", "base/atomic_file.h", false, true},
        {"document", "cstdio", true, true},
        {"document", "QString", true, false},
        {"export", "QtCore/QFile", true, false},
        {"textures", "GL/gl.h", true, false},
        {"document", "ui/view_host.h", false, false},
        {"textures", "shell/frame_views.h", false, false},
        {"export", "preview/pick_code.h", false, false},
        // the command-line tool: the core and itself
        {"cli", "cli/cli_host.h", false, true},
        {"cli", "textures/texture_library.h", false, true},
        {"cli", "QSettings", true, false},
        {"cli", "ui/editing_state.h", false, false},
        // the seam: the core, Qt and GL
        {"ui", "base/host.h", false, true},
        {"ui", "GL/gl.h", true, true},
        {"ui", "QWidget", true, true},
        {"ui", "topview/top_view_edit.h", false, false},
        {"ui", "shell/main_frame.h", false, false},
        // a window: the core, the seam and its own folder
        {"topview", "topview/top_view_edit.h", false, true},
        {"preview", "ui/view_host.h", false, true},
        {"browser", "textures/texture_browser_logic.h", false, true},
        {"toolbox", "QDialog", true, true},
        {"preview", "topview/top_view_widget.h", false, false},
        {"browser", "preview/preview_widget.h", false, false},
        {"toolbox", "shell/main_frame.h", false, false},
        {"topview", "shell/frame_views.h", false, false},
        {"topview", "levelcheck/level_check_window.h", false, false},
        {"levelcheck", "ui/visible_set_overlay.h", false, true},
        // the frame: everything
        {"shell", "toolbox/toolbox_dialog.h", false, true},
        {"shell", "browser/texture_browser_widget.h", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludeFault(c.folder, c.target, c.angle).empty(), c.allowed)
            << c.folder << "/ including " << (c.angle ? "<" : "\"") << c.target << (c.angle ? ">" : "\"");
}

} // namespace
