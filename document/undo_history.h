// undo_history.h — the editor's undo and redo: every change to the map is one named
// step; undo brings back the document as it was before the step, redo as it was after.
//
// The steps the editor records, their names and what each covers are listed in
// document/map_edits.h: each edit is a function there that opens and closes its own
// step. Every change to the map's tables must happen inside a step: a change made
// outside one joins the next step, or is dropped by the next undo or redo. Made outside
// a step and kept: the selection, the view state and the editing height; edge flags
// refreshed and walls generated again unchanged are recomputations and may happen
// anywhere.
// Edits repeated in quick succession (the toolbox's Up/Dn on one edge, Raise and
// Lower Selection) begin with BeginJoining and a key naming what they repeat on, so a
// run of clicks undoes as one step.
// End() records nothing when the command changed nothing, so a refused or cancelled
// command needs no special case. Selection commands, camera, zoom, panning, render
// mode, move speed and the editing height are not steps: call nothing for them.
// After Undo() or Redo() the document is complete (walls, edge flags, lighting,
// selection); the editor repaints its views and updates the title and the menu texts
// (UndoName / RedoName, CanUndo / CanRedo, IsClean for "modified").
// A texture library rebuilt outside Open (another texture folder) needs no call here:
// take TakeTextureNames before the rebuild and call RetargetTextureIds after it, as Open
// finds the textures by name; steps recorded under the old library find theirs by name.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "document/library_names.h"
#include "document/undo_record.h"

// Quick repeats of one command become one step: a step begun with BeginJoining joins
// the newest step when that one had the same join key and was recorded (or last joined)
// less than this many seconds before.
constexpr double UNDO_JOIN_SECONDS = 1.0;

// Memory the steps may hold together before the oldest are dropped: 500 steps that each
// replace every recorded byte of a full map (about 850 KiB, an Open of another full map)
// fit; an edit of a full map's tiles or textures takes a few to a few hundred KiB.
constexpr size_t UNDO_MEMORY_BOUND = size_t(512) << 20;

// One step: the changed bytes, the selection on both sides and the texture library's
// names on both sides (textures are found again by name when the library changed).
struct UndoStep {
    std::string name;
    DocDelta delta;
    std::vector<SelectionEntry> selectionBefore, selectionAfter;
    std::shared_ptr<const TextureNameTable> texturesBefore, texturesAfter;
    // Bytes the step holds: heap included, and the library's name table when the step
    // brought in a new one (the steps after it share that table).
    size_t MemorySize() const;
};

class UndoHistory {
  public:
    explicit UndoHistory(size_t memoryBound = UNDO_MEMORY_BOUND);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Forgets every step and takes the document as it is now as the clean start.
    // Done by the first Begin when never called.
    void Reset();

    // Before a command: remembers the selection. Nested calls count; only the
    // outermost Begin/End pair records.
    void Begin(const char* name);
    // Like Begin; when the step is recorded and the newest step (nothing undone or
    // redone since, not the clean point) was recorded with the same non-empty joinKey
    // less than UNDO_JOIN_SECONDS before, the two become one step with the earlier
    // name. A joined step that ends where the earlier one began is dropped.
    void BeginJoining(const char* name, const char* joinKey);
    // After it: records a step named as Begin said when the map changed, that is when
    // its file bytes (the view state and the editing height aside) differ from those
    // at Begin (drops the steps that could be redone). Returns true when a step was
    // recorded, or joined to the newest one (also when the joined step ended where it
    // began and went): the history and the map changed and the editor shows it.
    bool End();
    bool Recording() const { return depth_ > 0; }

    bool CanUndo() const { return depth_ == 0 && position_ > 0; }
    bool CanRedo() const { return depth_ == 0 && position_ < static_cast<int>(steps_.size()); }
    // Name of the step Undo / Redo would take; "" when there is none.
    const char* UndoName() const;
    const char* RedoName() const;
    // Restore the document as it was before / after the step. False when there is no
    // step to take or a command is being recorded.
    bool Undo();
    bool Redo();

    // Marks the document as it is now as the saved (or opened) one.
    void SetClean();
    // True while the document is at the point last marked clean (by undo, redo or
    // because nothing was recorded since); false for good once that point was dropped.
    bool IsClean() const { return clean_ == position_; }

    // The clock joining reads, in seconds (a steady clock unless a test sets another).
    using Clock = double (*)();
    void SetClock(Clock clock);

    void SetMemoryBound(size_t bytes);
    size_t MemoryBound() const { return bound_; }
    size_t MemoryUsed() const { return used_; }
    int StepCount() const { return static_cast<int>(steps_.size()); }
    int Position() const { return position_; } // steps that can be undone
    const UndoStep& Step(int i) const { return steps_[i]; }

  private:
    void EnsureStarted();
    void Restore(const std::vector<SelectionEntry>& selection,
                 std::shared_ptr<const TextureNameTable> textures);
    std::shared_ptr<const TextureNameTable> TexturesNow();
    void DropOldest();
    bool JoinsNewest() const;
    bool JoinNewest(const std::vector<SelectionEntry>& selectionAfter);
    std::vector<uint8_t> BytesAtBegin();
    std::vector<uint8_t> SerializedNow();
    void KeepBytes(std::vector<uint8_t> bytes);
    // Keeps a buffer no longer needed for the next serialisation (the larger one).
    void Spare(std::vector<uint8_t> bytes);

    std::unique_ptr<MapDocument> recorded_; // the document as the history has it at position_
    std::shared_ptr<const TextureNameTable> recordedTextures_; // the library names recorded_ was taken under
    std::shared_ptr<const TextureNameTable> latestTextures_;   // the last name table made
    std::deque<UndoStep> steps_;
    int position_ = 0;
    int clean_ = 0; // position of the clean state; -1 when it was dropped or replaced
    int depth_ = 0;
    std::string pendingName_;
    std::vector<SelectionEntry> pendingSelection_;
    std::string pendingJoinKey_;
    std::string newestJoinKey_; // join key of the newest step; "" when it may not be joined
    double newestTime_ = 0;     // when the newest step was recorded or last joined
    Clock clock_;
    std::vector<uint8_t> pendingBytes_; // the map's bytes (view state aside) when the command began
    // The map's bytes at the end of the newest step, while recorded_ is the document as
    // that step left it; empty when not known. The next command starts from them unless
    // the document or the library's names changed since.
    std::vector<uint8_t> keptBytes_;
    std::shared_ptr<const TextureNameTable> keptBytesTextures_; // the names keptBytes_ were made under
    // A buffer of map bytes no longer wanted, whose memory the next serialisation uses
    // (a full map's bytes would otherwise be allocated and faulted in afresh each time).
    std::vector<uint8_t> spareBytes_;
    size_t bound_;
    size_t used_ = 0;
};

// The editor's history, alive until the program ends.
extern UndoHistory undoHistory;
