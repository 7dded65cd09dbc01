// current_texture.h — the texture chosen in the texture browser.
#pragma once

// Slot index of the texture last clicked in the browser, or -1 for none. Set only by
// a click in the browser; a map load leaves it as it is (it then names whatever the
// slot holds).
inline int CurrentTexture = -1;
