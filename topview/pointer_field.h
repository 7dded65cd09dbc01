// pointer_field.h — the status bar's field that follows the top view's pointer: its
// world position, the size of the rectangle being dragged, or at rest the corner
// heights of the tile under it. The frame adds the field to its status bar.
#pragma once

#include <string>

class QLabel;
class QWidget;

// The field (made on the first call, with `parent`; later calls return the same one).
QLabel* PointerField(QWidget* parent = nullptr);

// Shows `text` in the field, when it exists.
void ShowPointerField(const std::string& text);
