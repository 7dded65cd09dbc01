// after_edit.cpp — the one refresh that ends every edit.
#include "ui/after_edit.h"

#include "ui/view_host.h"

namespace {

// Each kind maps to a set of view bits, and every kind includes VIEWS_MAP; EDITED_ALL gives every
// view.
unsigned ViewsOf(EditKind kind) {
    switch (kind) {
    case EDITED_SELECTION:
    case EDITED_MAP:
        return VIEWS_MAP;
    case EDITED_HEIGHTS:
        return VIEWS_MAP | VIEW_TOOLBOX | VIEW_CONTOUR;
    case EDITED_TEXTURES:
        return VIEWS_MAP | VIEW_BROWSER;
    case EDITED_ALL:
        return VIEWS_ALL;
    }
    // A value outside the enum misses every case, so it falls back to repainting every view.
    return VIEWS_ALL;
}

} // namespace

void AfterEdit(EditKind kind) {
    // VIEW_TITLE is added for every kind because the title also reflects the selection.
    UpdateViews(ViewsOf(kind) | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
}
