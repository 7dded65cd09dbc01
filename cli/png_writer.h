// png_writer.h — a small PNG encoder for 8-bit RGB images, using stored
// (uncompressed) deflate blocks so that it needs no compression library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// CRC-32 (the polynomial PNG and zip use) of `size` bytes.
uint32_t Crc32(const uint8_t* data, size_t size);
// Adler-32 checksum of `size` bytes, as the zlib stream ends with.
uint32_t Adler32(const uint8_t* data, size_t size);

// The PNG file of a width x height RGB image whose rows are packed (3 bytes a pixel).
// Width and height must be at least 1.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb);
