// quick_fix.h — a quick fix of the Level Check window run on the document: the choice
// it needs asked for, the fix made one step, and what the window's note says of it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "export/level_check.h"

class QWidget;

// Fixes findings[row], or with `all` every finding of its kind in `findings`, as one
// step (FixLevelCheckFindings); `other` asks for the kind's alternative (a light
// deleted rather than reaching further). An untextured polygon takes the browser's
// current texture (none chosen: refused); a missing texture is replaced by one the
// user chooses from the library (a chooser over `owner`; cancelled: nothing). Refused,
// nothing changed, when `stamp` is not the map's as it is now (*stale is then true).
// Returns what to tell; *changed is true when a step was recorded.
QString RunQuickFix(const std::vector<LevelCheckFinding>& findings, int row, bool all, bool other,
                    uint64_t stamp, QWidget* owner, bool* changed, bool* stale);
