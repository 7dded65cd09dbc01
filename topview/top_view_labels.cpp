// top_view_labels.cpp — what "Show Heights" writes over the plan: the legend of the
// tints and, once tiles are large enough on the screen, the height at each corner.
#include "topview/top_view_labels.h"

#include <QLinearGradient>
#include <QPainter>

#include "document/map_document.h"
#include "topview/height_tint.h"
#include "topview/screen_to_world.h"

namespace {
// A tile must be this many pixels across (both ways) before its corners are labelled.
constexpr double LABELLED_TILE_PIXELS = 90.0;
// Labels sit this far from their corner toward the tile's centre.
constexpr double LABEL_INSET = 0.22;
constexpr int LEGEND_BAR_WIDTH = 14, LEGEND_BAR_HEIGHT = 96, LEGEND_MARGIN = 8;

QColor Tint(int y, const HeightSpan& span) {
    unsigned char rgb[3];
    HeightTint(y, span, rgb);
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// A bar from the highest floor (top) to the lowest, with both heights written beside
// it, in the lower left corner.
void DrawLegend(QPainter& painter, const HeightSpan& span, int height) {
    const QRect bar(LEGEND_MARGIN, height - LEGEND_MARGIN - LEGEND_BAR_HEIGHT, LEGEND_BAR_WIDTH,
                    LEGEND_BAR_HEIGHT);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString high = QString::number(span.high), low = QString::number(span.low);
    const int textWidth = std::max(metrics.horizontalAdvance(high), metrics.horizontalAdvance(low));
    painter.fillRect(bar.adjusted(-4, -4 - metrics.height(), textWidth + 10, 4), QColor(255, 255, 255, 220));
    QLinearGradient ramp(bar.topLeft(), bar.bottomLeft());
    ramp.setColorAt(0.0, Tint(span.high, span));
    ramp.setColorAt(0.5, Tint((span.high + span.low) / 2, span));
    ramp.setColorAt(1.0, Tint(span.low, span));
    painter.fillRect(bar, ramp);
    painter.setPen(Qt::black);
    painter.drawRect(bar);
    painter.drawText(bar.left(), bar.top() - 4, "Height");
    painter.drawText(bar.right() + 4, bar.top() + metrics.ascent(), high);
    painter.drawText(bar.right() + 4, bar.bottom(), low);
}

// The height of each corner of every floor quad on the screen, inside the tile.
void DrawCornerHeights(QPainter& painter, int width, int height) {
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(Qt::black);
    for (int i = 0; i < doc.numFloors; i++) {
        const MapPolygon& p = doc.floors[i];
        if (p.vertexCount != 4) continue;
        double sx[4], sy[4], cx = 0, cy = 0;
        for (int j = 0; j < 4; j++) {
            const MapVertex& v = doc.vertices[p.vertexIndex[j]];
            WorldToScreen(v.x, v.z, width, height, &sx[j], &sy[j]);
            cx += sx[j] / 4, cy += sy[j] / 4;
        }
        if (cx < -LABELLED_TILE_PIXELS || cy < -LABELLED_TILE_PIXELS || cx > width + LABELLED_TILE_PIXELS ||
            cy > height + LABELLED_TILE_PIXELS)
            continue;
        for (int j = 0; j < 4; j++) {
            const QString text = QString::number(doc.vertices[p.vertexIndex[j]].y);
            const double x = sx[j] + (cx - sx[j]) * LABEL_INSET, y = sy[j] + (cy - sy[j]) * LABEL_INSET;
            painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2.0, y + metrics.ascent() / 2.0),
                             text);
        }
    }
}
} // namespace

bool CornerHeightsFit(int width, int height) {
    double across, down;
    TopViewExtent(width, height, &across, &down);
    return across > 0 && down > 0 && TILESIZE * width / across >= LABELLED_TILE_PIXELS &&
           TILESIZE * height / down >= LABELLED_TILE_PIXELS;
}

void PaintHeightLabels(QPainter& painter, int width, int height) {
    const HeightSpan span = FloorHeightSpan();
    if (!span.any) return;
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    if (CornerHeightsFit(width, height)) DrawCornerHeights(painter, width, height);
    DrawLegend(painter, span, height);
}
