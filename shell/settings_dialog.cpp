// settings_dialog.cpp — the Settings dialog and the change of texture folder it makes.
#include "shell/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string>

#include "base/host.h"
#include "preview/walk_mode.h"
#include "shell/file_choosers.h"
#include "shell/keys_page.h"
#include "shell/settings.h"
#include "shell/texture_reload.h"
#include "shell/walk_settings.h"
#include "textures/texture_library.h"
#include "ui/view_host.h"

// ChooseTextureFolder calls through this pointer, so whatever is stored here is the chooser the
// Texture folder row runs.
FolderChooserFn RunFolderChooser = RunFolderDialog;

// getExistingDirectory returns an empty string on cancel, which ChooseTextureFolder takes as
// leaving the field as it was.
QString RunFolderDialog(QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, title, start);
}

namespace {

// A row of the dialog: label, field, chooser button.
QLineEdit* AddRow(QGridLayout* grid, int row, const char* label, const char* name, QPushButton** button) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMinimumWidth(360);
    auto* caption = new QLabel(QString::fromUtf8(label));
    // The buddy makes the label's & mnemonic move focus to the field, e.g. Alt+T for "&Texture
    // folder:".
    caption->setBuddy(field);
    *button = new QPushButton(QString::fromUtf8("Choose…"));
    (*button)->setObjectName(QString::fromLatin1(name) + "Chooser");
    (*button)->setAutoDefault(false);
    // Columns 0, 1 and 2 hold caption, field and chooser button; the constructor places the
    // texture folder in row 0 and the export file in row 1.
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(*button, row, 2);
    return field;
}

} // namespace

// The new texture folder into the settings and the library, with the open map's
// textures found again and the chosen browser texture kept by name.
bool ChangeTextureFolder(const std::string& folder) {
    // The setting is written before the library is touched, so a failed write returns false with
    // no reload done.
    if (!WriteTexturePathSetting(folder)) {
        TellSettingNotWritten(SETTING_TEXTURE_PATH, SETTING_NOT_CHANGED, ICON_ERROR);
        return false;
    }
    // The written path is read back before ReloadTextureLibrary, which reads the library from
    // TextureDirectory.
    ReadTexturePath();
    const int missing = ReloadTextureLibrary();
    // With missing 1 the message reads "1 polygon uses…", with 3 "3 polygons use…"; either way the
    // folder change stands and true is returned, the message only warns.
    if (missing > 0) {
        std::string text = std::to_string(missing) + (missing == 1 ? " polygon uses" : " polygons use") +
                           " a texture that is not in the texture folder \"" + folder +
                           "\".\nThey keep their texture names and are textured again when the folder "
                           "holds those files.";
        HostMessageBox(text.c_str(), "Settings", true, ICON_WARNING);
    }
    return true;
}

SettingsDialog::SettingsDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Settings");
    setModal(true);
    // The settings on a General page, the commands' keys on a Keys page.
    auto* outer = new QVBoxLayout(this);
    auto* pages = new QTabWidget;
    pages->setObjectName("settingsPages");
    outer->addWidget(pages);
    auto* general = new QWidget;
    pages->addTab(general, "&General");
    keys_ = new KeysPage;
    pages->addTab(keys_, "&Keys");
    auto* grid = new QGridLayout(general);
    QPushButton* chooseTextures = nullptr;
    QPushButton* chooseExport = nullptr;
    texturePath_ = AddRow(grid, 0, "&Texture folder:", "texturePath", &chooseTextures);
    exportPath_ = AddRow(grid, 1, "&Export file:", "exportPath", &chooseExport);

    // The visible sets and the sampling of the sets in sight.
    visibleSets_ = new QComboBox;
    visibleSets_->setObjectName("visibleSets");
    // The item order is fixed: index 0 is PVS_BUILDER_NEARBY and index 1 PVS_BUILDER_SIGHT; the
    // initial index, EnableSampling and accept all rely on index 1 meaning sight.
    visibleSets_->addItem(PvsBuilderName(PVS_BUILDER_NEARBY));
    visibleSets_->addItem(PvsBuilderName(PVS_BUILDER_SIGHT));
    auto* setsCaption = new QLabel("&Visible sets:");
    setsCaption->setBuddy(visibleSets_);
    grid->addWidget(setsCaption, 2, 0);
    grid->addWidget(visibleSets_, 2, 1, 1, 2);
    auto eyeBox = [](const char* name) {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        // Both boxes share one range; that the lowest does not exceed the highest is only checked
        // in accept.
        box->setRange(PVS_EYE_HEIGHT_MIN, PVS_EYE_HEIGHT_MAX);
        return box;
    };
    lowestEye_ = eyeBox("lowestEye");
    highestEye_ = eyeBox("highestEye");
    auto* heights = new QHBoxLayout;
    heights->addWidget(lowestEye_);
    heights->addWidget(new QLabel("to"));
    heights->addWidget(highestEye_);
    heights->addWidget(new QLabel("units above the floor"), 1);
    auto* heightsCaption = new QLabel("&Camera heights:");
    heightsCaption->setBuddy(lowestEye_);
    grid->addWidget(heightsCaption, 3, 0);
    grid->addLayout(heights, 3, 1, 1, 2);
    thorough_ = new QCheckBox("Sample the sets in sight t&horoughly (about five times the work)");
    thorough_->setObjectName("thoroughSets");
    grid->addWidget(thorough_, 4, 1, 1, 2);
    // Any builder other than the sight builder shows as index 0.
    visibleSets_->setCurrentIndex(VisibleSetsBuilder == PVS_BUILDER_SIGHT ? 1 : 0);
    lowestEye_->setValue(VisibleSetsSight.eyeLow);
    highestEye_->setValue(VisibleSetsSight.eyeHigh);
    thorough_->setChecked(VisibleSetsSight.thorough);
    // Called once directly so the enabled state matches the loaded builder; the connection below
    // only reacts to later changes.
    EnableSampling();
    connect(visibleSets_, &QComboBox::currentIndexChanged, this, &SettingsDialog::EnableSampling);

    // The walk and the run command.
    ReadWalkSettings(false);
    auto walkBox = [](const char* name, int low, int high, double value) {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(low, high);
        // The range is set before the value, so setValue clamps to this range and not the spin
        // box's default one; the cast truncates, e.g. 1.8 shows as 1.
        box->setValue(static_cast<int>(value));
        return box;
    };
    walkEye_ = walkBox("walkEyeHeight", WALK_EYE_HEIGHT_MIN, WALK_EYE_HEIGHT_MAX, WalkRulesInUse.eyeHeight);
    walkStep_ = walkBox("walkStepLimit", WALK_STEP_LIMIT_MIN, WALK_STEP_LIMIT_MAX, WalkRulesInUse.stepLimit);
    walkRadius_ =
        walkBox("walkBodyRadius", WALK_BODY_RADIUS_MIN, WALK_BODY_RADIUS_MAX, WalkRulesInUse.bodyRadius);
    auto* walk = new QHBoxLayout;
    walk->addWidget(new QLabel("eye"));
    walk->addWidget(walkEye_);
    walk->addWidget(new QLabel("step"));
    walk->addWidget(walkStep_);
    walk->addWidget(new QLabel("radius"));
    walk->addWidget(walkRadius_);
    walk->addWidget(new QLabel("units"), 1);
    auto* walkCaption = new QLabel("&Walking:");
    walkCaption->setBuddy(walkEye_);
    grid->addWidget(walkCaption, 5, 0);
    grid->addLayout(walk, 5, 1, 1, 2);
    runCommand_ = new QLineEdit;
    runCommand_->setObjectName("runCommand");
    // The run command as opened is kept so accept writes it only when the text differs.
    startRunCommand_ =
        QString::fromLocal8Bit(SettingOrDefault(EditorSettingsFiles(), SETTING_RUN_COMMAND).c_str());
    runCommand_->setText(startRunCommand_);
    runCommand_->setPlaceholderText("e.g. emulator %psx");
    auto* runCaption = new QLabel("&Run command:");
    runCaption->setBuddy(runCommand_);
    grid->addWidget(runCaption, 6, 0);
    grid->addWidget(runCommand_, 6, 1, 1, 2);
    saveBeforeRunning_ = new QCheckBox("Save before running");
    saveBeforeRunning_->setObjectName("saveBeforeRunning");
    saveBeforeRunning_->setChecked(SettingSwitches[SETTING_SAVE_BEFORE_RUNNING]);
    grid->addWidget(saveBeforeRunning_, 7, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The empty row 8 takes the spare height, keeping the rows at the top.
    grid->setRowStretch(8, 1);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    connect(chooseTextures, &QPushButton::clicked, this, &SettingsDialog::ChooseTextureFolder);
    connect(chooseExport, &QPushButton::clicked, this, &SettingsDialog::ChooseExportFile);

    // These start values are what accept compares the fields with to decide what to write.
    startTexturePath_ = QString::fromStdString(TextureDirectory);
    startExportPath_ = QString::fromStdString(ExportPath());
    texturePath_->setText(startTexturePath_);
    exportPath_->setText(startExportPath_);
}

void SettingsDialog::EnableSampling() {
    const bool inSight = visibleSets_->currentIndex() == 1;
    lowestEye_->setEnabled(inSight);
    highestEye_->setEnabled(inSight);
    thorough_->setEnabled(inSight);
}

void SettingsDialog::ChooseTextureFolder() {
    // The chooser starts at the field's current text, including an edit not yet applied; an empty
    // result leaves the field alone.
    QString folder = RunFolderChooser(this, "Texture Folder", texturePath_->text());
    if (!folder.isEmpty()) texturePath_->setText(folder);
}

void SettingsDialog::ChooseExportFile() {
    FileChooserRequest request{this,
                               "Export File",
                               {"PlayStation maps (*.psx)", "All Files (*.*)"},
                               "psx",
                               true,
                               false,
                               exportPath_->text()};
    // An empty path, as on cancel, keeps the export field as it was.
    QString path = RunFileChooser(request);
    if (!path.isEmpty()) exportPath_->setText(path);
}

void SettingsDialog::accept() {
    const QString textures = texturePath_->text();
    const QString exportFile = exportPath_->text();
    // Every check runs before anything is written; only the first problem found is shown: the
    // folder and file, then the camera heights, then the Keys page's clashes.
    QString problem = CheckSettings(textures, exportFile);
    PvsSightOptions sight;
    sight.eyeLow = lowestEye_->value();
    sight.eyeHigh = highestEye_->value();
    sight.thorough = thorough_->isChecked();
    // With lowest 120 and highest 80 refused by PvsEyeRangeValid, the message reads "The lowest
    // camera height (120) is above the highest (80)."
    if (problem.isEmpty() && !PvsEyeRangeValid(sight.eyeLow, sight.eyeHigh))
        problem = QString("The lowest camera height (%1) is above the highest (%2).")
                      .arg(sight.eyeLow)
                      .arg(sight.eyeHigh);
    if (problem.isEmpty()) problem = keys_->ClashText();
    // Returning without QDialog::accept keeps the dialog open with the user's edits in place.
    if (!problem.isEmpty()) {
        HostMessageBox(problem.toStdString().c_str(), "Settings", true, ICON_ERROR);
        return;
    }
    // Unchanged fields are not written, so opening and closing the dialog leaves the
    // settings file as it was.
    if (!ApplySettings(textures == startTexturePath_ ? QString() : textures,
                       exportFile == startExportPath_ ? QString() : exportFile))
        return;
    // Each step returns on failure and the dialog stays open, but the steps already done are not
    // undone, e.g. a changed texture folder stays when the visible sets then fail to be written.
    if (!ApplyVisibleSets(visibleSets_->currentIndex() == 1 ? PVS_BUILDER_SIGHT : PVS_BUILDER_NEARBY, sight))
        return;
    if (!keys_->Apply()) return;
    // The walk values are handed over each time, with no comparison to what the dialog opened
    // with.
    if (!ApplyWalkSettings(walkEye_->value(), walkStep_->value(), walkRadius_->value())) return;
    if (runCommand_->text() != startRunCommand_) {
        if (!WriteSetting(SETTING_RUN_COMMAND, runCommand_->text().toLocal8Bit().toStdString())) {
            TellSettingNotWritten(SETTING_RUN_COMMAND, SETTING_NOT_CHANGED, ICON_ERROR);
            return;
        }
    }
    // The switch is written only when the box differs from the setting in use.
    if (saveBeforeRunning_->isChecked() != SettingSwitches[SETTING_SAVE_BEFORE_RUNNING] &&
        !SetSwitchSetting(SETTING_SAVE_BEFORE_RUNNING, saveBeforeRunning_->isChecked()))
        return;
    // The dialog closes as accepted only after every step above succeeded.
    QDialog::accept();
}

QString CheckSettings(const QString& texturePath, const QString& exportPath) {
    if (texturePath.isEmpty()) return "Choose a texture folder.";
    if (!QFileInfo(texturePath).isDir())
        return QString("The texture folder \"%1\" does not exist or is not a folder.").arg(texturePath);
    // The length is counted in bytes of toStdString plus one for the terminating null, so a path
    // of exactly sizeof TextureDirectory - 1 bytes still fits, and that is the limit the message
    // names.
    if (texturePath.toStdString().size() + 1 > sizeof TextureDirectory)
        return QString("The texture folder \"%1\" is longer than %2 bytes.")
            .arg(texturePath)
            .arg(sizeof TextureDirectory - 1);
    if (exportPath.isEmpty()) return "Choose an export file.";
    QFileInfo file(exportPath);
    if (file.isDir()) return QString("The export file \"%1\" is a folder.").arg(exportPath);
    // Only the export file's folder must exist; the file itself may be new. A relative path is
    // resolved against the current directory.
    if (!file.absoluteDir().exists())
        return QString("The folder of the export file \"%1\" does not exist.").arg(exportPath);
    return QString();
}

bool ApplySettings(const QString& texturePath, const QString& exportPath) {
    // An empty string means unchanged; the export file is written first, so a failure there
    // returns before the texture folder changes.
    if (!exportPath.isEmpty() && !WriteExportPathSetting(exportPath.toStdString())) {
        TellSettingNotWritten(SETTING_EXPORT_PATH, SETTING_NOT_CHANGED, ICON_ERROR);
        return false;
    }
    // The result is ChangeTextureFolder's: false only when its setting could not be written.
    if (!texturePath.isEmpty()) return ChangeTextureFolder(texturePath.toStdString());
    return true;
}

bool ApplyVisibleSets(PvsBuilder builder, const PvsSightOptions& options) {
    // When all four values equal those in use, nothing is written and no view is refreshed.
    const bool same = builder == VisibleSetsBuilder && options.eyeLow == VisibleSetsSight.eyeLow &&
                      options.eyeHigh == VisibleSetsSight.eyeHigh &&
                      options.thorough == VisibleSetsSight.thorough;
    if (same) return true;
    if (!WriteVisibleSetsSettings(builder, options)) {
        TellSettingNotWritten(SETTING_VISIBLE_SETS, SETTING_NOT_CHANGED, ICON_ERROR);
        return false;
    }
    // The globals change only after the write succeeded, so a failed write leaves the builder and
    // sampling in use as they were.
    VisibleSetsBuilder = builder;
    VisibleSetsSight = options;
    // The level check and the console look count and draw the other sets now.
    UpdateViews(VIEW_PREVIEW | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
    return true;
}

void ShowSettingsDialog() {
    // The dialog lives on the stack for the modal run; its result is not needed, since accept has
    // already applied everything.
    SettingsDialog dialog(DialogOwner());
    dialog.exec();
}
