// title_and_menu.cpp — the frame's title with the map's counts, refreshed together
// with the menu's states and the level check.
#include "shell/title_and_menu.h"

#include <cstdio>

#include "document/map_document.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/vram_views.h"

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
    ShowMenuState();
    hMainWnd->setWindowTitle(QString::fromLatin1(FormatTitle().c_str()));
    RefreshLevelCheck();
    RefreshVideoMemory();
}
