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

// A left click sets workPlane.y from the row clicked and says so with HeightChosen,
// which the toolbox takes to show the height and redraw the widget; a widget nobody
// listens to redraws itself.
class ContourWidget : public QWidget {
    Q_OBJECT
public:
    explicit ContourWidget(QWidget* parent = nullptr);

signals:
    void HeightChosen(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
