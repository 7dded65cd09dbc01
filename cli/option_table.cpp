// option_table.cpp — the commands, options and exit statuses of mapedit-cli.
#include "cli/option_table.h"

// One row per option: its long name, its short names separated by spaces, the kind of value it
// takes, and the texts the usage and error messages use. The boolean column is true only for
// --help, --version and --, and CommandTakes then accepts them for every command.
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
     "with --sets sight, sample more densely, at about five times the work"},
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
    {OPT_FIX, "--fix", "", VALUE_TEXT, "KINDS", "untextured texture-missing duplicate-tile entity-off-floors light-reaches-nothing",
     "kinds of finding, separated by commas", "", false,
     "fix every finding of these kinds (separated by commas) as the Level Check window's \"Fix all of this "
     "kind\" does, write the fixed map to OUT.map and report what is left"},
    {OPT_TEXTURE, "--texture", "", VALUE_TEXT, "NAME", "", "a texture's file name", "", false,
     "with --fix untextured or texture-missing, the library texture those polygons get"},
    {OPT_DELETE_LIGHTS, "--delete-lights", "", VALUE_NONE, "", "", "", "", false,
     "with --fix light-reaches-nothing, delete those lights instead of widening their reach"},
    {OPT_VIEW, "--view", "", VALUE_WORD, "psx|plan", "psx plan", "psx or plan", "takes psx or plan", false,
     "what to draw: the PlayStation Look from the camera (psx, 320 x 240) or the plan from above (plan)"},
    {OPT_CAMERA, "--camera", "", VALUE_TEXT, "X,Y,Z,YAW,PITCH", "", "the camera as X,Y,Z,YAW,PITCH", "", false,
     "the eye's place and heading in degrees, instead of the camera saved with the map (y grows downward)"},
    {OPT_SCALE, "--scale", "", VALUE_TEXT, "N", "", "a whole number from 1 to 8", "", false,
     "enlarge the psx view N times, each pixel a square of N x N"},
    {OPT_SIZE, "--size", "", VALUE_TEXT, "W[xH]", "", "a size W or WxH in pixels", "", false,
     "the plan's size in pixels (default 1024 wide, its height fitted to the map)"},
    {OPT_HEIGHTS, "--heights", "", VALUE_NONE, "", "", "", "", false,
     "write each tile corner's height in the plan where the tiles are large enough"},
    {OPT_STATS, "--stats", "", VALUE_NONE, "", "", "", "", false,
     "print what was drawn: the polygons considered, drawn and dropped and the floor under the camera, or "
     "the map's counts"},
    {OPT_STRICT, "--strict", "", VALUE_NONE, "", "", "", "", false,
     "fail (status 1) when a texture the map names is missing, instead of drawing it untextured"},
    {OPT_SEED, "--seed", "", VALUE_TEXT, "N", "", "a whole number", "", false,
     "seed the colours new tiles and walls get, so that a run can be repeated byte for byte"},
    {OPT_HELP, "--help", "-h", VALUE_NONE, "", "", "", "", true, "print the usage and exit"},
    {OPT_VERSION, "--version", "-V -v", VALUE_NONE, "", "", "", "", true, "print the version and exit"},
    {OPT_END, "--", "", VALUE_NONE, "", "", "", "", true,
     "end the options: every word after it is an argument, even one that starts with -"},
};

// One row per command: its name, its arguments (placeholder and kind), the options it takes and
// its usage text. RunCommand indexes the parsed arguments by position, so the order of arguments
// here is the order of a[0], a[1] and a[2] there. An option that is not listed, and not one of the
// boolean-marked ones, is not taken by CommandTakes.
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
     {{"MAP", ARG_MAP}, {"OUT.map", ARG_MAP, "--fix"}},
     {OPT_TEXTURES, OPT_JSON, OPT_DISPLAY_AREAS, OPT_SETS, OPT_THOROUGH, OPT_FIX, OPT_TEXTURE, OPT_DELETE_LIGHTS},
     "examine MAP for what the export refuses, what the console would show wrong and what looks "
     "unintended: a line per finding, then the budget (--json: one JSON document); with --fix, mend "
     "findings first and write the map as OUT.map"},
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
    {CLI_RENDER,
     "render",
     {{"MAP", ARG_MAP}, {"OUT.png", ARG_PNG}},
     {OPT_TEXTURES, OPT_VIEW, OPT_CAMERA, OPT_SCALE, OPT_SIZE, OPT_HEIGHTS, OPT_STATS, OPT_JSON, OPT_STRICT},
     "draw MAP without a display into the PNG image OUT.png: the PlayStation Look frame the editor shows "
     "(--view psx, the default) or the plan seen from above (--view plan); missing textures are drawn "
     "untextured and named on standard error"},
    {CLI_DUMP,
     "dump",
     {{"MAP", ARG_MAP}},
     {OPT_TEXTURES},
     "write MAP as one JSON document to standard output: its values and every table with its count"},
    {CLI_APPLY,
     "apply",
     {{"MAP", ARG_MAP}, {"OPS.json", ARG_FILE}, {"OUT.map", ARG_MAP}},
     {OPT_TEXTURES, OPT_SEED},
     "run the edits listed in OPS.json on MAP, each one of the editor's own, and save the result as "
     "OUT.map; a bad edit is refused with its index and reason and nothing is written"},
    {CLI_REIMPORT,
     "reimport",
     {{"DIR", ARG_DIRECTORY}},
     {OPT_TEXTURES, OPT_DISPLAY_AREAS},
     "make every TIM image of the texture folder DIR whose picture (recorded by import-image in "
     "DIR/picture-sources.txt) changed since again from that picture, with the recorded options at the "
     "same places, clear of the other textures of DIR (or, with --textures, of that folder); \"up to date\" when "
     "none changed"},
};

// One row per reason, so a status number repeats for each cause it covers. Nothing here ties these
// numbers to the EXIT_ constants the commands return; the rows for memory, standard output and bad
// arguments match what main returns for those cases.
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
    {1, "render --strict found a missing texture, or the map does not fit the PlayStation map (psx view)"},
    {1, "apply refused an edit (nothing is then written)"},
    {1, "reimport found a picture that no longer fits its place or converts (its TIM is left as it was)"},
    {2, "bad arguments: an unknown command or option, an option the command does not take, a value it "
        "cannot read (such as a place outside video memory)"},
    {2, "an unreadable, invalid, too large or not regular input file"},
    {2, "an export whose output is the input map itself"},
};

// A linear search; an id without a row returns the first row, --textures, instead of failing.
const CliOption& OptionRow(CliOptionId id) {
    for (const CliOption& o : CLI_OPTIONS)
        if (o.id == id) return o;
    return CLI_OPTIONS.front(); // every id has its row (tests/cli/option_table_test.cpp)
}

// Long names must match exactly. Short names are tried only for two-character words.
const CliOption* FindOption(const std::string& word) {
    for (const CliOption& o : CLI_OPTIONS) {
        if (word == o.name) return &o;
        // Padding both the list and the word with spaces matches whole names only: "-v" is found
        // in " -V -v " as " -v ", while "-V" matches only the first name.
        const std::string shorts = std::string(" ") + o.shortNames + " ";
        if (word.size() == 2 && shorts.find(" " + word + " ") != std::string::npos) return &o;
    }
    return nullptr;
}

// An exact, case-sensitive match on the name; nullptr for an unknown word, which the caller must
// check.
const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand& c : CLI_COMMANDS)
        if (name == c.name) return &c;
    return nullptr;
}

bool CommandTakes(const CliCommand& command, CliOptionId option) {
    // Options marked to go anywhere are taken by every command, without a search of its list.
    if (OptionRow(option).anywhere) return true;
    for (CliOptionId id : command.options)
        if (id == option) return true;
    return false;
}

// Names come in table order; an option marked to go anywhere lists every command.
std::vector<std::string> CommandsTaking(CliOptionId option) {
    std::vector<std::string> names;
    for (const CliCommand& c : CLI_COMMANDS)
        if (CommandTakes(c, option)) names.push_back(c.name);
    return names;
}
