// picture_reimport.h — a TIM made again from its recorded picture: the same options,
// the same places in video memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textures/picture_sources.h"

// Converts `image` (the source's picture, decoded) with the source's options and puts
// it at the image and colour-table places recorded, checked as a place asked for is
// checked: against the display areas and every texture of the library except the TIM
// itself. The new TIM file's bytes; false with `problem` saying why (the picture no
// longer converts, or grew past its place).
bool ReimportedTim(const PictureSource& source, const RgbaImage& image,
                   const std::vector<VramRect>& displayAreas, std::vector<uint8_t>* bytes,
                   std::string* problem);
