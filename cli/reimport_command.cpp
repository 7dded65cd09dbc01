// reimport_command.cpp — mapedit-cli reimport.
#include "cli/reimport_command.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "base/atomic_file.h"
#include "base/format_text.h"
#include "cli/cli_commands.h"
#include "cli/png_file.h"
#include "textures/picture_reimport.h"
#include "textures/picture_sources.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"
#include "textures/vram.h"

int RunReimport(const std::string& dir, bool otherLibrary) {
    struct stat st;
    // A missing path and a file that is not a folder are refused alike, before any picture or
    // texture is read.
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        Fail("\"" + dir + "\" is not a folder");
        return EXIT_BAD_INPUT;
    }
    std::vector<std::string> problems;
    const std::vector<PictureSource> sources = ReadPictureSources(dir, &problems);
    // A source record that cannot be read is reported and dropped; the others still go ahead.
    for (const std::string& p : problems)
        Fail(p + " cannot be read; it is skipped");
    // The library whose other textures a re-imported one must not cover: the folder's
    // own, or the one --textures names.
    if (!otherLibrary && !SetTextureDirectory(dir.c_str())) {
        Fail("the folder's name \"" + dir + "\" is too long");
        return EXIT_BAD_INPUT;
    }
    // The count is zeroed before the scan so that the library holds only what this scan finds in
    // TextureDirectory.
    TextureCount = 0;
    ScanTextureDirectory(TextureDirectory);
    std::string folder = dir;
    // With a trailing slash, folder + s.tim is a path: "maps" becomes "maps/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    int done = 0, refused = 0;
    for (const PictureSource& s : sources) {
        const std::string tim = PrintableText(s.tim, false), picture = PrintableText(s.picture, false);
        // Only SOURCE_NEWER goes on to the re-import. Up-to-date sources pass silently; missing
        // pictures and TIMs are printed and skipped.
        switch (StateOfSource(dir, s)) {
        case SOURCE_UP_TO_DATE:
            continue;
        case SOURCE_MISSING:
            std::printf("%s: its picture %s is missing; skipped\n", tim.c_str(), picture.c_str());
            continue;
        case SOURCE_TIM_MISSING:
            std::printf("%s: the TIM is gone; skipped\n", tim.c_str());
            continue;
        case SOURCE_NEWER:
            break;
        }
        std::string problem;
        RgbaImage image;
        // Each step runs only if the ones before succeeded, so `problem` holds the first failure's
        // reason. The TIM file is written only once the picture is read and converted.
        bool ok = ReadPngPicture(PicturePath(dir, s), s.options.fit, &image, &problem) == PNG_READ;
        std::vector<uint8_t> tim_bytes;
        ok = ok && ReimportedTim(s, image, DisplayAreas, &tim_bytes, &problem);
        ok = ok && WriteFileAtomically(folder + s.tim, tim_bytes, &problem);
        if (!ok) {
            Fail(s.tim + " is left as it was: " + problem);
            ++refused;
            continue;
        }
        std::printf("%s: re-imported from %s\n", tim.c_str(), picture.c_str());
        ++done;
    }
    // Skipped sources do not count, so a folder whose only changes are missing pictures still
    // prints "up to date".
    if (done == 0 && refused == 0) std::printf("up to date\n");
    // One refusal makes the exit status EXIT_REFUSED even when other TIMs were re-imported.
    return refused ? EXIT_REFUSED : EXIT_DONE;
}
