// key_index.h — a hash index from 64-bit keys to the values filed under each key, kept
// in the order they were added, so a walk of one key's values sees them in table order.
#pragma once

#include <cstdint>
#include <vector>

class KeyIndex {
public:
    // Empties the index and makes room for about `expectedValues` values without growing.
    void Reset(int expectedValues);
    // Files `value` under `key`, after the values already filed there.
    void Add(uint64_t key, int32_t value);
    // Files `value` under `key` unless it is already the last value filed there.
    void AddOnce(uint64_t key, int32_t value);
    // The first entry filed under `key`, or -1. Walk on with Next; read with Value.
    int32_t First(uint64_t key) const;
    int32_t Next(int32_t entry) const { return entries_[entry].next; }
    int32_t Value(int32_t entry) const { return entries_[entry].value; }
    int32_t Size() const { return static_cast<int32_t>(entries_.size()); }

  private:
    struct Slot {
        uint64_t key;
        int32_t head;  // first entry, -1 for an empty slot
        int32_t tail;  // last entry
    };
    struct Entry {
        int32_t value;
        int32_t next; // the next entry under the same key, -1 after the last
    };
    // The slot holding `key`, or the empty slot where it belongs.
    uint32_t Find(uint64_t key) const;
    // Makes room for one more key; the slot found for a key afterwards stays valid.
    void Reserve();
    // Files `value` under `key`, whose slot is s.
    void Append(uint32_t s, uint64_t key, int32_t value);
    void Grow();

    std::vector<Slot> slots_;
    uint32_t mask_ = 0;
    int32_t usedSlots_ = 0;
    std::vector<Entry> entries_;
};

// Key of a point in the ground plane (x and z).
inline uint32_t GroundKey(int16_t x, int16_t z) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | static_cast<uint16_t>(z);
}
// Key of a point in space (x, y and z).
inline uint64_t SpaceKey(int16_t x, int16_t y, int16_t z) {
    return (static_cast<uint64_t>(static_cast<uint16_t>(y)) << 32) | GroundKey(x, z);
}
// Key of the segment between two ground points, the same in both directions.
inline uint64_t SegmentKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}
