// picture_file.h — the limits a picture must keep before it is decoded: the file read
// only when it is a regular file of a bounded size, and its size, as its header
// claims it, checked before any pixel is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most bytes a picture file may have: far above any picture that makes a texture,
// and little enough to read into memory at once.
constexpr size_t MAX_PICTURE_FILE_SIZE = size_t{128} << 20;

// The most pixels a picture may have (width x height): 32 million, a large photograph;
// decoded it takes 128 MB. Only such a picture is scaled down to a texture.
constexpr int64_t MAX_PICTURE_PIXELS = int64_t{1} << 25;

// Reads the picture file at `path` into `bytes`. False, with `problem` saying why,
// when it is not a regular file (a FIFO or a device is refused without waiting on
// it), cannot be read, or is larger than MAX_PICTURE_FILE_SIZE (refused before a
// byte is read).
bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* problem);

// Why a picture of width x height pixels, as its header claims, is not decoded ("" when
// it may be): empty, more than MAX_PICTURE_PIXELS, or, when it is not to be scaled
// down (`fit` false), larger than a texture page on a side.
std::string PictureSizeProblem(int64_t width, int64_t height, bool fit);
