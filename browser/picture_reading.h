// picture_reading.h — a picture file read as Import Image reads it: refused before it
// is decoded when it is not a regular file, too large a file or too large a picture,
// then decoded by Qt (every format Qt reads) into RGBA pixels.
#pragma once

#include <QString>
#include <string>

#include "textures/tim_convert.h"

// Reads `path` into `image`. `fit`: the picture will be scaled down, so only the
// library's largest picture limits it. False with `problem` saying why.
bool ReadPictureRgba(const QString& path, bool fit, RgbaImage* image, std::string* problem);
