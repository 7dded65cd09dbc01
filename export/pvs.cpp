// pvs.cpp — gathering, sorting and capping the potentially visible sets.
#include "export/pvs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "document/host.h"
#include "export/export_indexes.h"

PvsEntry PvsEntries[PVS_MAX_ENTRIES];
int PvsEntryCount = 0;
uint16_t* PvsList = nullptr;
int PvsTotal = 0;

bool PvsBegin() {
    PvsEntryCount = 0;
    PvsTotal = 0;
    if (!PvsList) PvsList = new (std::nothrow) uint16_t[PVS_LIST_SIZE];
    return PvsList != nullptr;
}

void PvsEnd() {
    delete[] PvsList;
    PvsList = nullptr;
}

bool PvsListFull(const char* file, int line) {
    if (PvsTotal < PVS_LIST_SIZE) return false;
    char text[600];
    std::snprintf(text, sizeof text, "pvslist %s %d\n started(%d)", file, line, PvsTotal);
    HostMessageBox(text, nullptr, false, ICON_WARNING);
    return true;
}

double PvsDistance(const MapVertex& a, const MapVertex& b) {
    double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    double dz = static_cast<double>(a.z) - static_cast<double>(b.z);
    return std::sqrt(dx * dx + dz * dz);
}

int PvsGatherSet(const MapVertex& a, uint16_t* out, int capacity) {
    int n = 0;
    for (int f = 0; f < doc.numFloors; f++) {
        if (PvsDistance(a, doc.vertices[doc.floors[f].vertexIndex[0]]) < PVS_RANGE) {
            if (n < capacity) out[n] = static_cast<uint16_t>(f);
            n++;
        }
    }
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* sideVertices = ActiveSideVertices();
    for (int w = 0; w < doc.numWalls; w++) {
        if (PvsDistance(a, sideVertices[walls[w].vertexIndex[0]]) < PVS_RANGE) {
            if (n < capacity) out[n] = static_cast<uint16_t>(doc.numFloors + w);
            n++;
        }
    }
    return n;
}

int PvsAddPolygon(const MapPolygon& floor) {
    if (PvsEntryCount >= PVS_MAX_ENTRIES) {
        char text[600];
        std::snprintf(text, sizeof text, "pvs dangerously close to overflowing, %s %d", __FILE__, __LINE__);
        HostMessageBox(text, nullptr, false, ICON_WARNING);
        PvsListFull(__FILE__, __LINE__);
        return -1; // the entry table holds one entry per floor and no more
    }
    if (!PvsList) return -1;
    const MapVertex& a = doc.vertices[floor.vertexIndex[0]];
    int room = PVS_LIST_SIZE - PvsTotal;
    int n = ExportIndexesActive() ? PvsGatherSetIndexed(a, PvsList + PvsTotal, room)
                                  : PvsGatherSet(a, PvsList + PvsTotal, room);
    if (n > room) return -1; // the run does not fit; what was written lies past PvsTotal
    PvsEntries[PvsEntryCount].Count = static_cast<uint16_t>(n);
    PvsEntries[PvsEntryCount].Start = static_cast<uint16_t>(PvsTotal);
    PvsTotal += n;
    return PvsEntryCount++;
}

int PvsSortEntry(int entry, const MapVertex& reference, const MapVertex* measuringPoints) {
    PvsEntry& e = PvsEntries[entry];
    uint16_t* run = PvsList + e.Start;
    std::stable_sort(run, run + e.Count, [&](uint16_t a, uint16_t b) {
        return PvsDistance(reference, measuringPoints[a]) < PvsDistance(reference, measuringPoints[b]);
    });
    if (e.Count > PVS_MAX_VISIBLE) e.Count = PVS_MAX_VISIBLE;
    return e.Count;
}
