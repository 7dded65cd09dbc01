// dialog_units.cpp — dialog-unit to pixel conversion with the dialog font.
#include "ui/dialog_units.h"

#include <QFontMetrics>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c) {
    // The product is widened to long long so that a * b cannot overflow int. For example, (10, 7,
    // 4) gives (70 + 2) / 4 = 18 from 17.5, and (-10, 7, 4) gives -18.
    long long product = (long long)a * b;
    long long half = c / 2;
    return (int)(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont DialogFont() {
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSize DialogBaseUnits(const QFont& font) {
    QFontMetrics metrics(font);
    // The string has 52 letters, and (width / 26 + 1) / 2 is width / 52 rounded. A width of 338
    // gives 13, then 7 (6.5 rounded up).
    int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int baseX = (letters / 26 + 1) / 2;
    int baseY = metrics.height();
    // This floor of 1 keeps a degenerate font from giving zero base units.
    if (baseX < 1) baseX = 1;
    if (baseY < 1) baseY = 1;
    return QSize(baseX, baseY);
}

QRect DialogRect(const QSize& baseUnits, int x, int y, int width, int height) {
    // The edges are rounded separately and the width is taken as their difference, so rectangles
    // that touch in dialog units also touch in pixels. With base 6, x 10 and width 10, left is 15,
    // right is 30 and width is 15.
    int left = MulDivRound(x, baseUnits.width(), 4);
    int top = MulDivRound(y, baseUnits.height(), 8);
    int right = MulDivRound(x + width, baseUnits.width(), 4);
    int bottom = MulDivRound(y + height, baseUnits.height(), 8);
    return QRect(left, top, right - left, bottom - top);
}
