// level_check_window.h — the Level Check window: the level check's findings, errors
// first, kept current while it is open; choosing one selects the polygons it concerns,
// and with one floor selected it can shade that floor's visible set in the top view.
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "export/level_check.h"

class LevelCheckFixBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QListWidget;
class QListWidgetItem;

class LevelCheckWindow : public QDialog {
    Q_OBJECT
  public:
    // A window of its own over `owner` (the frame), not modal; shown by the caller.
    explicit LevelCheckWindow(QWidget* owner);

    // Runs the level check again and shows its findings, keeping the chosen row where
    // the list is unchanged; then the visible set, when shown, for the selection as
    // it now is.
    void Refresh();

    // After a refused export: the row of the first finding that refuses it is made
    // current and the note says that choosing one selects its polygons (the selection
    // is left as it is).
    void PointAtErrors();

    QListWidget* FindingList() const { return list_; }
    // "Show the selected floor's visible set in the top view"; enabled with exactly
    // one floor selected.
    QCheckBox* VisibleSetBox() const { return setBox_; }
    // What the last choice did, or what the shaded set holds.
    QLabel* Note() const { return note_; }
    const std::vector<LevelCheckFinding>& Findings() const { return findings_; }
    // The quick fixes of the chosen finding.
    LevelCheckFixBar* FixBar() const { return fixBar_; }
    // "Sort:" errors first, by kind or by place (FindingOrder's order).
    QComboBox* OrderBox() const { return order_; }
    // The map's LevelCheckStamp when the findings shown were made; a fix is refused
    // once the map's differs.
    uint64_t Stamp() const { return stamp_; }

  signals:
    // A finding about video memory asks for Arrange Video Memory….
    void arrangeVideoMemoryRequested();
    // The window was moved, resized or closed: its place is worth keeping.
    void placeChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    // Hiding (closing) the window takes its shading out of the top view.
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Replaces the selection with the polygons of the finding in `row` and repaints
    // the views.
    void Choose(int row);
    // Puts the set the box and the selection call for into TopViewVisibleSet; true
    // when that changed what the top view shows.
    bool UpdateShadedSet();
    // Offers the chosen finding's fixes.
    void OfferFixes();
    // Runs a quick fix of the chosen finding (or all of its kind); the check runs again
    // after it.
    void Fix(bool all, bool other);

    std::vector<LevelCheckFinding> findings_;
    QStringList rows_; // the list's texts, to leave an unchanged list alone
    uint64_t stamp_ = 0;
    LevelCheckFixBar* fixBar_;
    QComboBox* order_;
    QTimer* placeTimer_; // a move or resize told once it rests
    QLabel* summary_;
    QListWidget* list_;
    QCheckBox* setBox_;
    QLabel* setNote_;
    QLabel* note_;
};

// The floor the selection holds when it holds exactly one floor (walls besides it
// count for nothing), otherwise -1.
int SoleSelectedFloor();
