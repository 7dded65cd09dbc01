// settings_dialog.h — Tools > Settings: the texture folder and the export file, each
// with a chooser, and the visible sets with their sampling, written to the user's
// settings.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "export/pvs_sight.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class KeysPage;

// Runs a folder chooser and returns the chosen folder, or "" when the user cancelled.
using FolderChooserFn = QString (*)(QWidget* owner, const QString& title, const QString& start);
// The chooser the dialog uses; tests put their own here.
extern FolderChooserFn RunFolderChooser;
// The real chooser, a QFileDialog for folders.
QString RunFolderDialog(QWidget* owner, const QString& title, const QString& start);

class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    // Starts with the texture directory in use and the export file.
    explicit SettingsDialog(QWidget* owner);
    // OK: checks the fields and the Keys page (a refused field or keys used twice are
    // told and the dialog stays open), then applies them with ApplySettings,
    // ApplyVisibleSets and the Keys page, and closes.
    void accept() override;

  private:
    void ChooseTextureFolder();
    void ChooseExportFile();
    // The sampling's fields are enabled with the sets in sight.
    void EnableSampling();

    QLineEdit* texturePath_;
    QLineEdit* exportPath_;
    QComboBox* visibleSets_;
    QSpinBox* lowestEye_;
    QSpinBox* highestEye_;
    QCheckBox* thorough_;
    KeysPage* keys_; // the Keys page
    QString startTexturePath_; // the values the dialog opened with
    QString startExportPath_;
};

// Makes `folder` the texture folder: written to the settings, the library read from it,
// the open map's textures found again and the chosen browser texture kept by name; a
// message tells how many polygons use textures the folder lacks. False (told) when the
// setting cannot be written.
bool ChangeTextureFolder(const std::string& folder);

// Checks a texture folder and an export file as the dialog takes them: "" when both
// are usable, otherwise the message telling what is wrong.
QString CheckSettings(const QString& texturePath, const QString& exportPath);

// Writes the values given ("" leaves that setting as it is): the export file for the
// next export; the texture folder, which also rebuilds the texture library from it
// and finds the open map's textures again by name, then the views follow (textures
// found nowhere are told). A write that fails is told and changes nothing more.
// False when something could not be written.
bool ApplySettings(const QString& texturePath, const QString& exportPath);

// Makes `builder` and `options` the visible sets the export, the level check and the
// console look use, writes them to the settings when they changed, and refreshes the
// views and the level check. False (told) when they could not be written; nothing
// changes then.
bool ApplyVisibleSets(PvsBuilder builder, const PvsSightOptions& options);

// Tools > Settings: runs the dialog over the frame.
void ShowSettingsDialog();
