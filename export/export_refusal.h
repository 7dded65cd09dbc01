// export_refusal.h — what stops the PlayStation export, said in a few words for the
// status line, from the level check's errors.
#pragma once

#include <string>
#include <vector>

#include "export/level_check.h"

// True for the kinds of finding for which the export refuses the map (untextured
// polygons, textures missing from the library, too many vertices, visible sets that
// cannot be stored); the level check's other errors do not stop it.
bool RefusesExport(LevelCheckKind kind);

// The findings of `findings` that refuse the export, in their order, each as its count
// and kind, joined by "; ":
// untextured polygons by what they are ("10 wall quads have no texture", "1 floor
// triangle and 2 wall quads have no texture"), the other errors by their message up to
// its list of polygons. "" when none of `findings` refuses the export.
std::string ExportRefusalText(const std::vector<LevelCheckFinding>& findings);

// The index of the first finding that refuses the export, or -1.
int FirstErrorFinding(const std::vector<LevelCheckFinding>& findings);
