// contour_widget.cpp — drawing and clicking the contour widget.
#include "toolbox/contour_widget.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "document/map_document.h"

int ContourLineRow(int height, int clientHeight) {
    // Single precision, as the line has always been placed.
    float scale = (float)(clientHeight + 1) / (float)CONTOUR_RANGE;
    float lineY = (float)(height + CONTOUR_RANGE / 2) * scale;
    return (int)lineY;
}

int16_t ContourHeightAtRow(int y, int clientHeight) {
    float unitsPerRow = (float)CONTOUR_RANGE / (float)(clientHeight + 1);
    float height = (float)(uint16_t)y * unitsPerRow - (float)(CONTOUR_RANGE / 2);
    return (int16_t)(int)height;  // truncated toward zero, not snapped to a step
}

ContourWidget::ContourWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

void ContourWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(Qt::white, 0));
    int row = ContourLineRow(doc.workPlane.y, height());
    // The line runs from the left edge up to, not including, the right edge.
    painter.drawLine(0, row, width() - 1, row);
}

void ContourWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    int y = (int)event->position().y();
    if (y < 0) y = 0;
    int16_t chosen = ContourHeightAtRow(y, height());
    doc.workPlane.y = chosen;
    emit HeightChosen(chosen);
    // Standalone: no toolbox redraws the line.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ContourWidget::HeightChosen))) repaint();
}

// A quick second click is a double click and does nothing.
void ContourWidget::mouseDoubleClickEvent(QMouseEvent*) {}
