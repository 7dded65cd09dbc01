// file_choosers.cpp — the file choosers for maps and textures, the opening and saving
// of a chosen map file, and the Import command.
#include "shell/file_choosers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/file_backups.h"
#include "base/host.h"
#include "base/recent_maps.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/map_file_read.h"
#include "document/undo_history.h"
#include "shell/frame_views.h"
#include "shell/load_progress.h"
#include "shell/settings.h"
#include "ui/view_host.h"

FileChooserFn RunFileChooser = RunFileDialog;

namespace {
std::string lastImportedTexture; // the import chooser's starting file
std::string mapFilePath;         // the map file opened or saved last ("" before any)

// Puts the map first in File's recent maps (kept in the settings; a settings file that
// cannot be written only loses the list).
void RememberRecentMap(const std::string& path) {
    const std::string full =
        QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath().toLocal8Bit().toStdString();
    WriteRecentMapsSetting(WithRecentMap(ReadRecentMapsSetting(), full));
}
} // namespace

QString RunFileDialog(const FileChooserRequest& request) {
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    if (!request.initialPath.isEmpty()) dialog.selectFile(request.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

std::string ChooseMapFile(QWidget* owner, const char* title, int mode) {
    FileChooserRequest request{
        owner,     QString::fromLatin1(title), {"Map files (*.map)", "All Files (*.*)"},
        "map",     mode == CHOOSE_SAVE,        false,
        QString(), MapChooserFolder()};
    QString path = RunFileChooser(request);
    if (path.isEmpty()) return std::string();
    // A typed name without an extension gets the default one, whatever chooser ran.
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith('.')) path += ".map";
    return path.toStdString();
}

void ImportTexture() {
    FileChooserRequest request{DialogOwner(),
                               "Open",
                               {"Tim files (*.tim)", "All Files (*.*)"},
                               "tim",
                               false,
                               true,
                               QString::fromStdString(lastImportedTexture)};
    QString path = RunFileChooser(request);
    if (path.isEmpty()) {
        HostMessageBox("Error in Common Control", nullptr, true, ICON_NONE, BUTTONS_OK);
        return;
    }
    lastImportedTexture = path.toStdString();
    // The file is only opened and closed (never waited on, should it be a FIFO): a
    // texture joins the library by being put into the texture directory, where the
    // next scan finds it.
    InputFileProblem(path.toStdString());
}

const std::string& LastImportedTexture() {
    return lastImportedTexture;
}

bool OpenMapFile(const std::string& path) {
    bool loaded = false;
    // Checked without opening anything that could wait (a FIFO, a device).
    std::string problem = InputFileProblem(path);
    if (!problem.empty()) {
        std::string text = "The map file \"" + path + "\" could not be opened:\n" + problem;
        HostMessageBox(text.c_str(), nullptr, true, ICON_ERROR, BUTTONS_OK);
    } else {
        {
            LoadProgressWindow progress(DialogOwner());
            progress.Open();
            // A refused file leaves the map untouched, and so records no step.
            if (EditOpen(path.c_str(), LoadProgressStep, &progress, &loaded))
                UpdateViews(VIEW_TITLE, VIEWS_NOW);
        }
        if (loaded) {
            mapFilePath = path;
            RememberRecentMap(path);
        }
    }
    // The views follow the document whether or not the load was refused; the note
    // about missing textures then stands over the map it is about.
    TextureLibraryChanged();
    if (loaded) ReportMissingTextures(path.c_str());
    return loaded;
}

const std::string& MapFilePath() {
    return mapFilePath;
}

void NameMapFile(const std::string& path) {
    mapFilePath = path;
}

void ForgetMapFile() {
    mapFilePath.clear();
}

bool SaveMapFile(const std::string& path) {
    std::string error;
    const int backups = BackupCountFromText(SettingOrDefault(EditorSettingsFiles(), SETTING_MAP_BACKUPS),
                                            DEFAULT_FILE_BACKUPS);
    if (!SaveMap(path.c_str(), &error, backups)) {
        std::string text = "The map could not be saved to \"" + path + "\".\n" + error +
                           "\nThe map is still open in the editor; choose another place to save it.";
        HostMessageBox(text.c_str(), nullptr, true, ICON_ERROR, BUTTONS_OK);
        return false;
    }
    mapFilePath = path;
    RememberRecentMap(path);
    undoHistory.SetClean();
    return true;
}

QString MapChooserFolder() {
    std::string map = mapFilePath;
    if (map.empty()) {
        const std::vector<std::string> recent = ReadRecentMapsSetting();
        if (!recent.empty()) map = recent.front();
    }
    if (map.empty()) return QString();
    const QFileInfo file(QString::fromLocal8Bit(map.c_str()));
    return file.absoluteDir().exists() ? file.absolutePath() : QString();
}
