// texture_watch.h — the texture library reloaded when its TIM files change on disk: a
// file written, replaced by rename, removed or added in the texture folder (or in the
// map's folder, where textures missing from the library were found).
#pragma once

class QLabel;
class QObject;

// How long changes are gathered before the library is rebuilt once.
constexpr int TEXTURE_WATCH_GATHER_MS = 300;

// Starts watching, for the life of `owner` (the frame). The folders followed are the
// texture folder and the map's folder as they are at each moment: switching the folder
// in the Settings dialog or opening a map elsewhere moves the watch with them. Only
// changes to TIM files rebuild the library (other files coming and going cost one
// look at the folder's TIM files); the rebuild is the one switching the folder makes:
// polygons keep their textures by name, the map's bytes and the undo history stay as
// they are, and a TIM that cannot be read is named on the status line. While a modal
// dialog is open the rebuild waits for it to close.
void WatchTextureFiles(QObject* owner);

// The number of rebuilds the watch has made (for the tests).
int TextureWatchRebuilds();

// Rebuilds the library from its folder now, as a change on disk does (for a command
// that has just written TIM files).
void RebuildTextureLibrary();

// The status bar's field "2 textures have newer pictures" (made by WatchTextureFiles on
// the frame's status bar; hidden while no recorded picture is newer than its TIM).
QLabel* NewerPicturesField();
