// pointer_flags.h — the mouse buttons and keys held with a pointer message, as bits
// (the classic MK_ values). The windows' mouse rules compare the whole set, so only
// exact combinations act.
#pragma once

class QMouseEvent;

constexpr int MK_LBUTTON = 0x0001;
constexpr int MK_RBUTTON = 0x0002;
constexpr int MK_SHIFT = 0x0004;
constexpr int MK_CONTROL = 0x0008;
constexpr int MK_MBUTTON = 0x0010;
constexpr int MK_XBUTTON1 = 0x0020;
constexpr int MK_XBUTTON2 = 0x0040;

// The MK_ flags of a mouse event: the buttons held and Shift / Ctrl.
int PointerFlags(const QMouseEvent* event);
