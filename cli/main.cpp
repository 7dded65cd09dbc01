// main.cpp — mapedit-cli, the command-line front end over the editor's core for
// build pipelines: export, regen, info, check and tim2png.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/settings_keys.h"
#include "cli/cli_commands.h"
#include "cli/cli_host.h"
#include "cli/texture_setting.h"
#include "export/level_check.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"

namespace {

const char* const USAGE =
    "Usage: mapedit-cli COMMAND [ARGUMENTS] [--textures DIR] [--json]\n"
    "\n"
    "Commands:\n"
    "  export MAP OUT    load MAP, light it and write the PlayStation map OUT and the\n"
    "                    textures-in-use list beside it (OUT with the extension .tui);\n"
    "                    the export statistics go to standard output\n"
    "  regen MAP OUT     load MAP, regenerate its walls and save the map as OUT;\n"
    "                    texture names of missing textures are kept\n"
    "  info MAP          print the map's counts, format version and texture names\n"
    "  check MAP         examine MAP for what the export refuses, what the console\n"
    "                    would show wrong and what looks unintended: a line per\n"
    "                    finding, then the budget (--json: one JSON document)\n"
    "  tim2png TIM PNG   convert one TIM image to an RGB PNG image\n"
    "\n"
    "Options:\n"
    "  --textures DIR    read the textures from DIR instead of the editor's configured\n"
    "                    texture directory\n"
    "  --json            check only: write the findings as one JSON document\n"
    "  --sets nearby|sight\n"
    "                    export and check: the visible sets, every polygon near a floor\n"
    "                    (nearby) or of those only the ones in sight from above the floor\n"
    "                    (sight); default: the VisibleSets setting, else nearby\n"
    "  --thorough        with --sets sight: sample ten times as densely\n"
    "  --display-areas AREAS\n"
    "                    check only: the frame buffers no texture may lie in, as\n"
    "                    X,Y,W,H rectangles separated by ';' or \"none\" (default: the\n"
    "                    DisplayAreas setting, else 0,0,320,240;0,240,320,240)\n"
    "  -h, --help        show this help\n"
    "  -V, --version     show the version\n"
    "\n"
    "Exit status: 0 done; 1 the export was refused (untextured polygons, missing\n"
    "textures, or more than the PlayStation map holds), an output file could not be\n"
    "written, regen left out walls that did not fit (OUT is still written with the\n"
    "walls that fit), or check found an error; 2 bad arguments, or an unreadable,\n"
    "invalid or not regular input file.\n";

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "mapedit-cli: %s\nTry 'mapedit-cli --help'.\n", message.c_str());
    return EXIT_BAD_INPUT;
}

struct Command {
    const char* name;
    size_t arguments;
    int (*run)(const std::vector<std::string>& args, bool json);
    bool takesJson; // accepts --json
    bool takesSets; // accepts --sets and --thorough
};

const Command COMMANDS[] = {
    {"export", 2, [](const std::vector<std::string>& a, bool) { return RunExport(a[0], a[1]); }, false, true},
    {"regen", 2, [](const std::vector<std::string>& a, bool) { return RunRegen(a[0], a[1]); }, false, false},
    {"info", 1, [](const std::vector<std::string>& a, bool) { return RunInfo(a[0]); }, false, false},
    {"check", 1, [](const std::vector<std::string>& a, bool json) { return RunCheck(a[0], json); }, true,
     true},
    {"tim2png", 2, [](const std::vector<std::string>& a, bool) { return RunTim2Png(a[0], a[1]); }, false,
     false},
};

// The --sets option's words.
bool SetsFromWord(const std::string& word, PvsBuilder* builder) {
    if (word == "nearby")
        *builder = PVS_BUILDER_NEARBY;
    else if (word == "sight")
        *builder = PVS_BUILDER_SIGHT;
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CliHost host;
    SetHost(&host);

    std::vector<std::string> positional;
    std::string textures;
    bool texturesGiven = false;
    bool json = false;
    std::string displayAreas;
    bool displayAreasGiven = false;
    std::string sets;
    bool setsGiven = false, thorough = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(USAGE, stdout);
            return EXIT_DONE;
        } else if (arg == "-V" || arg == "--version") {
            std::printf("mapedit-cli %s\n", MAPEDIT_VERSION);
            return EXIT_DONE;
        } else if (arg == "--textures") {
            if (i + 1 >= argc) return BadArguments("--textures needs a directory");
            textures = argv[++i];
            texturesGiven = true;
        } else if (arg.rfind("--textures=", 0) == 0) {
            textures = arg.substr(std::strlen("--textures="));
            texturesGiven = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--display-areas") {
            if (i + 1 >= argc) return BadArguments("--display-areas needs rectangles X,Y,W,H;... or none");
            displayAreas = argv[++i];
            displayAreasGiven = true;
        } else if (arg == "--sets") {
            if (i + 1 >= argc) return BadArguments("--sets needs nearby or sight");
            sets = argv[++i];
            setsGiven = true;
        } else if (arg.rfind("--sets=", 0) == 0) {
            sets = arg.substr(std::strlen("--sets="));
            setsGiven = true;
        } else if (arg == "--thorough") {
            thorough = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return BadArguments("unknown option '" + arg + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) {
        std::fputs(USAGE, stderr);
        return EXIT_BAD_INPUT;
    }

    const Command* command = nullptr;
    for (const Command& c : COMMANDS)
        if (positional[0] == c.name) command = &c;
    if (!command) return BadArguments("unknown command '" + positional[0] + "'");
    std::vector<std::string> args(positional.begin() + 1, positional.end());
    if (args.size() != command->arguments)
        return BadArguments(std::string(command->name) + " takes " + std::to_string(command->arguments) +
                            " argument" + (command->arguments == 1 ? "" : "s") + ", not " +
                            std::to_string(args.size()));
    if (json && !command->takesJson) return BadArguments(std::string("--json does not go with ") + command->name);
    if (displayAreasGiven && !command->takesJson)
        return BadArguments(std::string("--display-areas does not go with ") + command->name);
    if ((setsGiven || thorough) && !command->takesSets)
        return BadArguments(std::string(setsGiven ? "--sets" : "--thorough") + " does not go with " +
                            command->name);
    // The visible sets: the option, else the editor's VisibleSets setting (with its camera
    // heights and thoroughness), else the nearby sets.
    if (command->takesSets) {
        std::string problem;
        if (!ReadVisibleSetsSettings(SettingsFiles(), &problem))
            return BadArguments("the settings: " + problem);
    }
    if (setsGiven && !SetsFromWord(sets, &VisibleSetsBuilder))
        return BadArguments("--sets takes nearby or sight, not '" + sets + "'");
    if (thorough && VisibleSetsBuilder != PVS_BUILDER_SIGHT)
        return BadArguments("--thorough goes only with the sets in sight (--sets sight)");
    VisibleSetsSight.thorough = VisibleSetsSight.thorough || thorough;
    if (command->takesJson) {
        // The frame buffers the check keeps textures out of: the option, else the
        // editor's DisplayAreas setting, else the default two buffers.
        std::string source;
        if (displayAreasGiven)
            source = "--display-areas";
        else if (ReadSetting(SETTING_DISPLAY_AREAS, displayAreas))
            source = "the DisplayAreas setting";
        std::string problem;
        if (!source.empty() && !ParseDisplayAreas(displayAreas, &DisplayAreas, &problem))
            return BadArguments(source + ": " + problem);
    }

    if (texturesGiven) {
        if (textures.empty()) return BadArguments("--textures needs a directory");
        if (!SetTextureDirectory(textures.c_str()))
            return BadArguments("the texture directory \"" + textures + "\" is longer than " +
                                std::to_string(TEXTURE_DIRECTORY_SIZE - 2) + " characters");
    } else {
        // The configured directory is used as the editor uses it, without a separator
        // added, so that both write the same ".tui" lines.
        std::string dir = ConfiguredTextureDirectory();
        std::memcpy(TextureDirectory, dir.c_str(), dir.size() + 1);
    }
    return command->run(args, json);
}
