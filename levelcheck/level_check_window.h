// level_check_window.h — the Level Check window: the level check's findings, errors
// first, kept current while it is open; choosing one selects the polygons it concerns,
// and with one floor selected it can shade that floor's visible set in the top view.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "export/level_check.h"

class QCheckBox;
class QLabel;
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

  protected:
    void showEvent(QShowEvent* event) override;
    // Hiding (closing) the window takes its shading out of the top view.
    void hideEvent(QHideEvent* event) override;

  private:
    // Replaces the selection with the polygons of the finding in `row` and repaints
    // the views.
    void Choose(int row);
    // Puts the set the box and the selection call for into TopViewVisibleSet; true
    // when that changed what the top view shows.
    bool UpdateShadedSet();

    std::vector<LevelCheckFinding> findings_;
    QStringList rows_; // the list's texts, to leave an unchanged list alone
    QLabel* summary_;
    QListWidget* list_;
    QCheckBox* setBox_;
    QLabel* setNote_;
    QLabel* note_;
};

// The floor the selection holds when it holds exactly one floor (walls besides it
// count for nothing), otherwise -1.
int SoleSelectedFloor();
