// texture_assign.h — putting a texture on the selected polygons, one texture per
// polygon or one texture spanning the whole selection.
#pragma once

#include <cstdint>

// Gives every selected floor and wall texture texId, marks it textured and maps the
// whole texture onto it: corners 0..3 get (0,0), (1,0), (1,1), (0,1) (all four pairs,
// triangles too). Entries naming no existing polygon are skipped.
void AssignTexturePlain(int32_t texId);

// Spreads one texture over the whole selection. Floors map x to u and z to v over the
// extent of all selected floor corners; walls map x (or z when every selected wall
// corner has the same x) to u and the height y to v over the selected wall corners.
// Each entry is treated by its own kind. An axis with no extent gives 0 on it.
// Needs at least two selected polygons; returns false and changes nothing otherwise.
bool AssignTextureSpanning(int32_t texId);

// The browser's double-click: plain, or spanning when span is set. Nothing happens
// when texId is -1 (no texture chosen) or names no filled library slot. Returns true
// when polygons were assigned.
bool AssignTexture(int32_t texId, bool span);
