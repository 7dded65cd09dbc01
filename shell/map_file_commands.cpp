// map_file_commands.cpp — saving, exporting, the recent maps and the question before
// closing.
#include "shell/map_file_commands.h"

#include <QFileInfo>
#include <QMessageBox>
#include <string>
#include <vector>

#include "base/host.h"
#include "document/undo_history.h"
#include "export/export_refusal.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "shell/file_choosers.h"
#include "shell/level_check_views.h"
#include "shell/settings.h"
#include "ui/view_host.h"

namespace {

QString LocalPath(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

// The name the question and the recent maps show: the file's name alone.
QString MapName() {
    const std::string& path = MapFilePath();
    return path.empty() ? QString("untitled") : QFileInfo(LocalPath(path)).fileName();
}

// Exports to `path`; the status line names both files, or says the export failed. A
// map the export refuses is also told by what to fix: the status line counts the
// errors' polygons by kind and the Level Check window opens on them.
void ExportTo(const std::string& path) {
    if (ExportPsx(path.c_str())) {
        const std::string text = "Exported " + path + " and " + TexturesInUsePath(path.c_str());
        SetStatusText(text.c_str());
        return;
    }
    const std::string why = ExportRefusalText(CheckLevel());
    if (why.empty()) { // not refused for the map: the writing failed or was cancelled
        SetStatusText("Export to Psx did not complete");
        return;
    }
    SetStatusText(("Export to Psx refused: " + why).c_str());
    ShowLevelCheckForRefusedExport();
}

} // namespace

SaveQuestionFn AskSaveChanges = AskSaveChangesBox;

int AskSaveChangesBox(const QString& text) {
    QMessageBox box(QMessageBox::Question, "Map Edit", text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, DialogOwner());
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return ANSWER_YES;
    case QMessageBox::Discard:
        return ANSWER_NO;
    default:
        return ANSWER_CANCEL;
    }
}

bool SaveAsCommand() {
    const std::string path = ChooseMapFile(DialogOwner(), "Save Map in Internal Format", CHOOSE_SAVE);
    if (path.empty() || !SaveMapFile(path)) return false;
    UpdateViews(VIEW_TITLE, VIEWS_NOW); // the map's state field and the menu
    return true;
}

bool SaveToCurrentFile() {
    if (MapFilePath().empty()) return SaveAsCommand();
    const std::string path = MapFilePath(); // a copy: saving sets it again
    if (!SaveMapFile(path)) return false;
    SetStatusText(("Saved " + path).c_str());
    UpdateViews(VIEW_TITLE, VIEWS_NOW); // the map's state field and the menu
    return true;
}

void ExportToPsxCommand() {
    ExportTo(ExportPath());
}

void ExportAsCommand() {
    const QFileInfo current(LocalPath(ExportPath()));
    const QString suffix = current.suffix().isEmpty() ? QString("psx") : current.suffix();
    QString folder = MapChooserFolder();
    if (folder.isEmpty()) folder = current.absolutePath();
    const QString name = MapFilePath().empty() ? current.completeBaseName()
                                               : QFileInfo(LocalPath(MapFilePath())).completeBaseName();
    FileChooserRequest request{DialogOwner(),
                               "Export As",
                               {"PlayStation maps (*." + suffix + ")", "All Files (*.*)"},
                               suffix,
                               true,
                               false,
                               name + "." + suffix,
                               folder};
    QString chosen = RunFileChooser(request);
    if (chosen.isEmpty()) return;
    if (QFileInfo(chosen).suffix().isEmpty() && !chosen.endsWith('.')) chosen += "." + suffix;
    const std::string path = chosen.toLocal8Bit().toStdString();
    if (!WriteExportPathSetting(path))
        TellSettingNotWritten(SETTING_EXPORT_PATH,
                              "This export goes to \"" + path +
                                  "\"; the next Export to Psx writes the file the settings name.",
                              ICON_WARNING);
    ExportTo(path);
}

QString RecentMapLabel(int i) {
    const std::vector<std::string> recent = ReadRecentMapsSetting();
    if (i < 0 || i >= static_cast<int>(recent.size())) return QString();
    const QString name = QFileInfo(LocalPath(recent[i])).fileName().replace('&', "&&");
    return QString("&%1 %2").arg(i + 1).arg(name);
}

void OpenRecentMap(int i) {
    const std::vector<std::string> recent = ReadRecentMapsSetting();
    if (i < 0 || i >= static_cast<int>(recent.size())) return;
    if (!MayReplaceMap()) return;
    OpenMapFile(recent[i]);
}

bool MayReplaceMap() {
    if (undoHistory.IsClean()) return true;
    switch (AskSaveChanges("Save changes to " + MapName() + "?")) {
    case ANSWER_YES:
        return SaveToCurrentFile();
    case ANSWER_NO:
        return true;
    default:
        return false;
    }
}

bool MayCloseFrame() {
    return MayReplaceMap();
}
