// usage_text.h — mapedit-cli's --help, written from the option table.
#pragma once

#include <string>
#include <vector>

#include "cli/option_table.h"

// The whole usage text: the commands with their arguments and options, the options
// with their values and the commands that take them, and the exit statuses; lines of at
// most 80 characters.
std::string UsageText();

// A command's synopsis in pieces that stay whole: "export", "MAP", "OUT",
// "[--textures DIR]", "[--sets nearby|sight]", ...
std::vector<std::string> SynopsisPieces(const CliCommand& command);
// An option as the usage text names it: "--sets nearby|sight", "-h, --help".
std::string OptionHeading(const CliOption& option);
// An option's help with the commands that take it before it, when not all of them do:
// "check, vram: write the output as one JSON document"; the further short names after
// it: "show the version and exit (also -v)".
std::string OptionHelp(const CliOption& option);
