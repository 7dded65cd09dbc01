// texture_align_commands.h — Edit > Select Wall Run and the Texture menu's Span
// Texture…, Fit to Wall Stack and Texture Placement…: textures that line up.
#pragma once

// Adds the runs of walls through the selected walls to the selection.
void SelectWallRunCommand();
// Asks how the current texture spans the selection, then spans it (one step).
void SpanTextureCommand();
// Fits the current texture (or each wall's own when none is chosen) once over each
// selected wall stack, u across its edge (one step).
void FitToWallStackCommand();
// The same with u across the whole run of selected stacks.
void FitAcrossWallRunCommand();
// Asks for the selection's offset and size in texels, then moves it there (one step).
void TexturePlacementCommand();
