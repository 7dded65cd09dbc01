// parse_arguments.h — mapedit-cli's words read by the option table: the command, its
// arguments and the options given with their values, or why they are refused.
#pragma once

#include <string>
#include <vector>

#include "cli/option_table.h"

struct GivenOption {
    CliOptionId id;
    std::string value; // "" for a switch
};

struct ParsedArguments {
    enum What {
        RUN,        // run `command` with `arguments` and `options`
        HELP,       // print the usage text and exit
        VERSION,    // print the version and exit
        NO_COMMAND, // no command given: the usage text on standard error
        REFUSED,    // bad usage, `problem` says why
    } what = REFUSED;
    const CliCommand* command = nullptr;
    std::vector<std::string> arguments;
    std::vector<GivenOption> options; // in the order given
    std::string problem;
};

// Reads the words after the program's name. The help and the version are taken where
// they stand (what comes after them is not read); an option's value is the next word or
// follows "=" ("--sets=sight"); "--" ends the options. Values of a known kind are read
// and refused here; then the command is found, its arguments counted and every option
// given checked against the options the command takes.
ParsedArguments ParseArguments(const std::vector<std::string>& words);

// True when the option was given.
bool OptionGiven(const ParsedArguments& parsed, CliOptionId id);
// The value of the option given last; "" when it was not given.
std::string OptionValue(const ParsedArguments& parsed, CliOptionId id);

// How a place "X,Y" reads.
enum PlaceReading {
    PLACE_READ,     // *x, *y set
    PLACE_NOT_READ, // not two whole numbers separated by a comma
    PLACE_OUTSIDE,  // two numbers, but no unit of video memory lies there
};
// Reads "X,Y" (blanks allowed around each number). Numbers are read wide, so that one
// past the int range is outside video memory rather than wrapped into it.
PlaceReading ReadVramPlace(const std::string& text, int* x, int* y);
