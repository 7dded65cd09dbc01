// check_command.h — mapedit-cli check.
#pragma once

#include <string>
#include <vector>

// Loads MAP as File > Open does and prints the level check's findings, one line each
// (or, with `json`, one JSON document); 1 when one of them is an error.
int RunCheck(const std::string& mapPath, bool json);

// What `check --fix` mends: the kinds (their names, as "duplicate-tile"), the map written
// with the fixes, and the choices the fixes need.
struct CheckFixes {
    std::vector<std::string> kinds;
    std::string outPath;
    std::string texture;      // --texture: the library texture untextured and missing polygons get
    bool deleteLights = false; // --delete-lights: lights reaching nothing are deleted, not widened
};
// As RunCheck, first fixing every finding of the kinds as the Level Check window's "Fix
// all of this kind" does and writing the map to fixes.outPath; the findings printed are
// those left after the fixes, and the JSON report lists what was fixed. Status 2 for a
// kind that has no fix or a needed texture that is not in the library.
int RunCheckAndFix(const std::string& mapPath, bool json, const CheckFixes& fixes);
