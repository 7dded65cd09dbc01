// command_words.h — a command line of the settings turned into a program and its
// arguments without a shell: split into words, then the placeholders replaced.
#pragma once

#include <string>
#include <vector>

// Splits `command` into words at blanks (spaces and tabs). "..." and '...' quote
// blanks into a word; a backslash outside single quotes takes the next character as
// it is. Returns false with `problem` set for a quote left open or a backslash at the
// end; an empty or blank command gives no words.
bool SplitCommandWords(const std::string& command, std::vector<std::string>* words, std::string* problem);

// What the placeholders stand for.
struct RunPlaceholders {
    std::string psx;                     // %psx: the export file
    std::string tui;                     // %tui: its textures-in-use list
    std::string map;                     // %map: the saved map's file; "" when the map has no file
    double x = 0, y = 0, z = 0, yaw = 0; // %x %y %z: the camera's eye, %yaw its heading
};

// Replaces %psx, %tui, %map, %x, %y, %z and %yaw in every word (%% is one %; any other
// % stays as it is), each word staying one argument whatever the values hold. A word
// that is %map alone is left out when the map has no file. Numbers are written with
// at most two decimals ("150", "-12.5").
std::vector<std::string> ReplacePlaceholders(const std::vector<std::string>& words,
                                             const RunPlaceholders& values);
