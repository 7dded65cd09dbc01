// option_table.cpp — the commands, options and exit statuses of mapedit-cli.
#include "cli/option_table.h"

const std::vector<CliOption> CLI_OPTIONS = {
    {OPT_TEXTURES, "--textures", "", VALUE_DIRECTORY, "DIR", "", "a directory", "", false,
     "read the textures from DIR instead of the editor's configured texture directory (its TexturePath "
     "setting as the editor uses it, else tims/ in the current folder)"},
    {OPT_JSON, "--json", "", VALUE_NONE, "", "", "", "", false, "write the output as one JSON document"},
    {OPT_SETS, "--sets", "", VALUE_WORD, "nearby|sight", "nearby sight", "nearby or sight",
     "takes nearby or sight", false,
     "the visible sets, every polygon near a floor (nearby) or of those only the ones in sight from above "
     "the floor (sight); default: the VisibleSets setting, else nearby"},
    {OPT_THOROUGH, "--thorough", "", VALUE_NONE, "", "", "", "", false,
     "with --sets sight, sample ten times as densely"},
    {OPT_DISPLAY_AREAS, "--display-areas", "", VALUE_TEXT, "AREAS", "none", "rectangles X,Y,W,H;... or none",
     "", false,
     "the frame buffers no texture may lie in, as X,Y,W,H rectangles separated by ';' or \"none\" "
     "(default: the DisplayAreas setting, else 0,0,320,240;0,240,320,240)"},
    {OPT_DEPTH, "--depth", "", VALUE_WORD, "4|8|16", "4 8 16", "4, 8 or 16", "is 4, 8 or 16", false,
     "the texture's depth (default: 4 when 16 colours lose little, else 8)"},
    {OPT_AT, "--at", "", VALUE_PLACE, "X,Y", "", "a place X,Y in video-memory units",
     "needs a place X,Y in video-memory units", false,
     "the image's place in video memory (units), checked by the rules a free place follows"},
    {OPT_CLUT, "--clut", "", VALUE_PLACE, "X,Y", "", "a place X,Y in video-memory units",
     "needs a place X,Y in video-memory units", false, "the colour table's place (X a multiple of 16)"},
    {OPT_FIT, "--fit", "", VALUE_NONE, "", "", "", "", false,
     "scale the image down to power-of-two sides within 256 x 256 instead of refusing it"},
    {OPT_NO_DITHER, "--no-dither", "", VALUE_NONE, "", "", "", "", false,
     "reduce the colours without dithering"},
    {OPT_SEMI_TRANSPARENT, "--semi-transparent", "", VALUE_NONE, "", "", "", "", false,
     "mark every opaque colour semi-transparent"},
    {OPT_PNG, "--png", "", VALUE_FILE, "OUT.png", "png", "a file name", "", false,
     "also write the picture of video memory"},
    {OPT_HELP, "--help", "-h", VALUE_NONE, "", "", "", "", true, "print the usage and exit"},
    {OPT_VERSION, "--version", "-V -v", VALUE_NONE, "", "", "", "", true, "print the version and exit"},
    {OPT_END, "--", "", VALUE_NONE, "", "", "", "", true,
     "end the options: every word after it is an argument, even one that starts with -"},
};

const std::vector<CliCommand> CLI_COMMANDS = {
    {CLI_EXPORT,
     "export",
     {{"MAP", ARG_MAP}, {"OUT", ARG_FILE}},
     {OPT_TEXTURES, OPT_SETS, OPT_THOROUGH},
     "load MAP, light it and write the PlayStation map OUT and the textures-in-use list beside it (OUT "
     "with the extension .tui); the export statistics go to standard output"},
    {CLI_REGEN,
     "regen",
     {{"MAP", ARG_MAP}, {"OUT", ARG_MAP}},
     {OPT_TEXTURES},
     "load MAP, regenerate its walls and save the map as OUT; texture names of missing textures are kept"},
    {CLI_INFO,
     "info",
     {{"MAP", ARG_MAP}},
     {OPT_TEXTURES},
     "print the map's counts, format version and texture names"},
    {CLI_CHECK,
     "check",
     {{"MAP", ARG_MAP}},
     {OPT_TEXTURES, OPT_JSON, OPT_DISPLAY_AREAS, OPT_SETS, OPT_THOROUGH},
     "examine MAP for what the export refuses, what the console would show wrong and what looks "
     "unintended: a line per finding, then the budget (--json: one JSON document)"},
    {CLI_TIM2PNG,
     "tim2png",
     {{"TIM", ARG_TIM}, {"PNG", ARG_PNG}},
     {OPT_TEXTURES},
     "convert one TIM image to an RGB PNG image"},
    {CLI_IMPORT_IMAGE,
     "import-image",
     {{"IN", ARG_PNG}, {"OUT.tim", ARG_TIM}},
     {OPT_TEXTURES, OPT_DISPLAY_AREAS, OPT_DEPTH, OPT_AT, OPT_CLUT, OPT_FIT, OPT_NO_DITHER,
      OPT_SEMI_TRANSPARENT},
     "convert the PNG image IN to a new TIM image OUT.tim placed in free video memory (outside the display "
     "areas and, with --textures, the folder's TIM images); OUT.tim is never written over"},
    {CLI_VRAM,
     "vram",
     {{"MAP", ARG_MAP}},
     {OPT_TEXTURES, OPT_JSON, OPT_DISPLAY_AREAS, OPT_PNG},
     "list where every texture of MAP's library lies in video memory and which overlap (--json: one JSON "
     "document)"},
    {CLI_ARRANGE,
     "arrange",
     {{"MAP", ARG_MAP}, {"OUTDIR", ARG_DIRECTORY}},
     {OPT_TEXTURES, OPT_DISPLAY_AREAS},
     "pack the textures MAP uses into video memory and write every TIM image of the texture folder into "
     "the new folder OUTDIR; the texture folder is not changed"},
};

const std::vector<CliExitStatus> CLI_EXIT_STATUSES = {
    {0, "done"},
    {1, "the export was refused (untextured polygons, missing textures, a 24-bit texture, or more than the "
        "PlayStation map holds; nothing is then written)"},
    {1, "an output file or standard output could not be written, or memory ran out"},
    {1, "regen left out walls that did not fit (OUT is still written with the walls that fit)"},
    {1, "check found an error"},
    {1, "import-image would write over OUT.tim, found no free place, or was asked for a place that is taken "
        "or crosses its texture page"},
    {1, "vram found two rectangles that overlap"},
    {1, "arrange could not fit the textures, or OUTDIR exists"},
    {2, "bad arguments: an unknown command or option, an option the command does not take, a value it "
        "cannot read (such as a place outside video memory)"},
    {2, "an unreadable, invalid, too large or not regular input file"},
    {2, "an export whose output is the input map itself"},
};

const CliOption& OptionRow(CliOptionId id) {
    for (const CliOption& o : CLI_OPTIONS)
        if (o.id == id) return o;
    return CLI_OPTIONS.front(); // every id has its row (tests/cli/option_table_test.cpp)
}

const CliOption* FindOption(const std::string& word) {
    for (const CliOption& o : CLI_OPTIONS) {
        if (word == o.name) return &o;
        const std::string shorts = std::string(" ") + o.shortNames + " ";
        if (word.size() == 2 && shorts.find(" " + word + " ") != std::string::npos) return &o;
    }
    return nullptr;
}

const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand& c : CLI_COMMANDS)
        if (name == c.name) return &c;
    return nullptr;
}

bool CommandTakes(const CliCommand& command, CliOptionId option) {
    if (OptionRow(option).anywhere) return true;
    for (CliOptionId id : command.options)
        if (id == option) return true;
    return false;
}

std::vector<std::string> CommandsTaking(CliOptionId option) {
    std::vector<std::string> names;
    for (const CliCommand& c : CLI_COMMANDS)
        if (CommandTakes(c, option)) names.push_back(c.name);
    return names;
}
