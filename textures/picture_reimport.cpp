// picture_reimport.cpp — a TIM made again from its recorded picture.
#include "textures/picture_reimport.h"

#include "textures/vram_place.h"

bool ReimportedTim(const PictureSource& source, const RgbaImage& image,
                   const std::vector<VramRect>& displayAreas, std::vector<uint8_t>* bytes,
                   std::string* problem) {
    TimPicture picture;
    if (!ConvertToTim(image, source.options, picture, problem)) return false;
    // Everything but the TIM's own image and colour table.
    const std::string own = "\"" + source.tim + "\"";
    std::vector<VramOccupant> taken;
    for (VramOccupant& o : LibraryOccupants(displayAreas))
        if (o.what.size() < own.size() || o.what.compare(o.what.size() - own.size(), own.size(), own) != 0)
            taken.push_back(std::move(o));
    // The places start at the recorded x, y with no size; PlaceTexture checks those places and
    // writes the final ones back into these two rectangles.
    VramRect imagePlace{source.imageX, source.imageY, 0, 0}, clutPlace{source.clutX, source.clutY, 0, 0};
    std::string why;
    // The width is passed in video-memory units. For example, a 64-texel-wide 4-bit picture at
    // four texels a unit takes 16 units.
    if (!PlaceTexture(picture.width / TexelsPerUnit(picture.depth), picture.height, picture.depth,
                      static_cast<int>(picture.clut.size()), taken, true, !picture.clut.empty(), &imagePlace,
                      &clutPlace, &why)) {
        if (problem)
            *problem = "the picture, now " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + ", no longer fits its place: " + why;
        return false;
    }
    // The settled places go into the picture before it is serialised, so the new file's header
    // carries them.
    picture.x = imagePlace.x, picture.y = imagePlace.y;
    picture.clutX = clutPlace.x, picture.clutY = clutPlace.y;
    *bytes = TimFileBytes(picture);
    return true;
}
