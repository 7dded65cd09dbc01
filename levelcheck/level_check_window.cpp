// level_check_window.cpp — the Level Check window: findings list, choosing a finding,
// the visible set shaded in the top view.
#include "levelcheck/level_check_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "document/map_document.h"
#include "document/selection.h"
#include "document/selection_bounds.h"
#include "export/export_refusal.h"
#include "export/finding_order.h"
#include "export/level_check_fix.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"
#include "levelcheck/level_check_fix_bar.h"
#include "levelcheck/quick_fix.h"
#include "ui/after_edit.h"
#include "ui/view_host.h"
#include "ui/visible_set_overlay.h"

namespace {

// What the note under the list says until a finding is chosen.
const char* const CHOOSE_HINT = "Click a finding to select the polygons it concerns.";

// Picks the word by count: 1 gives "1 floor", while 0 and 3 give "0 floors" and "3 floors".
QString Counted(size_t n, const char* singular, const char* plural) {
    return QString::number(n) + " " + (n == 1 ? singular : plural);
}

// "Error: 1 polygon has no texture: floor 0".
QString RowText(const LevelCheckFinding& f) {
    return QString(f.severity == CHECK_ERROR ? "Error: " : "Warning: ") + QString::fromStdString(f.message);
}

// Compares every field of the shading, so UpdateShadedSet reports a change, and the top view is
// redrawn, only when the shading really differs.
bool SameSet(const ShadedVisibleSet& a, const ShadedVisibleSet& b) {
    return a.floor == b.floor && a.keptFloors == b.keptFloors && a.keptWalls == b.keptWalls &&
           a.cutFloors == b.cutFloors && a.cutWalls == b.cutWalls;
}

} // namespace

// Gives the one floor the selection holds, or -1 when it holds none or two different ones. Walls
// and indices outside the floors are ignored, and repeats of the found floor count once. For
// example, {floor 3, wall 1, floor 3} gives 3, while {floor 3, floor 5} gives -1.
int SoleSelectedFloor() {
    int floor = -1;
    // The count is capped at MAX_SELECTION, so a larger numSelected never reads past the selection
    // table.
    const int count = doc.numSelected < MAX_SELECTION ? doc.numSelected : MAX_SELECTION;
    for (int i = 0; i < count; ++i) {
        const SelectionEntry& e = doc.selection[i];
        if (e.kind != SELECT_FLOOR || e.index < 0 || e.index >= doc.numFloors || e.index == floor) continue;
        if (floor >= 0) return -1;
        floor = e.index;
    }
    return floor;
}

// The list stays empty here; showEvent fills it through Refresh.
LevelCheckWindow::LevelCheckWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("levelCheckWindow");
    setWindowTitle("Level Check");
    setModal(false);
    summary_ = new QLabel(this);
    summary_->setObjectName("summary");
    list_ = new QListWidget(this);
    list_->setObjectName("findings");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Messages are never cut: they wrap at the list's width, the tooltip holds them whole.
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideNone);
    // Items are laid out again on every resize, so a wrapped message's height follows the list's
    // width.
    list_->setResizeMode(QListView::Adjust);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    order_ = new QComboBox(this);
    order_->setObjectName("order");
    // Refresh casts the chosen index to FindingOrder, so these items must keep the enum's order.
    order_->addItems({"Errors first", "By kind", "By place"});
    fixBar_ = new LevelCheckFixBar(this);
    // The timer is single-shot and restarted by every move or resize, so placeChanged fires once,
    // 400 ms after the window stops moving.
    placeTimer_ = new QTimer(this);
    placeTimer_->setSingleShot(true);
    placeTimer_->setInterval(400);
    connect(placeTimer_, &QTimer::timeout, this, &LevelCheckWindow::placeChanged);
    note_ = new QLabel(CHOOSE_HINT, this);
    note_->setObjectName("note");
    note_->setWordWrap(true);
    setBox_ = new QCheckBox("Show the selected floor's visible set in the top view", this);
    setBox_->setObjectName("showVisibleSet");
    setNote_ = new QLabel(this);
    setNote_->setObjectName("setNote");
    setNote_->setWordWrap(true);
    auto* close = new QPushButton("Close", this);
    close->setAutoDefault(false); // Return on the list chooses a finding, it does not close
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* top = new QHBoxLayout;
    top->addWidget(summary_, 1);
    top->addWidget(new QLabel("Sort:", this));
    top->addWidget(order_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addWidget(fixBar_);
    layout->addWidget(note_);
    layout->addWidget(setBox_);
    layout->addWidget(setNote_);
    layout->addLayout(buttons);
    summary_->setWordWrap(true);
    resize(720, 420);

    // Clicking or activating a row (Return, double click) selects its polygons. Moving the current
    // row with the keys only changes the fixes offered.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Choose(list_->row(item)); });
    connect(list_, &QListWidget::currentRowChanged, this, &LevelCheckWindow::OfferFixes);
    // A right click on a finding chooses it and offers its fixes.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QListWidgetItem* item = list_->itemAt(at);
        if (!item) return;
        list_->setCurrentItem(item);
        // setCurrentItem has already run OfferFixes through currentRowChanged, so the menu holds
        // this finding's fixes.
        fixBar_->ShowMenu(list_->viewport()->mapToGlobal(at));
    });
    connect(fixBar_, &LevelCheckFixBar::fixRequested, this, &LevelCheckWindow::Fix);
    // Emptying rows_ makes Refresh rebuild the list even when the new order gives the same row
    // texts.
    connect(order_, &QComboBox::currentIndexChanged, this, [this] {
        rows_.clear(); // the same findings in another order
        Refresh();
    });
    // Toggling the box redraws the top view at once rather than later.
    connect(setBox_, &QCheckBox::toggled, this, [this] {
        UpdateShadedSet();
        UpdateViews(VIEW_TOP, VIEWS_NOW);
    });
}

// The kind at the current row is kept before the findings are replaced, so the same row can stay
// chosen. stamp_ records which state of the map the findings describe, for the quick fixes.
void LevelCheckWindow::Refresh() {
    const int current = list_->currentRow();
    const int currentKind =
        current >= 0 && current < static_cast<int>(findings_.size()) ? findings_[current].kind : -1;
    findings_ = CheckLevel();
    stamp_ = LevelCheckStamp();
    SortFindings(findings_, static_cast<FindingOrder>(order_->currentIndex()));
    QStringList rows;
    size_t errors = 0;
    for (const LevelCheckFinding& f : findings_) {
        rows << RowText(f);
        errors += f.severity == CHECK_ERROR;
    }
    // Every finding that is not an error counts as a warning.
    const size_t warnings = findings_.size() - errors;
    // The sets counted: those the setting chooses, unless building them was cancelled.
    const bool inSight = VisibleSetsBuilder == PVS_BUILDER_SIGHT && BuiltSightSets(VisibleSetsSight);
    // The summary reads, for example, "2 errors, 1 warning (errors first)".
    summary_->setText((findings_.empty()
                           ? QString("No findings: the export takes this map as it is, and nothing looks "
                                     "unintended.")
                           : Counted(errors, "error", "errors") + ", " +
                                 Counted(warnings, "warning", "warnings") + " (errors first)") +
                      (inSight ? QString(" Visible sets: nearby and in sight.") : QString()));
    // The list is rebuilt only when the row texts change, so an unchanged check keeps the current
    // row and the scroll.
    if (rows != rows_) {
        note_->setText(CHOOSE_HINT);
        // With signals blocked, clearing the list emits no currentRowChanged while it is rebuilt;
        // OfferFixes is called below instead.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (size_t i = 0; i < findings_.size(); ++i) {
            const LevelCheckFinding& f = findings_[i];
            auto* item = new QListWidgetItem(
                style()->standardIcon(f.severity == CHECK_ERROR ? QStyle::SP_MessageBoxCritical
                                                                : QStyle::SP_MessageBoxWarning),
                rows[static_cast<int>(i)], list_);
            item->setToolTip(QString("%1 %2: %3")
                                 .arg(LevelCheckSeverityName(f.severity), LevelCheckKindName(f.kind),
                                      QString::fromStdString(f.message)));
        }
        // A finding of the same kind in the chosen row stays chosen.
        if (current >= 0 && current < rows.size() && findings_[current].kind == currentKind)
            list_->setCurrentRow(current);
        rows_ = rows;
    }
    OfferFixes();
    // The view is redrawn later, and only when the shaded set changed.
    if (UpdateShadedSet()) UpdateViews(VIEW_TOP, VIEWS_LATER);
}

// ofKind counts the chosen finding's kind over the whole list: with three findings of that kind it
// is 3.
void LevelCheckWindow::OfferFixes() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(findings_.size())) {
        fixBar_->Offer(nullptr, 0);
        return;
    }
    int ofKind = 0;
    for (const LevelCheckFinding& f : findings_)
        ofKind += f.kind == findings_[row].kind;
    fixBar_->Offer(&findings_[row], ofKind);
}

// Kinds mended by arranging are handed to the window's owner through arrangeVideoMemoryRequested.
// The missing texture's alternative, "Select Polygons", just chooses the row. Every other fix goes
// to RunQuickFix, which reports whether it edited the map or found the findings stale.
void LevelCheckWindow::Fix(bool all, bool other) {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(findings_.size())) return;
    const LevelCheckKind kind = findings_[row].kind;
    if (FixedByArranging(kind)) {
        note_->setText("Arrange Video Memory gives every texture of the folder a place of its own.");
        emit arrangeVideoMemoryRequested();
        return;
    }
    if (other && kind == CHECK_TEXTURE_MISSING) {
        Choose(row);
        return;
    }
    bool changed = false, stale = false;
    // The returned text goes into the note whatever the outcome.
    const QString told = RunQuickFix(findings_, row, all, other, stamp_, this, &changed, &stale);
    if (changed) {
        // The refresh after the edit runs the check again while the window is open.
        AfterEdit(EDITED_ALL);
        // AfterEdit may already have refreshed the window; the check runs again only when the
        // stamp still differs.
        if (stamp_ != LevelCheckStamp()) Refresh();
    } else if (stale) {
        // Nothing was edited, but the findings no longer match the map, so they are rebuilt.
        Refresh();
    }
    note_->setText(told);
}

// After an export refusal this makes the first error the current row and scrolls to it; it does
// nothing when there is no error. It does not run Choose, so the selection stays as it was.
void LevelCheckWindow::PointAtErrors() {
    const int first = FirstErrorFinding(findings_);
    if (first < 0) return;
    list_->setCurrentRow(first);
    list_->scrollToItem(list_->item(first));
    note_->setText("Export to Psx refused the map for the errors in this list. Click one to select the "
                   "polygons it concerns.");
}

// A finding with no floors and no walls leaves the selection alone, and the note says so.
void LevelCheckWindow::Choose(int row) {
    if (row < 0 || row >= static_cast<int>(findings_.size())) return;
    const LevelCheckFinding& f = findings_[row];
    if (f.floors.empty() && f.walls.empty()) {
        note_->setText("This finding concerns no polygon; the selection is unchanged.");
        return;
    }
    note_->setText("Selected " + Counted(f.floors.size(), "floor", "floors") + " and " +
                   Counted(f.walls.size(), "wall", "walls") + ".");
    // Copies: the refresh the title update brings replaces the findings.
    const std::vector<int> floors = f.floors, walls = f.walls;
    SelectPolygons(floors, walls);
    CentreTopViewOnSelection(); // the top view shows what the finding is about
    AfterEdit(EDITED_SELECTION);
}

// This returns whether TopViewVisibleSet changed, so callers redraw only then. The box is enabled
// only while exactly one floor is selected. While the window is hidden or the box is unchecked,
// the shading stays empty, which clears any set already shown.
bool LevelCheckWindow::UpdateShadedSet() {
    const int floor = SoleSelectedFloor();
    setBox_->setEnabled(floor >= 0);
    ShadedVisibleSet shaded;
    if (isVisible() && setBox_->isChecked() && floor >= 0) {
        FloorVisibleSet set;
        LevelCheckFloorSet(floor, set);
        shaded = {floor, set.keptFloors, set.keptWalls, set.cutFloors, set.cutWalls};
        const size_t kept = set.keptFloors.size() + set.keptWalls.size();
        const size_t cut = set.cutFloors.size() + set.cutWalls.size();
        // For example, 12 kept and 0 cut gives "Floor 4: the console draws 12 polygons from there
        // (light blue)."; 3 cut instead adds "; 3 polygons are cut beyond its cap of" followed by
        // PVS_MAX_VISIBLE and "(orange)."
        setNote_->setText(QString("Floor %1: the console draws %2 from there (light blue)")
                              .arg(floor)
                              .arg(Counted(kept, "polygon", "polygons")) +
                          (cut ? QString("; %1 beyond its cap of %2 (orange).")
                                     .arg(Counted(cut, "polygon is cut", "polygons are cut"))
                                     .arg(PVS_MAX_VISIBLE)
                               : QString(".")));
    } else {
        // The hint appears only when exactly one floor is not selected; with one floor but the box
        // off, the note is empty.
        setNote_->setText(floor >= 0 ? QString() : QString("Select exactly one floor to see its visible set."));
    }
    if (SameSet(shaded, TopViewVisibleSet)) return false;
    TopViewVisibleSet = std::move(shaded);
    return true;
}

// The check runs on every show, because the map may have changed while the window was hidden.
void LevelCheckWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Refresh();
}

void LevelCheckWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (isVisible()) placeTimer_->start();
}

void LevelCheckWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) placeTimer_->start();
}

// A pending timer is stopped and placeChanged emitted at once, so the last place is still
// reported. Then the shading is cleared so the top view stops showing a hidden window's set, and
// the view is redrawn only if a floor was shaded.
void LevelCheckWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    placeTimer_->stop();
    emit placeChanged();
    if (TopViewVisibleSet.floor < 0) return;
    TopViewVisibleSet = ShadedVisibleSet();
    UpdateViews(VIEW_TOP, VIEWS_LATER);
}
