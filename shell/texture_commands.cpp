// texture_commands.cpp — Texture > Import Image….
#include "shell/texture_commands.h"

#include "browser/import_image_dialog.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"

void ImportImageCommand() {
    FileChooserRequest request{
        DialogOwner(), "Import Image", {ImportImageFilter(), "All Files (*)"}, "", false, true, QString()};
    const QString path = RunFileChooser(request);
    // A cancelled chooser gives an empty path and ends the command here.
    if (path.isEmpty()) return;
    const int slot = ImportImageFile(path);
    // A negative slot means nothing was imported, so the browser is not told.
    if (slot >= 0) TexturesAdded(slot);
}
