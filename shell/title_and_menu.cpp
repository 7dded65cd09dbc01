// title_and_menu.cpp — the frame's title with the map's counts, the check marks of
// the "&Preview" menu, and the undo state shown in the menu and the status bar.
#include "shell/title_and_menu.h"

#include <QAction>
#include <cstdio>

#include "document/map_document.h"
#include "shell/app_globals.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "ui/editing_state.h"
#include "shell/undo_commands.h"

std::string FormatTitle() {
    char title[256];
    std::snprintf(title, sizeof title,
                  "Polys[%d] Sides[%d] Selected[%d] Textured[%d] Total[%d] Entities[%d] SideVerts[%d]",
                  doc.numFloors, doc.numWalls, doc.numSelected, -1, doc.numFloors + doc.numWalls,
                  doc.numEntities, doc.numSideVertices);
    return title;
}

void UpdateMenuAndTitle() {
    if (!hMainWnd) return;
    const int marked[] = {IDM_TEXTURED_TILES, IDM_WIREFRAME,    IDM_SOLID_FILL,   IDM_MOVE_SPEED_1,
                          IDM_MOVE_SPEED_2,   IDM_MOVE_SPEED_3, IDM_MOVE_SPEED_4, IDM_MOVE_SPEED_5};
    for (int id : marked)
        if (QAction* item = hMainWnd->CommandAction(id)) item->setChecked(false);

    int renderItem = doc.RenderMode == RENDER_TEXTURED    ? IDM_TEXTURED_TILES
                     : doc.RenderMode == RENDER_WIREFRAME ? IDM_WIREFRAME
                     : doc.RenderMode == RENDER_SOLID     ? IDM_SOLID_FILL
                                                          : 0;
    if (QAction* item = hMainWnd->CommandAction(renderItem)) item->setChecked(true);
    // Exact comparison: a loaded speed that is none of the five marks no item.
    for (int i = 0; i < 5; ++i)
        if (doc.moveSpeed == MOVE_SPEEDS[i])
            if (QAction* item = hMainWnd->CommandAction(IDM_MOVE_SPEED_1 + i)) item->setChecked(true);
    if (QAction* item = hMainWnd->CommandAction(IDM_PSX_LOOK)) item->setChecked(PreviewPsxLook);

    hMainWnd->setWindowTitle(QString::fromLatin1(FormatTitle().c_str()));
    RefreshLevelCheck();
    ShowUndoState();
}
