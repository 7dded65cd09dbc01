// pointer_field.cpp — the status bar's pointer field.
#include "topview/pointer_field.h"

#include <QLabel>
#include <QPointer>

namespace {
// The QPointer becomes null when the label is destroyed, so ShowPointerField then does nothing and
// PointerField makes a new one.
QPointer<QLabel> field;
} // namespace

QLabel* PointerField(QWidget* parent) {
    if (!field) {
        field = new QLabel(parent);
        field->setObjectName("pointerField");
        // Sized for a long sample text, so the field keeps its width as its text changes.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString::fromUtf8(
            "x -32768  z -32768   selecting 110 \xC3\x97 110 tiles, 66000 \xC3\x97 66000 units")));
    }
    return field;
}

void ShowPointerField(const std::string& text) {
    if (field) field->setText(QString::fromStdString(text));
}
