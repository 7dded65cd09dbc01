// picture_sources.cpp — the pictures a texture folder's TIM files were imported from.
#include "textures/picture_sources.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "base/atomic_file.h"

namespace {

// Trailing slashes are stripped, but a lone "/" is kept; an empty folder becomes ".". For example,
// "tex//" gives "tex".
std::string Folder(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    return f.empty() ? "." : f;
}

// The absolute, resolved form of a path that exists; the path itself otherwise.
std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    // realpath fails for a path that does not exist; the unresolved path is then returned as
    // given.
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// `path` relative to the folder `base` (both absolute): "../art/brick.png".
std::string RelativeTo(const std::string& path, const std::string& base) {
    // Empty parts are dropped, so "/a//b/" and "/a/b" split the same way.
    auto parts = [](const std::string& p) {
        std::vector<std::string> out;
        std::stringstream in(p);
        for (std::string part; std::getline(in, part, '/');)
            if (!part.empty()) out.push_back(part);
        return out;
    };
    const std::vector<std::string> to = parts(path), from = parts(base);
    size_t common = 0;
    while (common < to.size() && common < from.size() && to[common] == from[common])
        ++common;
    // With no shared leading component, the path is kept as it is, which is the absolute form the
    // file format allows.
    if (common == 0) return path;
    std::string out;
    // For example, path /home/u/art/brick.png against base /home/u/tims shares two parts. One
    // "../" climbs out of "tims", then "art/brick.png" is appended, giving "../art/brick.png".
    for (size_t i = common; i < from.size(); ++i)
        out += "../";
    for (size_t i = common; i < to.size(); ++i)
        out += to[i] + (i + 1 < to.size() ? "/" : "");
    return out;
}

bool ModifiedAt(const std::string& path, long long* at) {
    struct stat st;
    // Anything but a regular file counts as absent. The time is in nanoseconds (seconds × 10^9
    // plus nanoseconds), so changes within one second still compare.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *at = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000ll + st.st_mtim.tv_nsec;
    return true;
}

bool ReadPair(const std::string& text, int* x, int* y) {
    // Needs two integers separated by a comma, such as "12,34"; text after the second number is
    // ignored.
    return std::sscanf(text.c_str(), "%d,%d", x, y) == 2;
}

std::string Line(const PictureSource& s) {
    // Any depth other than 4- or 8-bit is written as 16.
    const int depth = s.options.depth == TIM_MODE_4BIT ? 4 : s.options.depth == TIM_MODE_8BIT ? 8 : 16;
    char options[160];
    std::snprintf(options, sizeof options, "depth=%d dither=%d semi=%d fit=%d image=%d,%d clut=%d,%d", depth,
                  s.options.dither ? 1 : 0, s.options.semiTransparent ? 1 : 0, s.options.fit ? 1 : 0,
                  s.imageX, s.imageY, s.clutX, s.clutY);
    return s.tim + "\t" + s.picture + "\t" + options + "\n";
}

} // namespace

std::vector<PictureSource> ReadPictureSources(const std::string& folder, std::vector<std::string>* problems) {
    std::vector<PictureSource> sources;
    std::vector<uint8_t> bytes;
    // A missing, unreadable or over-16-MiB file yields an empty list and no problem entry.
    if (!ReadWholeFile(Folder(folder) + "/" + PICTURE_SOURCES_FILE, bytes, nullptr, 16u << 20))
        return sources;
    std::stringstream in(std::string(bytes.begin(), bytes.end()));
    // Every line is counted, notes and blanks included, so a reported number is the line's number
    // in the file.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        PictureSource s;
        // Exactly three tab-separated fields are needed, and the first two must not be empty.
        bool ok = fields.size() == 3 && !fields[0].empty() && !fields[1].empty();
        if (ok) {
            s.tim = fields[0], s.picture = fields[1];
            std::stringstream words(fields[2]);
            int seen = 0;
            for (std::string word; words >> word;) {
                const size_t eq = word.find('=');
                const std::string key = word.substr(0, eq),
                                  value = eq == std::string::npos ? "" : word.substr(eq + 1);
                if (key == "depth") {
                    // An unknown depth value still sets 16-bit but marks the line bad.
                    s.options.depth = value == "4"   ? TIM_MODE_4BIT
                                      : value == "8" ? TIM_MODE_8BIT
                                                     : TIM_MODE_16BIT;
                    ok = ok && (value == "4" || value == "8" || value == "16");
                } else if (key == "dither") {
                    s.options.dither = value == "1";
                } else if (key == "semi") {
                    s.options.semiTransparent = value == "1";
                } else if (key == "fit") {
                    s.options.fit = value == "1";
                } else if (key == "image") {
                    ok = ok && ReadPair(value, &s.imageX, &s.imageY);
                } else if (key == "clut") {
                    ok = ok && ReadPair(value, &s.clutX, &s.clutY);
                } else {
                    // Unknown keys are skipped without counting toward `seen`.
                    continue;
                }
                ++seen;
            }
            // Each known word is counted, repeats included, and the total must be six.
            ok = ok && seen == 6;
        }
        if (!ok) {
            if (problems)
                problems->push_back(std::string(PICTURE_SOURCES_FILE) + " line " + std::to_string(number));
            continue;
        }
        sources.push_back(s);
    }
    return sources;
}

bool RecordPictureSource(const std::string& folder, const std::string& picturePath, const std::string& tim,
                         const ConvertOptions& options, const TimPicture& picture, std::string* problem) {
    // The file is read again so other TIMs' lines are kept. Lines that cannot be read, and the
    // notes, are not carried into the rewrite.
    std::vector<PictureSource> sources = ReadPictureSources(folder);
    PictureSource s;
    s.tim = tim;
    s.picture = RelativeTo(Resolved(picturePath), Resolved(Folder(folder)));
    s.options = options;
    s.options.depth = picture.depth; // as converted, also when the depth was suggested
    s.imageX = picture.x, s.imageY = picture.y;
    s.clutX = picture.clutX, s.clutY = picture.clutY;
    bool replaced = false;
    // Every line naming this TIM is replaced in place, keeping the order; a new TIM is appended at
    // the end.
    for (PictureSource& old : sources)
        if (old.tim == tim) old = s, replaced = true;
    if (!replaced) sources.push_back(s);
    std::string text = "# The pictures the TIM files of this folder were imported from, one a line:\n"
                       "# TIM <tab> picture (relative to this folder) <tab> options. Written by Map Edit.\n";
    for (const PictureSource& one : sources)
        text += Line(one);
    return WriteFileAtomically(Folder(folder) + "/" + PICTURE_SOURCES_FILE,
                               std::vector<uint8_t>(text.begin(), text.end()), problem);
}

std::string PicturePath(const std::string& folder, const PictureSource& source) {
    // A leading '/' marks an absolute path, which is used unchanged.
    if (!source.picture.empty() && source.picture[0] == '/') return source.picture;
    return Folder(folder) + "/" + source.picture;
}

SourceState StateOfSource(const std::string& folder, const PictureSource& source) {
    long long pictureAt = 0, timAt = 0;
    // The picture is checked first, so SOURCE_MISSING wins when both files are gone.
    if (!ModifiedAt(PicturePath(folder, source), &pictureAt)) return SOURCE_MISSING;
    if (!ModifiedAt(Folder(folder) + "/" + source.tim, &timAt)) return SOURCE_TIM_MISSING;
    // Only a strictly later picture counts as newer; equal times are up to date.
    return pictureAt > timAt ? SOURCE_NEWER : SOURCE_UP_TO_DATE;
}

std::vector<PictureSource> ChangedPictureSources(const std::string& folder) {
    std::vector<PictureSource> changed;
    // The sources file is read afresh on each call.
    for (const PictureSource& s : ReadPictureSources(folder))
        if (StateOfSource(folder, s) == SOURCE_NEWER) changed.push_back(s);
    return changed;
}
