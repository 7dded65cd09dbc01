// byte_io.h — little-endian reading and writing, the one place the file formats'
// byte order is handled.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writes little-endian values into a block of bytes set aside beforehand
// (ByteWriter::Block), without growing anything: a table of fixed-size records is
// written in one go. The writer must not run past the block's end.
class ByteBlock {
public:
    ByteBlock(uint8_t* begin, size_t size) : at_(begin), end_(begin + size) {}

    void U8(uint8_t v) { Little<1>(v); }
    void U16(uint16_t v) { Little<2>(v); }
    void U32(uint32_t v) { Little<4>(v); }
    void U64(uint64_t v) { Little<8>(v); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        U64(u);
    }
    void Bytes(const void* data, size_t n) {
        assert(n <= Left());
        std::memcpy(at_, data, n);
        at_ += n;
    }
    // Bytes of the block not written yet.
    size_t Left() const { return static_cast<size_t>(end_ - at_); }

private:
    // Stores the low N bytes of v, lowest first (made in a local array and copied at
    // once, which the compiler turns into one store).
    template <size_t N>
    void Little(uint64_t v) {
        assert(N <= Left());
        uint8_t image[N];
        for (size_t i = 0; i < N; ++i)
            image[i] = static_cast<uint8_t>(v >> (8 * i));
        std::memcpy(at_, image, N);
        at_ += N;
    }

    uint8_t* at_;
    uint8_t* end_;
};

// Appends little-endian values to a growing byte buffer.
class ByteWriter {
public:
    std::vector<uint8_t> bytes;

    // Appends `n` bytes and returns a writer for them; the writer is good until the
    // next append.
    ByteBlock Block(size_t n) {
        const size_t at = bytes.size();
        bytes.resize(at + n);
        return ByteBlock(bytes.data() + at, n);
    }

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Append(&ByteBlock::U16, v); }
    void U32(uint32_t v) { Append(&ByteBlock::U32, v); }
    void U64(uint64_t v) { Append(&ByteBlock::U64, v); }
    void I16(int16_t v) { Append(&ByteBlock::I16, v); }
    void I32(int32_t v) { Append(&ByteBlock::I32, v); }
    void F32(float v) { Append(&ByteBlock::F32, v); }
    void F64(double v) { Append(&ByteBlock::F64, v); }
    void Bytes(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    size_t Size() const { return bytes.size(); }

private:
    // Appends v as the block's `put` writes it.
    template <typename T>
    void Append(void (ByteBlock::*put)(T), T v) {
        uint8_t image[sizeof(T)];
        ByteBlock block(image, sizeof image);
        (block.*put)(v);
        bytes.insert(bytes.end(), image, image + sizeof image);
    }
};

// Reads little-endian values from a byte range with explicit bounds. A read past the
// end fails (returns false), leaves the output at 0 and marks the reader failed; the
// offset of the first failure is kept for messages.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Offset() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    bool Failed() const { return failed_; }

    bool Bytes(void* out, size_t n) {
        if (failed_ || n > size_ - pos_) {
            failed_ = true;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool Skip(size_t n) {
        if (failed_ || n > size_ - pos_) return failed_ = true, false;
        pos_ += n;
        return true;
    }
    bool Seek(size_t offset) {
        if (offset > size_) return failed_ = true, false;
        pos_ = offset;
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        bool ok = Bytes(b, 2);
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return ok;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        bool ok = Bytes(b, 4);
        v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return ok;
    }
    bool U64(uint64_t& v) {
        uint32_t lo, hi;
        bool ok = U32(lo) && U32(hi);
        v = ok ? (static_cast<uint64_t>(hi) << 32) | lo : 0;
        return ok;
    }
    bool I16(int16_t& v) {
        uint16_t u;
        bool ok = U16(u);
        v = static_cast<int16_t>(u);
        return ok;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        bool ok = U32(u);
        v = static_cast<int32_t>(u);
        return ok;
    }
    bool F32(float& v) {
        uint32_t u;
        bool ok = U32(u);
        std::memcpy(&v, &u, 4);
        return ok;
    }
    bool F64(double& v) {
        uint64_t u;
        bool ok = U64(u);
        std::memcpy(&v, &u, 8);
        return ok;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};
