// picture_reimport_command.cpp — Texture > Re-import Changed Pictures.
#include "shell/picture_reimport_command.h"

#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/host.h"
#include "browser/picture_reading.h"
#include "shell/texture_watch.h"
#include "textures/picture_reimport.h"
#include "textures/picture_sources.h"
#include "textures/texture_library.h"
#include "textures/vram.h"
#include "ui/view_host.h"

void ReimportChangedPictures() {
    // Ends the folder with '/' so that folder + s.tim and PicturePath name files inside it; an
    // empty folder stays empty, so the paths are then relative.
    std::string folder = TextureDirectory;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::vector<PictureSource> changed = ChangedPictureSources(folder);
    // With nothing changed, only the status line is set: no library rebuild and no message box.
    if (changed.empty()) {
        SetStatusText("Every texture is as new as its picture");
        return;
    }
    int done = 0;
    std::string refused;
    for (const PictureSource& s : changed) {
        RgbaImage image;
        std::vector<uint8_t> bytes;
        std::string problem;
        // The three steps short-circuit: a picture that cannot be read is never converted, and a
        // TIM is written only after its conversion succeeded. A failure at any step leaves that
        // TIM's file as it was, with `problem` holding that step's reason.
        if (ReadPictureRgba(QString::fromStdString(PicturePath(folder, s)), s.options.fit, &image, &problem) &&
            ReimportedTim(s, image, DisplayAreas, &bytes, &problem) &&
            WriteFileAtomically(folder + s.tim, bytes, &problem)) {
            ++done;
            continue;
        }
        // Each refused texture adds a line of its own, "\n<tim>: <problem>", which the closing
        // message box shows under its heading.
        refused += "\n" + s.tim + ": " + problem;
    }
    // The library is rebuilt only when at least one TIM file was rewritten.
    if (done > 0) RebuildTextureLibrary();
    // For example, done 1 gives "1 texture re-imported from its picture". When every picture was
    // refused, done is 0 and the line reads "0 textures re-imported from their pictures".
    const std::string text = std::to_string(done) + (done == 1 ? " texture" : " textures") +
                             " re-imported from " + (done == 1 ? "its picture" : "their pictures");
    SetStatusText(text.c_str());
    if (!refused.empty()) {
        const std::string message = "These textures are left as they were:" + refused;
        HostMessageBox(message.c_str(), "Re-import Changed Pictures", true, ICON_WARNING);
    }
}
