// tim_reader.cpp — reads PlayStation TIM images into the texture library's slots.
//
// 4-bit and 8-bit look-up-table images and 16-bit direct-colour images are converted
// to 24-bit RGB; 24-bit images are accepted with their bitmap left unconverted. The
// whole file is checked against its header before the slot is written, and every
// rejection is reported on stderr, one line per file.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/byte_io.h"
#include "textures/tim_reader.h"

namespace {

// The header values and where the pixels start, as read from the file.
struct TimHeader {
    uint32_t id, flags, clutBlockLength;
    TimRect clutRect;
    uint16_t clut[256];
    int clutEntries; // 16, 256, or 0 for direct colour
    int16_t x, y, fileWidth, h;
    int32_t width;     // in pixels
    size_t pixelStart; // offset of the first pixel row
    size_t rowBytes;   // bytes per pixel row in the file
};

void Reject(const char* path, const char* format, long long value) {
    std::fprintf(stderr, format, value, path);
}

// Reads and checks everything but the pixel data. Reports and returns false when the
// file is rejected.
bool ReadHeader(ByteReader& in, const char* path, TimHeader& h) {
    std::memset(&h, 0, sizeof h);
    if (!in.U32(h.id) || !in.U32(h.flags) || !in.U32(h.clutBlockLength)) {
        std::fprintf(stderr, "Header is cut short at offset %zu in %s.  Not a TIM file\n", in.Offset(), path);
        return false;
    }
    const TexelDepth mode = DepthOfFlags(h.flags);
    if ((h.flags & 2) == 0) {
        h.clutEntries = ClutEntries(mode);
        in.I16(h.clutRect.x), in.I16(h.clutRect.y), in.I16(h.clutRect.w), in.I16(h.clutRect.h);
        if (in.Failed()) {
            std::fprintf(stderr, "Colour table is cut short at offset %zu in %s.  File too short\n",
                         in.Offset(), path);
            return false;
        }
        // 16 or 256 entries are taken from the table's start whatever the table's own
        // size; a small image with a shorter table may end before them. Entries past the
        // end of the file are 0; the pixel block is found through the block length.
        const size_t tableStart = in.Offset();
        const size_t available = std::min(in.Remaining() / 2, static_cast<size_t>(h.clutEntries));
        for (size_t i = 0; i < available; ++i)
            in.U16(h.clut[i]);
        const bool tableCut = available < static_cast<size_t>(h.clutEntries);
        // The pixel block starts where the colour table block's length says.
        uint64_t imageHeader = static_cast<uint64_t>(h.clutBlockLength) + 12;
        if (imageHeader > in.Size() || !in.Seek(static_cast<size_t>(imageHeader))) {
            if (tableCut)
                std::fprintf(stderr, "Colour table is cut short at offset %zu in %s.  File too short\n",
                             tableStart + 2 * available, path);
            else
                Reject(path, "Colour table length of %lld is invalid in %s.  Beyond the end of the file\n",
                       h.clutBlockLength);
            return false;
        }
    }
    if (!in.I16(h.x) || !in.I16(h.y) || !in.I16(h.fileWidth) || !in.I16(h.h)) {
        std::fprintf(stderr, "Image header is cut short at offset %zu in %s.  File too short\n", in.Offset(),
                     path);
        return false;
    }
    h.width = h.fileWidth * TexelsPerUnit(mode);
    if (h.width == 0) {
        Reject(path, "Width of %lld is invalid in %s.  The image is empty\n", h.width);
        return false;
    }
    if (h.h == 0) {
        Reject(path, "Height of %lld is invalid in %s.  The image is empty\n", h.h);
        return false;
    }
    if (!IsPowerOfTwo(h.width)) {
        Reject(path, "Width of %lld is invalid in %s.  Not a power of two\n", h.width);
        return false;
    }
    if (!IsPowerOfTwo(h.h)) {
        Reject(path, "Height of %lld is invalid in %s.  Not a power of two\n", h.h);
        return false;
    }
    // The slot's bitmap holds at most 256 x 256 pixels.
    if (h.width > MAX_TEXTURE_SIDE) {
        Reject(path, "Width of %lld is invalid in %s.  More than 256 pixels\n", h.width);
        return false;
    }
    if (h.h > MAX_TEXTURE_SIDE) {
        Reject(path, "Height of %lld is invalid in %s.  More than 256 pixels\n", h.h);
        return false;
    }
    h.pixelStart = in.Offset();
    // A row is its units of two bytes; 24-bit pixels are not read.
    h.rowBytes = mode == TIM_MODE_24BIT ? 0 : static_cast<size_t>(h.width / TexelsPerUnit(mode)) * 2;
    size_t needed = h.rowBytes * static_cast<size_t>(h.h);
    if (needed > in.Remaining()) {
        std::fprintf(stderr,
                     "Pixel data of %zu bytes at offset %zu is cut short in %s.  Only %zu bytes left\n",
                     needed, h.pixelStart, path, in.Remaining());
        return false;
    }
    return true;
}

// Converts the checked pixel rows into the slot's RGB bitmap.
void ConvertPixels(const uint8_t* pixels, const TimHeader& h, TextureSlot& slot) {
    const TexelDepth mode = DepthOfFlags(h.flags);
    uint8_t* out = slot.bitmap;
    size_t count = static_cast<size_t>(h.width) * static_cast<size_t>(h.h);
    for (size_t i = 0; i < count; ++i) {
        uint16_t colour;
        if (mode == TIM_MODE_4BIT) {
            uint8_t b = pixels[i / 2];
            colour = slot.Clut[(i & 1) ? (b >> 4) : (b & 0x0F)]; // low nibble is the left pixel
        } else if (mode == TIM_MODE_8BIT) {
            colour = slot.Clut[pixels[i]];
        } else {
            colour = static_cast<uint16_t>(pixels[2 * i] | (pixels[2 * i + 1] << 8));
        }
        PsxColourToRgb(colour, out + 3 * i);
    }
}

// The slot's FileName for `path`: the path less the texture directory and one
// separator. A path too short for that keeps its last component.
const char* NameInDirectory(const char* path) {
    size_t cut = std::strlen(TextureDirectory) + 1;
    if (std::strlen(path) > cut) return path + cut;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Where each slot's file was found outside the texture directory; "" inside it.
std::string sourcePaths[MAX_TEXTURES];

// Reads a TIM image from memory into slot TextureCount under `fileName`; `source` is
// the slot's TextureSourcePath.
int LoadTimImage(const uint8_t* data, size_t size, const char* path, const char* fileName,
                 const std::string& source = std::string()) {
    if (TextureCount < 0 || TextureCount >= MAX_TEXTURES) {
        std::fprintf(stderr, "Texture library is full (%d textures).  %s is not loaded\n", MAX_TEXTURES,
                     path);
        return -1;
    }
    if (std::strlen(fileName) >= static_cast<size_t>(TEXTURE_NAME_SIZE)) {
        Reject(path, "Name length of %lld is invalid in %s.  Names have at most 79 characters\n",
               static_cast<long long>(std::strlen(fileName)));
        return -1;
    }
    ByteReader in(data, size);
    TimHeader h;
    if (!ReadHeader(in, path, h)) return -1;

    TextureSlot& slot = Textures[TextureCount];
    std::memset(slot.FileName, 0, sizeof slot.FileName);
    std::memcpy(slot.FileName, fileName, std::strlen(fileName));
    slot.TimId = h.id;
    slot.TimFlags = h.flags;
    slot.ClutBlockLength = h.clutBlockLength;
    if (h.clutEntries > 0) { // direct-colour images keep what the slot held
        slot.ClutRect = h.clutRect;
        std::memcpy(slot.Clut, h.clut, sizeof(uint16_t) * static_cast<size_t>(h.clutEntries));
    }
    slot.p = TimRect{h.x, h.y, static_cast<int16_t>(h.width), h.h};
    if (DepthOfFlags(h.flags) != TIM_MODE_24BIT) {
        ConvertPixels(data + h.pixelStart, h, slot);
        const size_t words = h.rowBytes * static_cast<size_t>(h.h) / 2;
        for (size_t i = 0; i < words; ++i)
            slot.words[i] =
                static_cast<uint16_t>(data[h.pixelStart + 2 * i] | data[h.pixelStart + 2 * i + 1] << 8);
    }
    slot.TexId = TextureCount;
    sourcePaths[TextureCount] = source;
    return TextureCount++;
}

} // namespace

bool IsPowerOfTwo(int32_t n) {
    uint32_t bits = static_cast<uint32_t>(n);
    return (bits & (bits - 1)) == 0;
}

int SlotRowWords(const TextureSlot& slot) {
    const TexelDepth depth = DepthOfFlags(slot.TimFlags);
    return depth == TIM_MODE_24BIT ? 0 : slot.p.w / TexelsPerUnit(depth);
}

void PsxColourToRgb(uint16_t colour, uint8_t rgb[3]) {
    rgb[0] = static_cast<uint8_t>((colour & 0x1F) * 8);
    rgb[1] = static_cast<uint8_t>(((colour >> 5) & 0x1F) * 8);
    rgb[2] = static_cast<uint8_t>(((colour >> 10) & 0x1F) * 8);
}

int LoadTimFromBytes(const uint8_t* data, size_t size, const char* path) {
    return LoadTimImage(data, size, path, NameInDirectory(path));
}

// Reads the file `path` into the next slot; `source` as for LoadTimImage. A file that
// is not a regular file or is larger than any TIM is refused before it is read.
// A file that does not exist is not reported: looking for one is how a texture is found.
static int LoadTimFile(const char* path, const char* fileName, const std::string& source) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, &error, MAX_TIM_FILE_SIZE)) {
        if (error != std::strerror(ENOENT))
            std::fprintf(stderr, "File %s is not read.  %s\n", path, error.c_str());
        return -1;
    }
    return LoadTimImage(bytes.data(), bytes.size(), path, fileName, source);
}

int LoadTim(const char* path) {
    return LoadTimFile(path, NameInDirectory(path), std::string());
}

int LoadTimNamed(const char* path, const char* fileName) {
    return LoadTimFile(path, fileName, path);
}

const char* TextureSourcePath(int slot) {
    return slot >= 0 && slot < MAX_TEXTURES ? sourcePaths[slot].c_str() : "";
}
