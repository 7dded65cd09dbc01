// controls_window.cpp — the Controls window: the controls table grouped by window.
#include "shell/controls_window.h"

#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/controls.h"
#include "ui/view_host.h"

namespace {
QPointer<QDialog> window;

QDialog* MakeControlsWindow() {
    auto* dialog = new QDialog(DialogOwner(), Qt::Window);
    dialog->setWindowTitle("Controls");
    auto* tree = new QTreeWidget(dialog);
    tree->setObjectName("controls");
    tree->setColumnCount(2);
    tree->setHeaderLabels({"Mouse or key", "What it does"});
    tree->setRootIsDecorated(false);
    tree->setWordWrap(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const ControlRow& row = CONTROLS[i];
        if (!group || group->text(0) != QString::fromUtf8(row.place)) {
            group = new QTreeWidgetItem(tree, {QString::fromUtf8(row.place)});
            group->setFirstColumnSpanned(true);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setExpanded(true);
        }
        new QTreeWidgetItem(group, {QString::fromUtf8(row.input), QString::fromUtf8(row.action)});
    }
    tree->expandAll();
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(tree);
    dialog->resize(760, 560);
    CentreOnFrame(dialog);
    return dialog;
}
} // namespace

void ShowControlsWindow() {
    if (!window) window = MakeControlsWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

QDialog* ControlsWindow() {
    return window;
}
