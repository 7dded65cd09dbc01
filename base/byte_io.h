// byte_io.h — little-endian reading and writing, the one place the file formats'
// byte order is handled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Appends little-endian values to a growing byte buffer.
class ByteWriter {
public:
    std::vector<uint8_t> bytes;

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Little(v, 2); }
    void U32(uint32_t v) { Little(v, 4); }
    void U64(uint64_t v) { Little(v, 8); }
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
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    size_t Size() const { return bytes.size(); }

private:
    // Appends the low `n` bytes of v, lowest first.
    void Little(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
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
