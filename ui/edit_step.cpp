// edit_step.cpp — a command as one step of the undo history.
#include "ui/edit_step.h"

#include "document/map_document.h"
#include "document/walls.h"
#include "ui/view_host.h"

EditStep::EditStep(const char* name) {
    undoHistory.Begin(name);
}

EditStep::~EditStep() {
    if (doc.edgeFlagsDirty) RefreshEdgeFlags();
    if (undoHistory.End()) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}
