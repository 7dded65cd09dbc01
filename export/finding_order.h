// finding_order.h — the orders the Level Check window shows its findings in.
#pragma once

#include <vector>

#include "export/level_check.h"

// How the Level Check window orders the findings.
enum FindingOrder {
    ORDER_SEVERITY, // errors first, then warnings, each in the order of the kinds (CheckLevel's)
    ORDER_KIND,     // in the order of the kinds, whatever their severity
    ORDER_PLACE,    // by the ground point of their first tile, wall or entity, row by row (z, then
                    // x); findings without a place last; the order of CheckLevel between equals
};

// Sorts `findings` (as CheckLevel returns them) into `order`.
void SortFindings(std::vector<LevelCheckFinding>& findings, FindingOrder order);
