// export_indexes.h — hash and grid indexes the PlayStation export builds for one run:
// exported vertices by position, floor records by the cells their boxes cover, and
// first corners by cell for gathering the visible sets. Each search answers exactly
// what the plain scan in table order answers.
#pragma once

#include <cstdint>

#include "document/map_document.h"
#include "export/psx_records.h"

// Installs the indexes for one export (with `indexed` false the export scans, as the
// reference version does) and removes them when the scope ends.
class ExportIndexScope {
public:
    explicit ExportIndexScope(bool indexed);
    ~ExportIndexScope();
};

// True while an export runs with its indexes.
bool ExportIndexesActive();

// First exported vertex at the vertex's x, y and z, or -1 (FindPsxVertex).
int FindPsxVertexIndexed(const MapVertex& vertex);
// Files exported vertex `index` (just appended), which lies at `vertex`, under its
// position.
void FilePsxVertex(int index, const MapVertex& vertex);

// Files the `count` floor records under the cells their boxes cover.
void BuildFloorRecordIndex(const PsxPolygon* records, int count);
// FindFloorRecordContaining over the floor record index.
uint16_t FindFloorRecordContainingIndexed(const PsxPolygon* records, int count, int px, int pz);

// Files the document's floors' and walls' first corners by cell for the two searches
// below (an ExportIndexScope does it when it starts).
void BuildPvsCornerIndex();
// PvsGatherSet over the grid of first corners.
int PvsGatherSetIndexed(const MapVertex& a, uint16_t* out, int capacity);
// How many polygons PvsGatherSet would gather around a (the places its run takes in
// the list), counted over the grid of first corners without writing them.
int PvsCountSetIndexed(const MapVertex& a);
