// top_view_draw.h — drawing the top view with OpenGL: grid, map, camera marker and
// the drag rectangle.
#pragma once

// The top view's context must be current for each of these.

// One-time projection and viewport set-up when the context is created.
void InitTopProjection(int width, int height);
// Whole frame: clear, projection from zoom, grid, map, camera marker, drag rectangle.
void PaintTopView();
void DrawTopGrid(double widen = 1.0);
void DrawTopMap();
void DrawCameraMarker();
void DrawDragRect();
