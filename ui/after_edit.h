// after_edit.h — the one refresh that ends every edit and every change of the
// selection, whichever window or menu command made it.
#pragma once

// What an edit changed; each kind names the windows that show it.
enum EditKind {
    EDITED_SELECTION, // the selection (the map's tables may be the same): both views
    EDITED_MAP,       // the map's tables (tiles, walls, entities, lighting): both views
    EDITED_HEIGHTS,   // floor heights or the active edge: both views and the toolbox
    EDITED_TEXTURES,  // the textures of polygons: both views and the texture browser
    EDITED_ALL,       // anything (undo, redo): the frame, both views and the browser
};

// Queues and then paints at once the windows that show `kind`, then refreshes the
// title's counts, the menus' states, the map's state field and the level check. Runs
// whether or not the edit recorded a step: the title shows the selection too.
void AfterEdit(EditKind kind);
