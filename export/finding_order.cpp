// finding_order.cpp — the findings sorted by severity, kind or place.
#include "export/finding_order.h"

#include <algorithm>

#include "export/finding_places.h"

// Both orders use a stable sort, so findings that compare equal keep the order CheckLevel gave
// them. Errors come first only while CHECK_ERROR compares below CHECK_WARNING, since the
// comparison is a plain less-than on severity.
void SortFindings(std::vector<LevelCheckFinding>& findings, FindingOrder order) {
    switch (order) {
    case ORDER_SEVERITY:
        std::stable_sort(findings.begin(), findings.end(),
                         [](const LevelCheckFinding& a, const LevelCheckFinding& b) {
                             return a.severity != b.severity ? a.severity < b.severity : a.kind < b.kind;
                         });
        break;
    case ORDER_KIND:
        std::stable_sort(
            findings.begin(), findings.end(),
            [](const LevelCheckFinding& a, const LevelCheckFinding& b) { return a.kind < b.kind; });
        break;
    // Each finding's ground point is worked out once, into a key that remembers the finding's
    // index. The keys are sorted, and the findings are then moved into that order.
    case ORDER_PLACE: {
        struct Keyed {
            bool placed;
            FindingPoint point;
            size_t index;
        };
        std::vector<Keyed> keys;
        keys.reserve(findings.size());
        for (size_t i = 0; i < findings.size(); ++i) {
            Keyed k{false, {0, 0}, i};
            k.placed =
                FindingGroundPoint(findings[i].floors, findings[i].walls, findings[i].entities, &k.point);
            keys.push_back(k);
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
            // A placed finding goes before an unplaced one. Two unplaced findings compare equal,
            // so the stable sort keeps their CheckLevel order.
            if (a.placed != b.placed) return a.placed;
            if (!a.placed) return false;
            // Rows first: a finding at x 0 z 600 comes after one at x 1200 z 0.
            if (a.point.z != b.point.z) return a.point.z < b.point.z;
            return a.point.x < b.point.x;
        });
        std::vector<LevelCheckFinding> sorted;
        sorted.reserve(findings.size());
        for (const Keyed& k : keys)
            sorted.push_back(std::move(findings[k.index]));
        findings = std::move(sorted);
        break;
    }
    }
}
