// preview_draw.h — drawing one frame of the map into the preview.
#pragma once

#include "document/map_document.h"

// Draws floors, the current walls, the selection outlines and the active-edge
// markers with the camera transform. The caller makes the preview's context
// current before and swaps the buffers after.
void DrawPreview();

// The polygon routines: each draws one polygon whose corners index `corners` (and
// whose lighting colours come from `colours`), setting the front polygon mode it needs.
void DrawTexturedQuad(const MapPolygon* p, const MapVertex* corners, const VertexColour* colours);
void DrawTexturedTriangle(const MapPolygon* p, const MapVertex* corners, const VertexColour* colours);
void DrawSolidQuad(const MapPolygon* p, const MapVertex* corners);
void DrawSolidTriangle(const MapPolygon* p, const MapVertex* corners);
void DrawWireQuad(const MapPolygon* p, const MapVertex* corners);
