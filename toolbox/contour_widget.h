// contour_widget.h — the toolbox's contour widget: the editing height as a white line
// on a black field, set by clicking.
#pragma once

#include <QWidget>

// Heights -8192 (top row) to 8191 map onto the widget's height.
constexpr int CONTOUR_RANGE = 16384;

// The row on which the line for height is drawn in a widget clientHeight pixels high.
int ContourLineRow(int height, int clientHeight);
// The height a click on row y sets in a widget clientHeight pixels high.
int16_t ContourHeightAtRow(int y, int clientHeight);

class ContourWidget : public QWidget {
    Q_OBJECT
public:
    explicit ContourWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Sets workPlane.y from a click on row y and tells the toolbox (CMD_SET_HEIGHT),
// which shows it and redraws the widget.
void ContourClick(int y, int clientHeight);
