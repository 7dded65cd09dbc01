// selection.h — the selection list helpers and the Edit menu's bulk commands.
#pragma once

#include <cstdint>
#include <vector>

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
