// pointer_flags.cpp — a Qt mouse event's buttons and keys as MK_ flags.
#include "ui/pointer_flags.h"

#include <QMouseEvent>

// buttons() holds the buttons down when the event is delivered; on a release the released button
// is already absent. Alt and Meta have no flag, so Alt + click gives the same flags as a plain
// click.
int PointerFlags(const QMouseEvent* event) {
    Qt::MouseButtons buttons = event->buttons();
    Qt::KeyboardModifiers keys = event->modifiers();
    int flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (buttons & Qt::XButton1) flags |= MK_XBUTTON1;
    if (buttons & Qt::XButton2) flags |= MK_XBUTTON2;
    if (keys & Qt::ShiftModifier) flags |= MK_SHIFT;
    // For example, the left button with Ctrl held gives 0x0001 | 0x0008 = 0x0009.
    if (keys & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}
