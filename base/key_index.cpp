// key_index.cpp — open-addressing hash index from 64-bit keys to chains of values.
#include "base/key_index.h"

namespace {

// Mixes all 64 bits before the low 32 are kept, so SpaceKeys that differ only in y (bits 32 to 47)
// still spread over the slots once masked.
uint32_t Hash(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return static_cast<uint32_t>(key);
}

}  // namespace

// The slot count is a power of two, at least 16 and at least twice expectedValues, so `& mask_`
// works as a modulo and at most half the slots fill before Grow. For 100 values: 16, 32, 64, 128,
// 256 gives 256 slots and mask 255.
void KeyIndex::Reset(int expectedValues) {
    uint32_t size = 16;
    while (size < static_cast<uint32_t>(expectedValues) * 2u) size <<= 1;
    slots_.assign(size, Slot{0, -1, -1});
    mask_ = size - 1;
    usedSlots_ = 0;
    entries_.clear();
    entries_.reserve(expectedValues > 0 ? expectedValues : 0);
}

// Linear probing. The loop ends because Reserve keeps the table at most half full, so an empty
// slot always exists; slots_ must not be empty here.
uint32_t KeyIndex::Find(uint64_t key) const {
    uint32_t s = Hash(key) & mask_;
    while (slots_[s].head != -1 && slots_[s].key != key) s = (s + 1) & mask_;
    return s;
}

// Only the slots move: head and tail are indices into entries_, which is untouched, so every chain
// survives rehashing under the new mask_.
void KeyIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const uint32_t size = static_cast<uint32_t>(old.size()) * 2u;
    slots_.assign(size, Slot{0, -1, -1});
    mask_ = size - 1;
    for (const Slot& slot : old)
        if (slot.head != -1) slots_[Find(slot.key)] = slot;
}

// Runs before Find, so a slot index found afterwards is not moved by growth. The first use sets up
// 16 slots. With 16 slots and 8 used, (8+1)*2 = 18 > 16, so the table doubles to 32.
void KeyIndex::Reserve() {
    if (slots_.empty()) Reset(0);
    if (static_cast<uint32_t>(usedSlots_ + 1) * 2u > slots_.size()) Grow();
}

// A new key claims its empty slot and counts as used; a known key links the entry after its tail,
// keeping insertion order in O(1).
void KeyIndex::Append(uint32_t s, uint64_t key, int32_t value) {
    const int32_t entry = static_cast<int32_t>(entries_.size());
    entries_.push_back(Entry{value, -1});
    Slot& slot = slots_[s];
    if (slot.head == -1) {
        slot = Slot{key, entry, entry};
        ++usedSlots_;
    } else {
        entries_[slot.tail].next = entry;
        slot.tail = entry;
    }
}

void KeyIndex::Add(uint64_t key, int32_t value) {
    Reserve();
    Append(Find(key), key, value);
}

// Only the tail is compared, so 3, 3 is filed once but 3, 5, 3 files all three.
void KeyIndex::AddOnce(uint64_t key, int32_t value) {
    Reserve();
    const uint32_t s = Find(key);
    if (slots_[s].head != -1 && entries_[slots_[s].tail].value == value) return;
    Append(s, key, value);
}

int32_t KeyIndex::First(uint64_t key) const {
    // Before any Add or Reset the table is empty and no hashing is done; a missing key finds an
    // empty slot whose head is -1.
    if (slots_.empty()) return -1;
    return slots_[Find(key)].head;
}
