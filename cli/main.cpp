// main.cpp — mapedit-cli, the command-line front end over the editor's core for
// build pipelines: export, regen, info, check, tim2png, import-image, vram and arrange.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/settings_keys.h"
#include "cli/check_command.h"
#include "cli/cli_commands.h"
#include "cli/cli_host.h"
#include "cli/texture_commands.h"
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
    "  import-image IN OUT.tim\n"
    "                    convert the PNG image IN to a new TIM image OUT.tim placed in\n"
    "                    free video memory (outside the display areas and, with\n"
    "                    --textures, the folder's TIM images)\n"
    "  vram MAP          list where every texture of MAP's library lies in video\n"
    "                    memory and which overlap (--json: one JSON document)\n"
    "  arrange MAP OUTDIR\n"
    "                    pack the textures MAP uses into video memory and write every\n"
    "                    TIM image of the texture folder into the new folder OUTDIR\n"
    "\n"
    "Options:\n"
    "  --textures DIR    read the textures from DIR instead of the editor's configured\n"
    "                    texture directory\n"
    "  --json            check, vram: write the output as one JSON document\n"
    "  --sets nearby|sight\n"
    "                    export and check: the visible sets, every polygon near a floor\n"
    "                    (nearby) or of those only the ones in sight from above the floor\n"
    "                    (sight); default: the VisibleSets setting, else nearby\n"
    "  --thorough        with --sets sight: sample ten times as densely\n"
    "  --display-areas AREAS\n"
    "                    check, vram, arrange, import-image: the frame buffers no\n"
    "                    texture may lie in, as X,Y,W,H rectangles separated by ';'\n"
    "                    or \"none\" (default: the DisplayAreas setting, else\n"
    "                    0,0,320,240;0,240,320,240)\n"
    "  --depth 4|8|16    import-image: the texture's depth (default: 4 when 16\n"
    "                    colours lose little, else 8)\n"
    "  --at X,Y          import-image: the image's place in video memory (units)\n"
    "  --clut X,Y        import-image: the colour table's place (X a multiple of 16)\n"
    "  --fit             import-image: scale the image down to power-of-two sides\n"
    "                    within 256 x 256 instead of refusing it\n"
    "  --no-dither       import-image: reduce the colours without dithering\n"
    "  --semi-transparent\n"
    "                    import-image: mark every opaque colour semi-transparent\n"
    "  --png OUT.png     vram: also write the picture of video memory\n"
    "  -h, --help        show this help\n"
    "  -V, --version     show the version\n"
    "\n"
    "Exit status: 0 done; 1 the export was refused (untextured polygons, missing\n"
    "textures, a 24-bit texture, or more than the PlayStation map holds), an output\n"
    "file or standard output could not be written,\n"
    "regen left out walls that did not fit (OUT is still written with the\n"
    "walls that fit), or check found an error; 2 bad arguments, or an unreadable,\n"
    "invalid, too large or not regular input file; import-image: 1 when OUT.tim exists\n"
    "or no place is free; vram: 1 when two rectangles overlap; arrange: 1 when the\n"
    "textures do not fit or OUTDIR exists.\n";

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "mapedit-cli: %s\nTry 'mapedit-cli --help'.\n", message.c_str());
    return EXIT_BAD_INPUT;
}

struct Command {
    const char* name;
    size_t arguments;
    int (*run)(const std::vector<std::string>& args, bool json);
    bool takesJson;         // accepts --json
    bool takesSets;         // accepts --sets and --thorough
    const char* takes = ""; // further options it accepts, as "--depth --at ..."
};

// The further options, read before the command runs.
ImportArguments importArguments;
std::string pngOut;
const char* const IMPORT_OPTIONS = "--depth --at --clut --fit --no-dither --semi-transparent --textures";

// Reads "X,Y" into x and y.
bool ParsePlace(const std::string& text, int* x, int* y) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%d , %d %c", x, y, &rest) == 2;
}

const Command COMMANDS[] = {
    {"export", 2, [](const std::vector<std::string>& a, bool) { return RunExport(a[0], a[1]); }, false, true},
    {"regen", 2, [](const std::vector<std::string>& a, bool) { return RunRegen(a[0], a[1]); }, false, false},
    {"info", 1, [](const std::vector<std::string>& a, bool) { return RunInfo(a[0]); }, false, false},
    {"check", 1, [](const std::vector<std::string>& a, bool json) { return RunCheck(a[0], json); }, true,
     true},
    {"tim2png", 2, [](const std::vector<std::string>& a, bool) { return RunTim2Png(a[0], a[1]); }, false,
     false},
    {"import-image", 2,
     [](const std::vector<std::string>& a, bool) { return RunImportImage(a[0], a[1], importArguments); },
     false, false, IMPORT_OPTIONS},
    {"vram", 1, [](const std::vector<std::string>& a, bool json) { return RunVram(a[0], pngOut, json); },
     true, false, "--png"},
    {"arrange", 2, [](const std::vector<std::string>& a, bool) { return RunArrange(a[0], a[1]); }, false,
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
    // A reader that goes away (a closed pipe or FIFO) is a failed write the command
    // reports and cleans up after, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    CliHost host;
    SetHost(&host);

    std::vector<std::string> positional;
    std::string textures;
    bool texturesGiven = false;
    bool json = false;
    std::string displayAreas;
    bool displayAreasGiven = false;
    std::vector<std::string> further; // options only some commands take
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
        } else if (arg == "--depth" || arg == "--at" || arg == "--clut" || arg == "--png") {
            if (i + 1 >= argc) return BadArguments(arg + " needs a value");
            const std::string value = argv[++i];
            further.push_back(arg);
            if (arg == "--depth") {
                if (value != "4" && value != "8" && value != "16")
                    return BadArguments("--depth is 4, 8 or 16");
                importArguments.depth = std::stoi(value);
            } else if (arg == "--png") {
                pngOut = value;
            } else {
                const bool at = arg == "--at";
                if (!ParsePlace(value, at ? &importArguments.atX : &importArguments.clutX,
                                at ? &importArguments.atY : &importArguments.clutY))
                    return BadArguments(arg + " needs a place X,Y in video-memory units, not '" + value +
                                        "'");
                (at ? importArguments.atGiven : importArguments.clutGiven) = true;
            }
        } else if (arg == "--fit" || arg == "--no-dither" || arg == "--semi-transparent") {
            further.push_back(arg);
            importArguments.fit |= arg == "--fit";
            importArguments.dither &= arg != "--no-dither";
            importArguments.semiTransparent |= arg == "--semi-transparent";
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
    for (const std::string& option : further)
        if (!std::strstr(command->takes, option.c_str()))
            return BadArguments(option + " does not go with " + command->name);
    const bool placesTextures = command->takesJson || std::strcmp(command->name, "arrange") == 0 ||
                                std::strcmp(command->name, "import-image") == 0;
    if (displayAreasGiven && !placesTextures)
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
    importArguments.placeAgainstLibrary = texturesGiven;
    if (placesTextures) {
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
    int status;
    try {
        status = command->run(args, json);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "mapedit-cli: not enough memory for %s; the command was stopped\n",
                     command->name);
        return EXIT_REFUSED;
    }
    // What was printed must have arrived: a full disk or a closed pipe on standard
    // output is a failed run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "mapedit-cli: could not write standard output: %s\n", std::strerror(errno));
        return status == EXIT_DONE ? EXIT_REFUSED : status;
    }
    return status;
}
