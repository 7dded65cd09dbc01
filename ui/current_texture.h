// current_texture.h — the one way to change CurrentTexture (ui/editing_state.h).
#pragma once

// Makes library slot `slot` the current texture (a slot outside the library: none),
// shows its details on the status line and queues the browser's repaint, which
// outlines it. With `scrollTo` the browser first scrolls so that the thumbnail stands
// at its top, as far as the scroll range reaches.
void SetCurrentTexture(int slot, bool scrollTo = false);
