// command_setup.h — what the options and the editor's settings decide before a command
// of mapedit-cli runs: the visible sets, the display areas, the texture folder and what
// import-image is asked for.
#pragma once

#include <string>

#include "cli/parse_arguments.h"
#include "cli/texture_commands.h"

// Sets VisibleSetsBuilder and VisibleSetsSight (a command that takes --sets), DisplayAreas
// (one that takes --display-areas) and TextureDirectory from the options given, else
// from the settings, else from the defaults. False, with `problem` saying why, when an
// option or a setting cannot be used.
bool SetUpCommand(const ParsedArguments& parsed, std::string* problem);

// What import-image is asked for by the options given (read by ParseArguments).
ImportArguments ImportArgumentsFrom(const ParsedArguments& parsed);
