// editing_state.h — the editing state the windows share. None of it is saved with the
// map; each value is written where its comment says and read by the others.
#pragma once

#include "base/settings_keys.h"

// ActiveEdge mod 4 and (ActiveEdge + 1) mod 4 are the corners of the selected floor
// tile that Up and Dn move (toolbox: Switch Vertices; preview: the markers).
inline int ActiveEdge = 0;

// 1 after the toolbox's "Add Entity" until the next left release in the top view
// places the entity.
inline int PlaceEntityPending = 0;

// Slot index of the current texture (outlined in the browser), or -1 for none.
// Written only through SetCurrentTexture (ui/current_texture.h): a click in the
// browser or the Video Memory window, the eyedropper, an imported picture, a changed
// texture folder. A map load leaves it as it is (it then names whatever the slot
// holds). Texture > Assign to selection and the texture commands use it.
inline int CurrentTexture = -1;

// The browser's scroll position 0..BROWSER_SCROLL_MAX and the matching offset of the
// thumbnails, -BROWSER_SCROLL_UNITS times the position (browser units). A map load
// puts the browser back at the top.
inline int BrowserScrollPos = 0;
inline int BrowserScrollOffset = 0;

// True while the preview shows the level as the console draws it (Preview >
// PlayStation Look). A switch setting, not part of the map: read at start-up, toggled
// from the menu; the preview reads it.
inline bool& PreviewPsxLook = SettingSwitches[SETTING_PSX_LOOK];
