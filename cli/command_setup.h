// command_setup.h — what the options and the editor's settings decide before a command
// of mapedit-cli runs: the visible sets, the display areas, the texture folder and what
// import-image is asked for.
#pragma once

#include <string>

#include "cli/check_command.h"
#include "cli/parse_arguments.h"
#include "cli/render_command.h"
#include "cli/texture_commands.h"

// Sets VisibleSetsBuilder and VisibleSetsSight (a command that takes --sets), DisplayAreas
// (one that takes --display-areas) and TextureDirectory from the options given, else
// from the settings, else from the defaults. False, with `problem` saying why, when an
// option or a setting cannot be used.
bool SetUpCommand(const ParsedArguments& parsed, std::string* problem);

// What import-image is asked for by the options given (read by ParseArguments).
ImportArguments ImportArgumentsFrom(const ParsedArguments& parsed);

// What render is asked for; false, with `problem` saying why, for a camera, scale or
// size that cannot be read.
bool RenderOptionsFrom(const ParsedArguments& parsed, RenderOptions* options, std::string* problem);

// What check --fix is asked for (the kinds separated by commas, the map to write).
CheckFixes CheckFixesFrom(const ParsedArguments& parsed);

// apply's --seed, or -1 when not given; false, with `problem`, when it is not a whole
// number from 0 to 4294967295.
bool SeedFrom(const ParsedArguments& parsed, long* seed, std::string* problem);
