// texture_align_commands.cpp — the commands that make textures line up.
#include "shell/texture_align_commands.h"

#include "base/host.h"
#include "browser/texture_span_dialog.h"
#include "document/map_document.h"
#include "document/texture_span.h"
#include "document/wall_runs.h"
#include "textures/texture_library.h"
#include "ui/after_edit.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {

// The options the dialog showed last, offered again the next time.
SpanOptions lastSpan;

// The chosen texture, or -1 when none is (polygons then keep their own).
int32_t ChosenTexture() {
    return CurrentTexture >= 0 && CurrentTexture < TextureCount ? CurrentTexture : -1;
}

// True when the selection holds a polygon of the kind (SELECT_FLOOR, SELECT_WALL, or 0
// for either); otherwise says on the status line what to select.
bool Selected(int32_t kind, const char* what) {
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i)
        if (kind == 0 || doc.selection[i].kind == kind) return true;
    SetStatusText(what);
    return false;
}

} // namespace

void SelectWallRunCommand() {
    if (!Selected(SELECT_WALL, "Select Wall Run: select a wall first")) return;
    SelectWallRun();
    AfterEdit(EDITED_SELECTION);
}

void SpanTextureCommand() {
    if (!Selected(0, "Span Texture: select floors or walls first")) return;
    SpanOptions options = lastSpan;
    const int32_t texId = ChosenTexture();
    if (!AskSpanOptions(texId, &options)) return;
    lastSpan = options;
    if (const char* problem = SpanOptionsProblem(options)) {
        HostMessageBox(problem, "Span Texture", true, ICON_WARNING, BUTTONS_OK);
        return;
    }
    EditSpanTexture(texId, options);
    AfterEdit(EDITED_TEXTURES);
}

void FitToWallStackCommand() {
    if (!Selected(SELECT_WALL, "Fit to Wall Stack: select walls first")) return;
    EditFitToWallStack(ChosenTexture(), false);
    AfterEdit(EDITED_TEXTURES);
}

void FitAcrossWallRunCommand() {
    if (!Selected(SELECT_WALL, "Fit to Wall Stack: select walls first")) return;
    EditFitToWallStack(ChosenTexture(), true);
    AfterEdit(EDITED_TEXTURES);
}

void TexturePlacementCommand() {
    TexturePlacement placement;
    if (!ReadTexturePlacement(placement)) {
        HostMessageBox("Select textured polygons first.", "Texture Placement", true, ICON_INFORMATION,
                       BUTTONS_OK);
        return;
    }
    if (!AskTexturePlacement(&placement)) return;
    EditTexturePlacement(placement);
    AfterEdit(EDITED_TEXTURES);
}
