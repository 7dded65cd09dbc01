// texture_reload.cpp — the texture library read again from its folder.
#include "shell/texture_reload.h"

#include <QString>
#include <string>

#include "document/map_textures.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "textures/texture_library.h"
#include "ui/current_texture.h"
#include "ui/editing_state.h"

int ReloadTextureLibrary() {
    // The chosen texture is remembered by its file name before relinking, because its slot number
    // may change when the library is read again; an index outside 0..TextureCount-1 gives an empty
    // name, so no texture is chosen afterwards.
    const std::string chosen = CurrentTexture >= 0 && CurrentTexture < TextureCount
                                   ? std::string(Textures[CurrentTexture].FileName)
                                   : std::string();
    const int missing = RelinkMapTextures(MapFilePath().c_str());
    // An empty name passes -1; otherwise the texture is found again by name.
    SetCurrentTexture(chosen.empty() ? -1 : FindTexture(chosen.c_str()));
    TextureLibraryChanged();
    // The note is refreshed only once hMainWnd is set.
    if (hMainWnd) hMainWnd->ShowTextureFolderNote(QString::fromLocal8Bit(TextureFolderProblem().c_str()));
    return missing;
}
