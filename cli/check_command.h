// check_command.h — mapedit-cli check.
#pragma once

#include <string>

// Loads MAP as File > Open does and prints the level check's findings, one line each
// (or, with `json`, one JSON document); 1 when one of them is an error.
int RunCheck(const std::string& mapPath, bool json);
