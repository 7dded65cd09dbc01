// undo_history.cpp — the steps, their memory bound and the clean point.
#include "document/undo_history.h"

#include <algorithm>
#include <chrono>

#include "document/lighting.h"
#include "document/map_file.h"
#include "document/map_textures.h"

UndoHistory undoHistory;

namespace {

std::vector<SelectionEntry> CurrentSelection() {
    int32_t n = doc.numSelected < 0 ? 0 : (doc.numSelected > MAX_SELECTION ? MAX_SELECTION : doc.numSelected);
    return std::vector<SelectionEntry>(doc.selection, doc.selection + n);
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetSelection(const std::vector<SelectionEntry>& selection) {
    std::copy(selection.begin(), selection.end(), doc.selection);
    doc.numSelected = static_cast<int32_t>(selection.size());
}

// The map file bytes of the document without what is not part of the history: the
// editing height and the view state (top view, camera, render mode, move speed),
// written over `bytes`.
void MapContentBytes(std::vector<uint8_t>& bytes) {
    SerializeMapInto(bytes);
    auto blank = [&](size_t at, size_t length) {
        if (at + length <= bytes.size()) std::fill(bytes.begin() + at, bytes.begin() + at + length, 0);
    };
    blank(4 + 2, 2);                 // workPlane.y
    blank(12, MAP_HEADER_SIZE - 12); // TopX to previewZ
    auto count = [](int32_t n, int32_t capacity) {
        return size_t(n < 0 ? 0 : (n > capacity ? capacity : n));
    };
    const size_t misc = MAP_HEADER_SIZE + 4 + MAP_VERTEX_IMAGE_SIZE * count(doc.numVertices, MAX_VERTICES) +
                        4 + MAP_POLYGON_IMAGE_SIZE * count(doc.numFloors, MAX_FLOORS) + 4 +
                        MAP_VERTEX_IMAGE_SIZE * count(doc.numSideVertices, MAX_SIDE_VERTICES) + 4 +
                        MAP_POLYGON_IMAGE_SIZE * count(doc.numWalls, MAX_WALLS);
    blank(misc + 16, 4 + 4 + 8); // RenderMode, moveSpeed, previewYaw
}

} // namespace

size_t UndoStep::MemorySize() const {
    // A name table is shared by the steps that follow the library change which made it;
    // the step that brought it in holds it.
    const size_t textures = texturesAfter && texturesAfter != texturesBefore ? sizeof(TextureNameTable) : 0;
    return sizeof(UndoStep) + name.capacity() + delta.MemorySize() +
           (selectionBefore.capacity() + selectionAfter.capacity()) * sizeof(SelectionEntry) + textures;
}

UndoHistory::UndoHistory(size_t memoryBound) : clock_(SteadySeconds), bound_(memoryBound) {}

UndoHistory::~UndoHistory() = default;

void UndoHistory::Reset() {
    if (!recorded_) recorded_ = std::make_unique<MapDocument>();
    *recorded_ = doc;
    recordedTextures_ = TexturesNow();
    steps_.clear();
    position_ = 0;
    clean_ = 0;
    depth_ = 0;
    used_ = 0;
    newestJoinKey_.clear();
    keptBytes_.clear();
}

void UndoHistory::EnsureStarted() {
    if (!recorded_) Reset();
}

std::shared_ptr<const TextureNameTable> UndoHistory::TexturesNow() {
    if (!latestTextures_ || !LibraryMatches(*latestTextures_) ||
        latestTextures_->mapFolder != LibraryMapFolder) {
        auto table = std::make_shared<TextureNameTable>();
        TakeTextureNames(table.get());
        latestTextures_ = std::move(table);
    }
    return latestTextures_;
}

void UndoHistory::Begin(const char* name) {
    EnsureStarted();
    if (depth_++ > 0) return;
    pendingName_ = name ? name : "";
    pendingSelection_ = CurrentSelection();
    pendingBytes_ = BytesAtBegin();
    pendingJoinKey_.clear();
}

// The map's bytes as a command begins. Those kept at the end of the newest step serve
// while nothing changed since: the document's recorded part is as the history has it
// (which holds every byte of the map file but the view state) and the library names
// the same files. Otherwise the map is serialised now.
std::vector<uint8_t> UndoHistory::BytesAtBegin() {
    std::vector<uint8_t> kept = std::move(keptBytes_);
    keptBytes_.clear();
    if (!kept.empty() && keptBytesTextures_ && LibraryMatches(*keptBytesTextures_)) {
        DocDelta since = TakeChanges(*recorded_, doc);
        if (since.Empty()) return kept;
        ApplyDelta(*recorded_, since); // the history's state as it was
    }
    if (spareBytes_.capacity() < kept.capacity()) spareBytes_ = std::move(kept);
    return SerializedNow();
}

// The map's bytes now (MapContentBytes), written into the spare buffer's memory.
std::vector<uint8_t> UndoHistory::SerializedNow() {
    std::vector<uint8_t> bytes = std::move(spareBytes_);
    spareBytes_ = {};
    MapContentBytes(bytes);
    return bytes;
}

void UndoHistory::Spare(std::vector<uint8_t> bytes) {
    if (bytes.capacity() > spareBytes_.capacity()) spareBytes_ = std::move(bytes);
}

void UndoHistory::KeepBytes(std::vector<uint8_t> bytes) {
    keptBytes_ = std::move(bytes);
    keptBytesTextures_ = recordedTextures_;
}

void UndoHistory::BeginJoining(const char* name, const char* joinKey) {
    const bool outermost = depth_ == 0;
    Begin(name);
    if (outermost && joinKey) pendingJoinKey_ = joinKey;
}

void UndoHistory::SetClock(Clock clock) {
    clock_ = clock ? clock : SteadySeconds;
}

bool UndoHistory::JoinsNewest() const {
    return !pendingJoinKey_.empty() && pendingJoinKey_ == newestJoinKey_ && position_ > 0 &&
           position_ == static_cast<int>(steps_.size()) && clean_ != position_ &&
           clock_() - newestTime_ < UNDO_JOIN_SECONDS && LibraryMatches(*recordedTextures_);
}

// Folds the changes just recorded (recorded_ already holds them) into the newest step:
// its record becomes the difference between the state before it and now. When that
// difference shows nothing the newest step goes (what remains of it, walls generated
// again into the other bank, joins the next step's record).
bool UndoHistory::JoinNewest(const std::vector<SelectionEntry>& selectionAfter) {
    UndoStep& newest = steps_.back();
    used_ -= newest.MemorySize();
    ApplyDelta(*recorded_, newest.delta); // recorded_ after the newest step, then before it
    newest.delta = TakeChanges(*recorded_, doc);
    newestTime_ = clock_();
    bool showsNothing = newest.delta.Empty();
    if (!showsNothing && OnlyWallBanksOrDirtyFlag(newest.delta)) {
        ApplyDelta(*recorded_, newest.delta);
        showsNothing = SameVisibleMap(*recorded_, doc, newest.delta);
        if (!showsNothing) ApplyDelta(*recorded_, newest.delta);
    }
    if (showsNothing) { // back where the newest step began: it goes, as if never made
        steps_.pop_back();
        --position_;
        newestJoinKey_.clear();
        return false;
    }
    newest.selectionAfter = selectionAfter;
    newest.texturesAfter = recordedTextures_;
    used_ += newest.MemorySize();
    while (used_ > bound_ && position_ > 1)
        DropOldest();
    return true;
}

bool UndoHistory::End() {
    if (depth_ == 0 || --depth_ > 0) return false;
    DocDelta delta = TakeChanges(*recorded_, doc);
    std::vector<uint8_t> before = std::move(pendingBytes_);
    pendingBytes_ = {};
    if (delta.Empty()) {
        Spare(std::move(before));
        return false;
    }
    // A command that leaves the map's bytes as they were (only slot numbers or names
    // kept aside changed, or walls generated again unchanged) makes no step: what it
    // changed stays in the document and joins the next step's record.
    std::vector<uint8_t> after = SerializedNow();
    const bool sameBytes = after == before;
    Spare(std::move(before));
    if (sameBytes) {
        Spare(std::move(after));
        ApplyDelta(*recorded_, delta); // back to the state before the command
        return false;
    }
    // Changes that show nothing (walls generated again unchanged into the other bank)
    // make no step; they stay in the document and join the next step's record.
    if (OnlyWallBanksOrDirtyFlag(delta)) {
        ApplyDelta(*recorded_, delta); // back to the state before the command
        if (SameVisibleMap(*recorded_, doc, delta)) return false;
        ApplyDelta(*recorded_, delta);
    }
    // Nor does a texture library rebuilt under the same map (another texture folder):
    // the slots changed, the files the polygons name did not.
    if (!LibraryMatches(*recordedTextures_)) {
        ApplyDelta(*recorded_, delta);
        if (SameMapOtherLibrary(*recorded_, *recordedTextures_, doc, *TexturesNow())) return false;
        ApplyDelta(*recorded_, delta);
    }

    if (JoinsNewest()) {
        ApplyDelta(*recorded_, delta); // back to the state after the newest step
        if (JoinNewest(CurrentSelection())) KeepBytes(std::move(after));
        return true;
    }

    UndoStep step;
    step.name = std::move(pendingName_);
    step.delta = std::move(delta);
    step.selectionBefore = std::move(pendingSelection_);
    step.selectionAfter = CurrentSelection();
    step.texturesBefore = recordedTextures_;
    step.texturesAfter = TexturesNow();
    recordedTextures_ = step.texturesAfter;

    while (static_cast<int>(steps_.size()) > position_) {
        used_ -= steps_.back().MemorySize();
        steps_.pop_back();
    }
    if (clean_ > position_) clean_ = -1;
    used_ += step.MemorySize();
    steps_.push_back(std::move(step));
    ++position_;
    newestJoinKey_ = std::move(pendingJoinKey_);
    newestTime_ = clock_();
    while (used_ > bound_ && position_ > 1)
        DropOldest();
    KeepBytes(std::move(after));
    return true;
}

void UndoHistory::DropOldest() {
    used_ -= steps_.front().MemorySize();
    steps_.pop_front();
    --position_;
    clean_ = clean_ > 0 ? clean_ - 1 : -1;
}

const char* UndoHistory::UndoName() const {
    return CanUndo() ? steps_[position_ - 1].name.c_str() : "";
}

const char* UndoHistory::RedoName() const {
    return CanRedo() ? steps_[position_].name.c_str() : "";
}

bool UndoHistory::Undo() {
    if (!CanUndo()) return false;
    newestJoinKey_.clear();
    const UndoStep& step = steps_[--position_];
    ApplyDelta(*recorded_, step.delta);
    Restore(step.selectionBefore, step.texturesBefore);
    return true;
}

bool UndoHistory::Redo() {
    if (!CanRedo()) return false;
    newestJoinKey_.clear();
    const UndoStep& step = steps_[position_++];
    ApplyDelta(*recorded_, step.delta);
    Restore(step.selectionAfter, step.texturesAfter);
    return true;
}

// Makes the document the recorded state: whatever changed since without a step (edge
// flags refreshed, walls generated again unchanged) is dropped, the view state and the
// editing height stay, then textures are found again by name when the library
// changed, and the lighting is recomputed.
void UndoHistory::Restore(const std::vector<SelectionEntry>& selection,
                          std::shared_ptr<const TextureNameTable> textures) {
    CopyRecordedBytes(*recorded_, doc);
    keptBytes_.clear();
    SetSelection(selection);
    recordedTextures_ = std::move(textures);
    if (!LibraryMatches(*recordedTextures_)) RetargetTextureIds(*recordedTextures_);
    ComputeVertexLighting();
}

void UndoHistory::SetClean() {
    EnsureStarted();
    clean_ = position_;
}

void UndoHistory::SetMemoryBound(size_t bytes) {
    bound_ = bytes;
    while (used_ > bound_ && position_ > 1)
        DropOldest();
}
