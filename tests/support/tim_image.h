// tim_image.h — a TIM image as the tests write it, turned into the file's bytes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/byte_io.h"
#include "textures/texture_library.h"

// A TIM image: header values, look-up table and pixel bytes.
struct Tim {
    uint32_t flags = TIM_MODE_16BIT;
    std::vector<uint16_t> clut; // written when bit 1 of flags is clear
    int16_t clutX = 320, clutY = 480, clutW = 16, clutH = 1;
    int16_t x = 640, y = 0;
    int16_t fileWidth = 0, height = 0; // width in 16-bit units, as the file holds it
    std::vector<uint8_t> pixels;
    int extraClutBytes = 0; // further look-up-table rows the reader must skip

    std::vector<uint8_t> Bytes() const {
        ByteWriter out;
        out.U32(0x10);
        out.U32(flags);
        if ((flags & 2) == 0) {
            out.U32(static_cast<uint32_t>(12 + 2 * clut.size() + extraClutBytes));
            out.I16(clutX), out.I16(clutY), out.I16(clutW), out.I16(clutH);
            for (uint16_t c : clut)
                out.U16(c);
            out.Zeros(static_cast<size_t>(extraClutBytes));
            out.U32(static_cast<uint32_t>(12 + pixels.size()));
        } else {
            out.U32(static_cast<uint32_t>(12 + pixels.size()));
        }
        out.I16(x), out.I16(y), out.I16(fileWidth), out.I16(height);
        out.Bytes(pixels.data(), pixels.size());
        return std::move(out.bytes);
    }
};
