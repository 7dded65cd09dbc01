// dialog_units.h — placing controls given in dialog units, converted with the base
// units of the dialog's font.
#pragma once

#include <QFont>
#include <QRect>

// The font the dialogs are laid out in: 8-point "MS Sans Serif"
// (the nearest font the system has).
QFont DialogFont();

// Horizontal and vertical base units of font in pixels: the average width of the
// letters A-Z and a-z, rounded, and the line height.
QSize DialogBaseUnits(const QFont& font);

// A rectangle given in dialog units (x, y, width, height) converted to pixels: x units
// are a quarter of the horizontal base unit, y units an eighth of the vertical one.
QRect DialogRect(const QSize& baseUnits, int x, int y, int width, int height);
