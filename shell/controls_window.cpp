// controls_window.cpp — the Controls window: the commands' keys as they stand now and
// the controls table, grouped by window.
#include "shell/controls_window.h"

#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/commands.h"
#include "ui/key_bindings.h"
#include "ui/view_host.h"

namespace {
// Held as a QPointer, so it turns null if the dialog is destroyed; ShowControlsWindow then makes a
// new one, and RefreshControlsWindow does nothing while it is null.
QPointer<QDialog> window;

// The tree's groups and rows from ControlsLines, with the keys as they stand now.
void FillTree(QTreeWidget* tree) {
    // Cleared first so that a refresh replaces the rows instead of adding a second copy of them.
    tree->clear();
    QTreeWidgetItem* group = nullptr;
    for (const ControlLine& line : ControlsLines(CurrentKeysOfRow, nullptr)) {
        const QString place = QString::fromStdString(line.place);
        // A new group starts only when the place differs from the previous line's. Lines of one
        // place must therefore come together; a place that comes back later gets a second group of
        // the same name.
        if (!group || group->text(0) != place) {
            group = new QTreeWidgetItem(tree, {place});
            group->setFirstColumnSpanned(true);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setExpanded(true);
        }
        new QTreeWidgetItem(group, {QString::fromStdString(line.input), QString::fromStdString(line.action)});
    }
    tree->expandAll();
}

QDialog* MakeControlsWindow() {
    // The Qt::Window flag makes the dialog a window of its own, while DialogOwner() stays its
    // owner.
    auto* dialog = new QDialog(DialogOwner(), Qt::Window);
    dialog->setWindowTitle("Controls");
    auto* tree = new QTreeWidget(dialog);
    // RefreshControlsWindow finds the tree by this name.
    tree->setObjectName("controls");
    tree->setColumnCount(2);
    tree->setHeaderLabels({"Mouse or key", "What it does"});
    tree->setRootIsDecorated(false);
    tree->setWordWrap(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    FillTree(tree);
    // Set after FillTree, so the first column is sized to the rows already there.
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(tree);
    dialog->resize(760, 560);
    CentreOnFrame(dialog);
    return dialog;
}
} // namespace

void ShowControlsWindow() {
    // Made on first use, and again after the dialog was destroyed; later calls only show and raise
    // it.
    if (!window) window = MakeControlsWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

QDialog* ControlsWindow() {
    return window;
}

void RefreshControlsWindow() {
    if (!window) return;
    if (auto* tree = window->findChild<QTreeWidget*>("controls")) FillTree(tree);
}
