// pick_colour.h — picking by colour codes: a pick pass draws each pickable thing
// filled with its own code as a colour and reads back the pixel under the pointer.
// A code is drawn as red = bits 16-23, green = bits 8-15, blue = bits 0-7; code 0 is
// the background.
#pragma once

#include <cstdint>

struct PickColour {
    uint8_t red, green, blue;
};

// The colour that draws pick code `code` (its low 24 bits).
inline PickColour PickCodeColour(int32_t code) {
    return PickColour{static_cast<uint8_t>((code >> 16) & 0xFF), static_cast<uint8_t>((code >> 8) & 0xFF),
                      static_cast<uint8_t>(code & 0xFF)};
}

// The code a colour read back names (0 for the background).
inline int32_t PickColourCode(PickColour c) {
    return c.red * 65536 + c.green * 256 + c.blue;
}

// --- the pick pass (the window's GL context must be current) ---
// Sets the state a pick pass relies on, so that the colour read back is the colour
// drawn: no texturing, blending, dithering, lighting or fog, flat shading, depth
// comparison GL_LESS; then clears colour and depth to 0.
void BeginPickPass();
// The colour at GL window position (x, y), origin at the bottom left.
PickColour ReadPickColour(int x, int y);
