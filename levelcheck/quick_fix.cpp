// quick_fix.cpp — running the Level Check window's quick fixes.
#include "levelcheck/quick_fix.h"

#include <string>

#include "export/level_check_fix.h"
#include "levelcheck/texture_chooser.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"

// Both out flags are cleared first, so every early return below leaves them false unless it sets
// one itself.
QString RunQuickFix(const std::vector<LevelCheckFinding>& findings, int row, bool all, bool other,
                    uint64_t stamp, QWidget* owner, bool* changed, bool* stale) {
    *changed = false;
    *stale = false;
    // An empty list, or no current row (-1), is refused here before findings[row] is read.
    if (row < 0 || row >= static_cast<int>(findings.size())) return "Choose a finding to fix first.";
    const LevelCheckKind kind = findings[row].kind;
    std::vector<LevelCheckFinding> chosen;
    // With `all`, every finding of the chosen one's kind is gathered in list order, the chosen one
    // included: three untextured findings make three entries.
    if (all) {
        for (const LevelCheckFinding& f : findings)
            if (f.kind == kind) chosen.push_back(f);
    } else {
        chosen.push_back(findings[row]);
    }
    // A stale finding is refused before anything is asked.
    if (stamp != LevelCheckStamp()) {
        *stale = true;
        return "The map has changed since the check found this; nothing was fixed. The findings shown are "
               "checked again.";
    }
    std::string refusal;
    LevelCheckFixChoice choice;
    // The alternative applies only to a light that reaches nothing; for any other kind `other` has
    // no effect.
    choice.deleteLight = other && kind == CHECK_LIGHT_REACHES_NOTHING;
    if (kind == CHECK_UNTEXTURED) {
        // The browser's texture must name a library slot; -1, or a slot at or past TextureCount,
        // refuses before anything changes.
        if (CurrentTexture < 0 || CurrentTexture >= TextureCount)
            return "No texture is chosen: click one in the texture browser, then fix again.";
        choice.texture = CurrentTexture;
    } else if (kind == CHECK_TEXTURE_MISSING) {
        if (TextureCount <= 0)
            return "The texture library is empty: there is no texture to put in its place.";
        choice.texture =
            ChooseLibraryTexture(owner, "The texture to put on every polygon using the missing one:");
        // A negative slot means the chooser was cancelled.
        if (choice.texture < 0) return "No texture chosen; nothing has changed.";
    }
    *changed = FixLevelCheckFindings(chosen, choice, stamp, &refusal);
    if (!*changed) return QString::fromStdString(refusal);
    return QString("Done: %1 (Undo takes it back).")
        .arg(QString::fromStdString(LevelCheckFixName(kind, choice)));
}
