// top_view_labels.h — the text "Show Heights" adds to the top view, drawn with a
// QPainter over the GL frame.
#pragma once

class QPainter;

// True when a tile is large enough in a view of width x height pixels to hold its
// corner heights.
bool CornerHeightsFit(int width, int height);
// The legend (lower left) and, when CornerHeightsFit, every visible floor quad's
// corner heights. Does nothing for a map without floor quads.
void PaintHeightLabels(QPainter& painter, int width, int height);
