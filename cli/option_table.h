// option_table.h — every command of mapedit-cli with its arguments and the options it
// takes, every option with the kind of its value, and the exit statuses: the one table
// that the parser and the usage text are made from and that the manual page and the
// bash completion are checked against (tests/cli/option_table_test.cpp).
#pragma once

#include <string>
#include <vector>

enum CliCommandId {
    CLI_EXPORT,
    CLI_REGEN,
    CLI_INFO,
    CLI_CHECK,
    CLI_TIM2PNG,
    CLI_IMPORT_IMAGE,
    CLI_VRAM,
    CLI_ARRANGE,
    CLI_RENDER,
    CLI_DUMP,
    CLI_APPLY,
    CLI_REIMPORT,
};

enum CliOptionId {
    OPT_TEXTURES,
    OPT_JSON,
    OPT_SETS,
    OPT_THOROUGH,
    OPT_DISPLAY_AREAS,
    OPT_DEPTH,
    OPT_AT,
    OPT_CLUT,
    OPT_FIT,
    OPT_NO_DITHER,
    OPT_SEMI_TRANSPARENT,
    OPT_PNG,
    OPT_FIX,
    OPT_TEXTURE,
    OPT_DELETE_LIGHTS,
    OPT_VIEW,
    OPT_CAMERA,
    OPT_SCALE,
    OPT_SIZE,
    OPT_HEIGHTS,
    OPT_STATS,
    OPT_STRICT,
    OPT_SEED,
    OPT_HELP,
    OPT_VERSION,
    OPT_END, // "--": the words after it are arguments
};

// What an option's value is.
enum CliValueKind {
    VALUE_NONE,      // a switch: no value
    VALUE_DIRECTORY, // a folder
    VALUE_FILE,      // a file name; `words` is the extension the completion offers
    VALUE_WORD,      // one of `words`, refused otherwise
    VALUE_PLACE,     // X,Y inside video memory, refused otherwise
    VALUE_TEXT,      // text the command reads itself; `words` are offered by the completion
};

// What a command's argument names; the completion offers files of that kind.
enum CliArgumentKind {
    ARG_MAP,       // a map file (*.map)
    ARG_TIM,       // a TIM image (*.tim)
    ARG_PNG,       // a PNG image (*.png)
    ARG_DIRECTORY, // a folder
    ARG_FILE,      // any file
};

struct CliArgument {
    const char* name; // "MAP", as the usage text shows it
    CliArgumentKind kind;
    // The option this argument comes with ("--fix": check's OUT.map), given after the
    // others only when that option is; nullptr for an argument always given.
    const char* onlyWith = nullptr;
};

struct CliOption {
    CliOptionId id;
    const char* name;       // "--textures"
    const char* shortNames; // "-h", several separated by spaces; "" for none
    CliValueKind value;
    const char* valueName; // "DIR", as the usage text shows the value; "" for a switch
    const char* words;     // the values of a VALUE_WORD, the words a VALUE_TEXT offers, a file's extension
    const char* needs;     // what a missing value should be: "--textures needs a directory"
    const char* refusal;   // said of a VALUE_WORD or VALUE_PLACE not read: "--depth is 4, 8 or 16, not '5'"
    bool anywhere;         // taken with every command and without one (the help, the version, "--")
    const char* help;      // what it does, one paragraph (without the commands that take it)
};

struct CliCommand {
    CliCommandId id;
    const char* name;
    std::vector<CliArgument> arguments;
    std::vector<CliOptionId> options; // besides the `anywhere` ones, in the order the usage shows them
    const char* help;                 // what it does, one paragraph
};

// One meaning of an exit status.
struct CliExitStatus {
    int status;
    const char* meaning;
};

// The options in the order the usage text lists them.
extern const std::vector<CliOption> CLI_OPTIONS;
// The commands in the order the usage text lists them.
extern const std::vector<CliCommand> CLI_COMMANDS;
// The exit statuses, lowest first, each with its meanings in the order shown.
extern const std::vector<CliExitStatus> CLI_EXIT_STATUSES;

// The row of an option.
const CliOption& OptionRow(CliOptionId id);
// The option named `word` by its long or a short name; nullptr when there is none.
const CliOption* FindOption(const std::string& word);
// The command named `name`; nullptr when there is none.
const CliCommand* FindCommand(const std::string& name);
// True when `command` takes the option (an `anywhere` option is taken by every command).
bool CommandTakes(const CliCommand& command, CliOptionId option);
// The names of the commands that take a (not `anywhere`) option, in table order.
std::vector<std::string> CommandsTaking(CliOptionId option);
