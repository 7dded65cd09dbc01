// level_check_field.cpp — the status bar's level check summary.
#include "levelcheck/level_check_field.h"

#include <QPalette>

#include "base/format_text.h"

std::string LevelBudgetText(const LevelBudget& budget) {
    const long percent = budget.setPlaceLimit > 0 ? budget.setPlaces * 100 / budget.setPlaceLimit : 0;
    const std::string errors = budget.errors == 0   ? std::string("no errors")
                               : budget.errors == 1 ? std::string("1 error")
                                                    : FormatText("%d errors", budget.errors);
    return FormatText("Verts %d/%d \u00b7 Sets %ld%% \u00b7 ", budget.vertices, budget.vertexLimit, percent) +
           errors;
}

bool LevelBudgetOver(const LevelBudget& budget) {
    return budget.errors > 0 || budget.vertices > budget.vertexLimit || budget.setsOver;
}

LevelCheckField::LevelCheckField(QWidget* parent) : QLabel(parent) {
    setObjectName("levelCheckSummary");
    // Wide enough for large figures, so that the field does not change its width with
    // every change to the map.
    setMinimumWidth(fontMetrics().horizontalAdvance(QString::fromUtf8("Verts 88888/8000 · Sets 888% · 888 errors")));
    setToolTip("The level check: PlayStation vertices used of the limit, list places the nearby visible "
               "sets use (whatever the Visible sets setting chooses), and the errors the export would refuse "
               "or the console would show wrong. Tools > Check Level\u2026 lists them.");
}

void LevelCheckField::Refresh() {
    // The nearby sets, refreshed after every change; the sets in sight take too long.
    LevelCheckOptions options;
    options.builder = PVS_BUILDER_NEARBY;
    const LevelBudget budget = LevelCheckBudget(options);
    setText(QString::fromStdString(LevelBudgetText(budget)));
    const bool over = LevelBudgetOver(budget);
    if (over == over_) return;
    over_ = over;
    if (over) {
        QPalette red = palette();
        red.setColor(QPalette::WindowText, QColor(200, 0, 0));
        setPalette(red);
    } else {
        setPalette(QPalette()); // the status bar's own colours again
    }
}
