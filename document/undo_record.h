// undo_record.h — what an undoable step keeps of the document: the bytes that changed
// between two states, stored once as their exclusive-or, so the same record turns the
// state before into the state after and back.
//
// The recorded part of the document is every byte of `doc` except
//  - the view state (top view position and zoom, preview camera, render mode, move
//    speed) and the editing height (workPlane.y): undo and redo leave them alone;
//  - the selection, which every step keeps whole, before and after;
//  - the vertex colours, which are recomputed from the restored tables.
// Everything else (counts, both wall banks, edge flags, bytes past the counts) is
// compared byte for byte, so a restored state is exactly the recorded one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/library_names.h"
#include "document/map_document.h"

struct DocDelta {
    struct Range {
        uint32_t offset; // into MapDocument
        uint32_t length;
    };
    std::vector<Range> ranges;  // ascending, not overlapping
    std::vector<uint8_t> bytes; // before ^ after of every range, one after another

    bool Empty() const { return ranges.empty(); }
    // Heap bytes held by the record.
    size_t MemorySize() const { return ranges.capacity() * sizeof(Range) + bytes.capacity(); }
};

// The recorded bytes in which `now` differs from `recorded`; `recorded` is then made
// equal to `now` in them.
DocDelta TakeChanges(MapDocument& recorded, const MapDocument& now);

// Applies the record to `state`: a state equal to one side of the diff (in the
// recorded bytes) becomes the other side.
void ApplyDelta(MapDocument& state, const DocDelta& delta);

// Copies every recorded byte of `from` into `to`; the rest of `to` stays.
void CopyRecordedBytes(const MapDocument& from, MapDocument& to);

// True when every range lies in the wall banks and their counts or on edgeFlagsDirty.
bool OnlyWallBanksOrDirtyFlag(const DocDelta& delta);

// True when the two states, known to differ by `delta`, show the same map: only the
// wall banks' bookkeeping moved (the walls were generated again, unchanged, into the
// other bank) or the edge flags were marked for recomputing.
bool SameVisibleMap(const MapDocument& a, const MapDocument& b, const DocDelta& delta);

// True when the two states, taken under two texture libraries (`namesA` the library's
// names for `a`, `namesB` for `b`), show the same map: every recorded byte is equal
// but the polygons' texture slots and kept names, and those name the same files; the
// walls may have been generated again, unchanged, into the other bank. This is what
// rebuilding the library under an unchanged map leaves behind.
bool SameMapOtherLibrary(const MapDocument& a, const TextureNameTable& namesA, const MapDocument& b,
                         const TextureNameTable& namesB);
