// map_edits.h — the undoable edits: every change the editor makes to the map's tables
// is one of the functions below, or one of the steps that span a dialog listed after
// them. This header is the list of the steps the undo history records.
//
// Each edit opens its own step in `undoHistory`, named as listed, does its work, brings
// the floor edge flags up to date inside the step and closes it. It returns true when
// the step was recorded, that is when the map changed: the editor then asks for
// VIEW_TITLE (the title's counts, the Edit menu's Undo and Redo, "modified"). A refused
// or cancelled edit, or one that leaves the map as it was, records nothing and returns
// false. Called inside another step, an edit joins it and returns false.
//
//   step name                          edit              the editor's command
//   "New"                              EditNew           File > New
//   "Open"                             EditOpen          File > Open, a map named on the command line
//   "Recover Autosave"                 EditRecoverAutosave Recover, asked at start-up after a crash
//   "Add Tiles"                        EditAddTiles      top view left drag or click
//   "Delete Polygons"                  EditDeletePolygons  Edit > Delete Selected Polygons
//   "Assign Texture" / "Span Texture"  EditAssignTexture browser double-click / Shift + double-click,
//                                                        Texture > Assign to selection
//   "Rotate Texture", "Flip Texture V", "Flip Texture H"
//                                      EditOrientTexture toolbox Rotate, Flip (V), Flip (H)
//   "Move Edge Up" / "Move Edge Down"  EditMoveEdge      toolbox Up / Dn (quick clicks on one edge join)
//   "Assign Height"                    EditAssignHeight  toolbox Assign To Selected
//   "Raise Selection" / "Lower Selection"
//                                      EditRaiseSelection, EditLowerSelection
//                                                        Edit > Raise / Lower Selection (Page Up /
//                                                        Page Down; quick presses join)
//   "Delete Entity"                    EditDeleteEntity  toolbox Delete Entity, after its list
//   "Copy Entity"                      EditCopyEntity    toolbox Copy Entity, after its list
//   "Paste" / "Duplicate"              EditPasteBlock    a click placing Edit > Paste's or Duplicate's block
//   "Cut"                              EditCutBlock      Edit > Cut
//   "Move Selection"                   EditMoveSelection arrow keys in the top view (quick repeats join)
//   "Rotate Selection" / "Mirror Selection"
//                                      EditTurnSelection Edit > Rotate Selection 90° (Anticlockwise),
//                                                        Mirror Selection (Front-Back)
//   "Replace Texture"                  EditReplaceTexture  Texture > Replace Texture Everywhere…
//   "Span Texture"                     EditSpanTexture   Texture > Span Texture…
//   "Fit to Wall Stack"                EditFitToWallStack  Texture > Fit to Wall Stack
//   "Texture Placement"                EditTexturePlacement  Texture > Texture Placement…
//   "Move Entity"                      EditMoveEntity    a select-tool drag of an entity in the top view
//                                                        (the drag holds the step open: BeginEdit, EndEdit)
//   "Ramp"                             EditRamp          Edit > Ramp…
//   "Stairs"                           EditStairs        Edit > Stairs…
//   "Set Corner Heights"               EditSetTileCorners, EditFlattenSelection
//                                                        Edit > Set Corner Heights…
//   "Smooth"                           EditSmooth        Edit > Smooth
// (the block edits are declared in block_edits.h, Replace Texture in texture_replace.h,
// Move Entity in entity_move.h, the ground's shaping in ground_edits.h, the spans, fits and
// placements in texture_span.h)
//
// Steps that span a dialog: the editor opens the step before the dialog and closes it
// after (EditStep in ui/edit_step.h, over BeginEdit and EndEdit):
//   "Place Entity"   top view click placing an entity: the dialog storing it and the lighting
//   "Edit Entity"    toolbox Edit Entity: the list, the dialog, the store and the lighting
//                    (Add Entity only arms the top view: its click is the step)
//
// Not steps: Save (it marks the history clean after a successful save), the selection,
// the view state (camera, zoom, panning, render mode, move speed) and the editing
// height (document/undo_history.h says what a change outside a step does).
#pragma once

#include <cstdint>
#include <vector>

#include "document/map_document.h"
#include "document/map_file_read.h"
#include "document/texture_coords.h"

// The bracket of one step, for a step that spans a dialog: BeginEdit before the change,
// EndEdit after it. EndEdit refreshes the floor edge flags when they are marked (the
// top view would refresh them when it next draws, after the step, and that change
// would join the next step as one of its own), ends the step and returns true when it
// was recorded. Nested brackets join the outermost one.
void BeginEdit(const char* name);
bool EndEdit();

// "New": empties the map (NewMap).
bool EditNew();

// "Open": replaces the map by the one in `path` (LoadMap, reporting to `progress`) and
// lights it; once the step is closed, the opened map is marked as the saved one.
// *loaded tells whether the map loaded; a refused file leaves the map as it was.
bool EditOpen(const char* path, LoadProgressFn progress, void* context, bool* loaded);
// "Recover Autosave": replaces the map by an autosave's `bytes` (LoadMapFromBytes, its
// messages and missing textures named after `mapPath`) and lights it, as Open does, but
// the step leaves the map marked as changed: the recovered work is not in its file
// yet. *loaded tells whether the autosave loaded.
bool EditRecoverAutosave(const std::vector<uint8_t>& bytes, const char* mapPath, bool* loaded);

// "Add Tiles": a tile at the editing height on every cell of r (AddTilesInRect), then
// the walls generated again; one step also when a full table stopped it part way.
bool EditAddTiles(const GridRect& r);

// "Delete Polygons": the selected floors (DeleteSelectedFloors).
bool EditDeletePolygons();

// "Assign Texture", or "Span Texture" when span: texture texId on the selected polygons
// (AssignTexture). *assigned, when given, tells whether polygons were given the
// texture, also when they had it already.
bool EditAssignTexture(int32_t texId, bool span, bool* assigned = nullptr);

// "Rotate Texture", "Flip Texture V" or "Flip Texture H": OrientSelectedTextures.
bool EditOrientTexture(TextureOrientation how);

// "Move Edge Up" (step > 0) or "Move Edge Down": steps the editing height
// (StepEditingHeight) and, when it moved and one floor is selected, puts the floor's
// active edge at the new height (MoveActiveEdgeToEditingHeight) and generates the walls
// again. Only a moved edge changes the map. *moved, when given, tells whether an edge
// was moved, also to where it already was. With joinRepeats, a move of the same edge of
// the same floor less than UNDO_JOIN_SECONDS after the last one joins its step (the
// toolbox's quick clicks are one step).
bool EditMoveEdge(int step, int activeEdge, bool* moved = nullptr, bool joinRepeats = false);

// "Assign Height": the editing height on every selected floor quad
// (AssignEditingHeightToSelected), then the walls generated again.
bool EditAssignHeight();

// "Raise Selection": every corner of the selected floors HEIGHT_STEP higher as the
// preview shows it (toward negative y), then the walls generated again; "Lower
// Selection" the other way. Presses on the same selection less than UNDO_JOIN_SECONDS
// apart join one step (raise and lower alike). Nothing selected, or a corner that would
// leave the 16-bit range (with a beep), changes nothing (MoveSelectedFloors).
bool EditRaiseSelection();
bool EditLowerSelection();

// "Delete Entity": entity i (DeleteEntity), then the lighting.
bool EditDeleteEntity(int i);

// "Copy Entity": a copy of entity i after the last one (CopyEntity), then the lighting.
bool EditCopyEntity(int i);
