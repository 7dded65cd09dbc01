// level_check_fix.h — quick fixes of the level check's findings: each fix is one step
// named after it, refused when the map changed since the check found it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/level_check.h"

// What a fix needs chosen.
struct LevelCheckFixChoice {
    int32_t texture = -1;     // untextured, texture-missing: the library slot to put on
    bool deleteLight = false; // light-reaches-nothing: delete it instead of reaching further
};

// Whether findings of `kind` have a fix here. The video-memory kinds are mended by
// arranging video memory (the editor opens Arrange Video Memory for them).
bool LevelCheckKindFixable(LevelCheckKind kind);

// Whether the kind's fix needs a texture chosen.
bool LevelCheckFixNeedsTexture(LevelCheckKind kind);

// The step a fix of `kind` records: "Fix: Delete Duplicate Tiles" and the like.
std::string LevelCheckFixName(LevelCheckKind kind, const LevelCheckFixChoice& choice);

// A fingerprint of the map and the texture library's names as a check sees them; a
// finding is stale once it differs from the one taken with the check.
uint64_t LevelCheckStamp();

// Fixes every finding of `findings` (all of one fixable kind: one finding, or every
// finding of a kind for "Fix all of this kind") as one step, named LevelCheckFixName.
// Refused, with `refusal` saying why and nothing changed, when `stamp` is no longer
// LevelCheckStamp() (the map changed since the check), when the findings are of more
// than one kind or of a kind without a fix, or when a needed texture is not chosen.
// True when the step was recorded.
bool FixLevelCheckFindings(const std::vector<LevelCheckFinding>& findings, const LevelCheckFixChoice& choice,
                           uint64_t stamp, std::string* refusal);
