// preview_pick.h — picking a floor or wall polygon in the preview by colour codes.
#pragma once

#include "preview/pick_code.h"

class QOpenGLWidget;
class QWidget;

// The preview picks in: the last one created that still exists (each preview sets
// itself when made and clears itself when destroyed), or nullptr.
void SetPickView(QOpenGLWidget* view);
QOpenGLWidget* PickView();

// Draws every floor and wall in its pick colour into the preview's back buffer
// (never shown) and reads the pixel at GL window coordinates (x, y), origin at the
// bottom left. Returns 0 (nothing), 1 (floor) or 2 (wall) and fills *hit. In the
// PlayStation Look the polygons are drawn through the look's frame placement, so the
// pick follows its picture (nothing on the black border); the nearest polygon by depth
// wins, whether or not the console's visible set holds it.
int PickPolygonAt(int x, int y, PickHit* hit);

// Shift-click in `window` at client position (x, y), origin at the top left: picks,
// then selects an unselected polygon or unselects a selected one. A picked floor
// moves the editing height to its first corner and tells the toolbox. Only the
// preview picks: any other window returns 0 and changes nothing.
int TogglePickedPolygon(QWidget* window, int x, int y);
