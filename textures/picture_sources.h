// picture_sources.h — the pictures a texture folder's TIM files were imported from,
// kept in a small text file in the folder (PICTURE_SOURCES_FILE), so that a TIM can be
// made again from its picture when the picture changes.
//
// One line a TIM, tab-separated: the TIM's file name, the picture's path relative to
// the folder (absolute when it lies on no common path), then the options as
// key=value words: depth=4|8|16 dither=0|1 semi=0|1 fit=0|1 image=X,Y clut=X,Y. Lines
// starting with '#' are notes. The file is rewritten whole at each import.
#pragma once

#include <string>
#include <vector>

#include "textures/tim_convert.h"

constexpr const char* PICTURE_SOURCES_FILE = "picture-sources.txt";

struct PictureSource {
    std::string tim;     // the TIM's file name in the folder
    std::string picture; // as written: relative to the folder, or absolute
    ConvertOptions options;
    int imageX = 0, imageY = 0; // the image's place in video memory, units
    int clutX = 0, clutY = 0;   // the colour table's (4- and 8-bit)
};

// The sources recorded in `folder` (a missing file holds none). A line that cannot be
// read is skipped and named in `problems` when given.
std::vector<PictureSource> ReadPictureSources(const std::string& folder,
                                              std::vector<std::string>* problems = nullptr);

// Records (or replaces, by TIM name) the source of a TIM just written into `folder`
// from the picture at `picturePath` (as the user gave it) with its options and places.
// False, with `problem` saying why, when the file cannot be written.
bool RecordPictureSource(const std::string& folder, const std::string& picturePath, const std::string& tim,
                         const ConvertOptions& options, const TimPicture& picture, std::string* problem);

// The picture's path as the program opens it: `source.picture` joined to `folder`
// when relative.
std::string PicturePath(const std::string& folder, const PictureSource& source);

// Where a recorded source stands against its TIM.
enum SourceState {
    SOURCE_UP_TO_DATE,  // the TIM is as new as its picture or newer
    SOURCE_NEWER,       // the picture changed after the TIM was written
    SOURCE_MISSING,     // the picture is gone
    SOURCE_TIM_MISSING, // the TIM is gone (nothing to re-import over)
};
SourceState StateOfSource(const std::string& folder, const PictureSource& source);

// The recorded sources of `folder` whose pictures are newer than their TIMs.
std::vector<PictureSource> ChangedPictureSources(const std::string& folder);
