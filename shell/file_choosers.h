// file_choosers.h — the map and texture file choosers, behind a seam that tests
// replace, the opening and saving of a chosen map file, and Texture > Import.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QWidget;

constexpr int CHOOSE_SAVE = 1; // ChooseMapFile mode: save chooser
constexpr int CHOOSE_OPEN = 2; // ChooseMapFile mode: open chooser

// What a file chooser is asked to show.
struct FileChooserRequest {
    QWidget* owner;
    QString title;
    QStringList filters;   // "Name (*.ext)" entries, the first selected
    QString defaultSuffix; // appended to a typed name without extension
    bool save;             // save chooser (no question before replacing a file)
    bool mustExist;        // the chosen file must exist
    QString initialPath;   // file name the chooser starts with
    QString directory = {}; // folder the chooser starts in ("": its own choice)
};

// Runs a chooser and returns the chosen path, or "" when the user cancelled.
using FileChooserFn = QString (*)(const FileChooserRequest& request);
// The chooser every command uses; tests put their own here.
extern FileChooserFn RunFileChooser;
// The real chooser, a QFileDialog.
QString RunFileDialog(const FileChooserRequest& request);

// The map chooser: "Map files" / "All Files", default extension "map"; mode
// CHOOSE_SAVE or CHOOSE_OPEN. Returns the path, or "" when cancelled.
std::string ChooseMapFile(QWidget* owner, const char* title, int mode);

// Texture > Import: the user chooses a TIM file, which is opened and closed again;
// the texture library does not change. A cancelled chooser is reported.
void ImportTexture();
// The file the import chooser chose last (its next starting file).
const std::string& LastImportedTexture();

// Opens the map file `path` as File > Open does once a file is chosen: a file that
// cannot be opened is told, otherwise the "Loading Map" window follows the load
// (whose refusals are told by the loader); the views follow either way. True when
// the map was loaded.
bool OpenMapFile(const std::string& path);
// Saves the map to `path` as File > Save does once a file is chosen: a failure is told
// and changes nothing; otherwise `path` becomes the map's file and the history's clean
// point is here. True when the map was saved.
bool SaveMapFile(const std::string& path);
// The map file opened or saved last, whose folder is searched for textures the
// library lacks ("" before any).
const std::string& MapFilePath();
// The map's file becomes `path` without opening it or listing it among the recent maps
// (a recovered autosave: Save to Current File writes it there).
void NameMapFile(const std::string& path);
// After File > New: the map has no file yet, so Save to Current File asks for a name
// instead of writing over the file opened before.
void ForgetMapFile();

// The folder the map and export choosers start in: the current map's, else the folder
// of the map opened or saved last in an earlier run (the first recent map); "" when
// there is none.
QString MapChooserFolder();
