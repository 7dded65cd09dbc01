// level_check_fix_bar.h — the Level Check window's quick fix buttons: the fix of the
// chosen finding, its alternative where there is one, and "Fix all of this kind".
#pragma once

#include <QWidget>

#include "export/level_check.h"

class QPushButton;

// Whether the kind is mended by arranging video memory (Arrange Video Memory…).
bool FixedByArranging(LevelCheckKind kind);

class LevelCheckFixBar : public QWidget {
    Q_OBJECT
  public:
    explicit LevelCheckFixBar(QWidget* parent);

    // Offers the fixes of `chosen` (nullptr when no finding is chosen; the buttons are
    // then disabled), `ofKind` being how many findings of its kind the window shows.
    void Offer(const LevelCheckFinding* chosen, int ofKind);

    QPushButton* FixButton() const { return fix_; }
    QPushButton* OtherButton() const { return other_; }
    QPushButton* FixAllButton() const { return all_; }

    // The fixes offered, as a context menu at `global` (nothing when none is offered).
    void ShowMenu(const QPoint& global);

  signals:
    // A button was clicked: every finding of the kind (`all`) or the chosen one, with
    // the alternative fix (`other`) or the kind's own.
    void fixRequested(bool all, bool other);

  private:
    QPushButton* fix_;
    QPushButton* other_;
    QPushButton* all_;
};
