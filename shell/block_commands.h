// block_commands.h — the Edit menu's block and selection commands, the select tool's
// menu item and Texture > Replace Texture Everywhere…, over the core's block edits.
#pragma once

// The clipboard type of a block; its text form (document/block_text.h) goes with it as
// plain text.
constexpr const char* BLOCK_MIME_TYPE = "application/x-mapedit-block";

void CopyCommand();      // the selected tiles as a block on the clipboard
void CutCommand();       // copied, then removed (step "Cut")
void PasteCommand();     // the clipboard's block follows the pointer until a click places it
void DuplicateCommand(); // the selected tiles, placed as Paste does (step "Duplicate")
void RotateCommand();    // clockwise; anticlockwise while Shift is held
void RotateAnticlockwiseCommand();
void MirrorLeftRightCommand();
void MirrorFrontBackCommand();
void SelectSameTextureCommand();
void SelectConnectedCommand();
void ReplaceTextureCommand();
// Edit > Select Tool: turns the tool on or off (the frame saves it with its settings).
void ToggleSelectTool();
