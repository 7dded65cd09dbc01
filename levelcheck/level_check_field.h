// level_check_field.h — the level check's summary at the right of the status bar:
// exported vertices of their limit, the visible sets' list places of what the map file
// can address, and the error count, red when something is over.
#pragma once

#include <QLabel>
#include <string>

#include "export/level_check.h"

// "Verts 3120/8000 · Sets 41% · 2 errors": the exported vertices and their limit, the
// places all visible sets take as a whole percentage of the addressable 65535 (rounded
// down, so 100% is reached only at the limit), and "1 error", "N errors" or "no errors".
std::string LevelBudgetText(const LevelBudget& budget);
// True when the summary is shown red: an error, more exported vertices than the limit,
// or a visible set that cannot be stored.
bool LevelBudgetOver(const LevelBudget& budget);

class LevelCheckField : public QLabel {
    Q_OBJECT
  public:
    explicit LevelCheckField(QWidget* parent = nullptr);
    // Runs the budget summary on the open map, with the nearby sets, and shows it.
    void Refresh();
    // Whether the field shows red (LevelBudgetOver of the last refresh).
    bool Over() const { return over_; }

  private:
    bool over_ = false;
};
