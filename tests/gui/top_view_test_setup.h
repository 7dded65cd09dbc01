// top_view_test_setup.h — the top view as the top-view tests drive it: made by the
// frame's factory (so its repaints and status text go where the frame sends them),
// 448 x 448 pixels, shown on screen; and the state reset before each test.
#pragma once

#include <QtTest>

#include "document/map_document.h"
#include "shell/frame_views.h"
#include "topview/top_view_edit.h"
#include "topview/top_view_widget.h"

constexpr int VIEW = 448; // at zoom 10 one pixel is 5120 / 448 world units

// Creates the view; nullptr when the factory did not keep the widget it returned in
// hTopWnd. ShowTopView sizes and shows it and waits until it is on screen,
// CloseTopView deletes it.
inline TopViewWidget* CreateTestTopView() {
    QWidget* made = CreateTopView(nullptr);
    return made && made == static_cast<QWidget*>(hTopWnd) ? hTopWnd : nullptr;
}
inline bool ShowTopView(QWidget* view) {
    view->resize(VIEW, VIEW);
    view->show();
    return QTest::qWaitForWindowExposed(view);
}
inline void CloseTopView(QWidget* view) {
    delete view;
    hTopWnd = nullptr;
}

// A fresh document, no drag in progress and no entity waiting to be placed.
inline void ResetTopViewState() {
    ResetDocument();
    AddingTiles = 0;
    SelectingArea = 0;
    PlaceEntityPending = 0;
}
