// selection.h — the selection list helpers, the Edit menu's bulk commands and the
// views' selecting by area and by picking.
#pragma once

#include <cstdint>
#include <vector>

#include "document/map_document.h"

// Position of the entry (kind, index) in the selection, or -1.
int FindInSelection(int32_t kind, int32_t index);
// Appends (kind, index) unless it is already there. Returns its position, or -1 when
// the list is full.
int AddToSelection(int32_t kind, int32_t index);
// Removes the entry at `position`, keeping the order of the others; other positions
// are ignored.
void RemoveFromSelection(int position);

// Each of these empties the selection and then selects, in ascending index order and
// floor polygons before walls:
void SelectAllFloors();            // every floor polygon
void SelectAllWalls();             // every wall
void SelectAllTriangles();         // every 3-corner wall
void SelectAllUntextured();        // every untextured floor polygon, then wall
void SelectUntexturedFloors();     // every untextured floor polygon
void SelectUntexturedWalls();      // every untextured wall
void SelectUntexturedTriangles();  // every untextured 3-corner wall
// Empties the selection and selects the listed floors, then the listed walls (indices
// into the active bank), each once and in the order given; indices outside the tables
// are left out.
void SelectPolygons(const std::vector<int>& floors, const std::vector<int>& walls);
// Replaces the selection by the floors, then the walls, with every corner inside the
// normalised rectangle r (bounds included, heights ignored): the top view's Shift drag.
void SelectPolygonsInRect(const GridRect& r);
// The preview's Shift-click on polygon (kind, index): a floor first moves the editing
// height to its first corner. Then a selected polygon is unselected (the others keep
// their order, and the editing height moves to the last entry's floor if the last
// entry is a floor); an unselected one is selected, unless the selection is full:
// that is refused with the message "Maximum number of polygons selected".
// `showHeight`, when given, is called with the editing height each time it moves.
void TogglePolygonSelection(int32_t kind, int32_t index, void (*showHeight)(int height));
// The selected floor polygons, each once, in selection order.
std::vector<int> SelectedFloors();
// The corner records of the selected floor polygons (triangles and quads), each once
// (a loaded map may share one between polygons), in selection order.
std::vector<uint16_t> SelectedFloorCorners();
// Empties the selection.
void UnselectAll();
// Selects exactly the polygons that were not selected, in the order above.
void InvertSelection();
// Deletes the selected floor polygons (wall entries are ignored), empties the
// selection and regenerates the walls. Vertex slots are not freed.
void DeleteSelectedFloors();
// Empties the map: vertices, floors, walls and selection. Entities, settings and the
// texture library stay.
void NewMap();
