// menu_commands.cpp — the frame's menu: one table of its popups and items in order,
// the refresh of their states and the keys that work in every window.
#include "shell/menu_commands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <new>
#include <string>

#include "base/host.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "preview/preview_camera.h"
#include "preview/walk_mode.h"
#include "shell/autosave.h"
#include "shell/block_commands.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/info_dialogs.h"
#include "shell/controls_window.h"
#include "shell/export_and_run.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "shell/texture_commands.h"
#include "shell/undo_commands.h"
#include "shell/vram_views.h"
#include "shell/walk_settings.h"
#include "topview/screen_to_world.h"
#include "ui/editing_state.h"
#include "ui/select_tool.h"
#include "ui/view_host.h"

namespace {

// "Refresh": both views queued and then painted at once, then title and menu marks.
void Refresh() {
    UpdateViews(VIEWS_MAP | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
}

// A command followed by Refresh.
template <void (*Command)()> void AndRefresh() {
    Command();
    Refresh();
}

void SetRenderMode(int32_t mode) {
    doc.RenderMode = mode;
    UpdateViews(VIEW_PREVIEW | VIEW_TITLE, VIEWS_LATER);
}

void SetMoveSpeed(int which) {
    doc.moveSpeed = MOVE_SPEEDS[which];
    UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

void OpenMapCommand() {
    std::string path = ChooseMapFile(DialogOwner(), "Load Map in Internal Format", CHOOSE_OPEN);
    if (path.empty()) return;
    OpenMapFile(path);
}

void CloseFrame() {
    if (QWidget* frame = DialogOwner()) frame->close();
}

// The same as double-clicking the chosen thumbnail in the texture browser.
void AssignToSelection() {
    bool assigned = false;
    if (EditAssignTexture(CurrentTexture, false, &assigned)) UpdateViews(VIEW_TITLE, VIEWS_NOW);
    if (assigned) Refresh();
}

// File > New and Edit > Delete Selected Polygons, each one step. The new map has no
// file: saving it asks for a name.
void NewMapStep() {
    EditNew();
    ForgetMapFile();
    UpdateViews(VIEW_TITLE, VIEWS_NOW); // the map's state field says "untitled"
}
void DeleteSelectedStep() {
    if (EditDeletePolygons()) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

void ShowGlInfo() {
    ShowGlInfoDialog(DialogOwner());
}
void ShowAbout() {
    ShowAboutDialog(DialogOwner());
}

// Edit > Raise Selection / Lower Selection: one step each, quick presses joined.
void MoveSelectionStep(bool raise) {
    if (raise ? EditRaiseSelection() : EditLowerSelection()) Refresh();
}

// A Tools item of the plan view: turns its switch setting over (a failed write is
// told) and repaints the top view.
template <SettingKey key>
void TogglePlanOption() {
    ToggleSwitchSetting(key);
    UpdateViews(VIEW_TOP | VIEW_TITLE, VIEWS_NOW);
}

// Preview > Walk: the walk's settings are read as it starts (a value it cannot use is
// told).
void ToggleWalk() {
    if (!PreviewWalkOn()) ReadWalkSettings(true);
    SetPreviewWalk(!PreviewWalkOn());
}

// One row of the menu: an item, a popup's title or a separator. The rows stand in the
// order the menu shows them; adding a command to the menu is one row in its place.
struct MenuItem {
    int id;
    const char* text;
    QList<QKeySequence> keys; // its shortcuts (the first is shown in the menu)
    void (*run)();
    bool (*checked)() = nullptr; // the check mark; nullptr: the item has none
    bool (*enabled)() = nullptr; // nullptr: always enabled
    QString (*label)() = nullptr; // the text as it stands now; nullptr: `text` always
    // The keys reach the command in every window of the frame, before a focused text
    // box could take them for itself.
    bool frameWide = false;
    bool (*visible)() = nullptr; // nullptr: always shown
};

// The ids of the rows that are not items.
constexpr int MENU_SEPARATOR = 0; // a line between the items of a popup
constexpr int MENU_POPUP = -1;    // a popup's title: the rows below it, up to the next title, are its items

MenuItem PopupTitle(const char* title) {
    return MenuItem{MENU_POPUP, title, {}, nullptr};
}
MenuItem Separator() {
    return MenuItem{MENU_SEPARATOR, nullptr, {}, nullptr};
}

bool RenderModeIs(int32_t mode) {
    return doc.RenderMode == mode;
}
// Exact comparison: a loaded speed that is none of the five marks no item.
bool MoveSpeedIs(int which) {
    return doc.moveSpeed == MOVE_SPEEDS[which];
}

// Recent map i of File: "&1 name", shown only while the list holds it.
template <int i> MenuItem RecentMapItem() {
    MenuItem item{IDM_RECENT_MAP_1 + i, "", {}, [] { OpenRecentMap(i); }};
    item.label = [] { return RecentMapLabel(i); };
    item.visible = [] { return !RecentMapLabel(i).isEmpty(); };
    return item;
}

const MenuItem ITEMS[] = {
    PopupTitle("File"),
    {IDM_NEW, "New", {QKeySequence(Qt::CTRL | Qt::Key_N)}, AndRefresh<NewMapStep>},
    {IDM_OPEN, "Open", {QKeySequence(Qt::CTRL | Qt::Key_O)}, OpenMapCommand},
    Separator(),
    {IDM_SAVE, "Save", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [] { SaveAsCommand(); }},
    {IDM_EXPORT_PSX, "Export to Psx", {}, ExportToPsxCommand},
    Separator(),
    {IDM_EXIT, "Exit", {}, CloseFrame},
    Separator(),
    {IDM_SAVE_CURRENT,
     "Save to Current File",
     {QKeySequence(Qt::CTRL | Qt::Key_S)},
     [] { SaveToCurrentFile(); }},
    {IDM_EXPORT_AS, "Export As…", {}, ExportAsCommand},
    Separator(),
    RecentMapItem<0>(),
    RecentMapItem<1>(),
    RecentMapItem<2>(),
    RecentMapItem<3>(),
    RecentMapItem<4>(),
    RecentMapItem<5>(),
    RecentMapItem<6>(),
    RecentMapItem<7>(),
    Separator(),
    {IDM_EXPORT_AND_RUN, "Export and Run", {QKeySequence(Qt::Key_F5)}, ExportAndRunCommand},
    PopupTitle("&Edit"),
    {IDM_SELECT_ALL_FLOORS, "Select All Floors", {}, AndRefresh<SelectAllFloors>},
    {IDM_SELECT_ALL_WALLS, "Select All Walls", {}, AndRefresh<SelectAllWalls>},
    {IDM_SELECT_ALL_TRIANGLES, "Select All Triangles", {}, AndRefresh<SelectAllTriangles>},
    Separator(),
    {IDM_SELECT_ALL_UNTEXTURED, "Select All Untextured", {}, AndRefresh<SelectAllUntextured>},
    {IDM_SELECT_UNTEXTURED_FLOORS, "Select All Untextured Floors", {}, AndRefresh<SelectUntexturedFloors>},
    {IDM_SELECT_UNTEXTURED_WALLS, "Select All Untextured Walls", {}, AndRefresh<SelectUntexturedWalls>},
    {IDM_SELECT_UNTEXTURED_TRIANGLES, "Select All Untextured Triangles", {},
     AndRefresh<SelectUntexturedTriangles>},
    Separator(),
    {IDM_UNSELECT_ALL, "Unselect All", {}, AndRefresh<UnselectAll>},
    Separator(),
    {IDM_INVERT_SELECTION, "Invert Selection", {}, AndRefresh<InvertSelection>},
    Separator(),
    {IDM_DELETE_SELECTED, "Delete Selected Polygons", {QKeySequence(Qt::Key_Delete)}, AndRefresh<DeleteSelectedStep>},
    Separator(),
    {IDM_UNDO, "Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, UndoCommand, nullptr,
     [] { return undoHistory.CanUndo(); }, [] { return UndoItemText(true); }, true},
    {IDM_REDO, "Redo", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
     RedoCommand, nullptr, [] { return undoHistory.CanRedo(); }, [] { return UndoItemText(false); }, true},
    Separator(),
    {IDM_SELECT_TOOL, "Select Tool", {QKeySequence(Qt::Key_S)}, ToggleSelectTool, [] { return SelectToolOn; }},
    Separator(),
    {IDM_COPY, "Copy", {QKeySequence(Qt::CTRL | Qt::Key_C)}, CopyCommand, nullptr, nullptr, nullptr, true},
    {IDM_CUT, "Cut", {QKeySequence(Qt::CTRL | Qt::Key_X)}, CutCommand, nullptr, nullptr, nullptr, true},
    {IDM_PASTE, "Paste", {QKeySequence(Qt::CTRL | Qt::Key_V)}, PasteCommand, nullptr, nullptr, nullptr, true},
    {IDM_DUPLICATE, "Duplicate", {QKeySequence(Qt::CTRL | Qt::Key_D)}, DuplicateCommand, nullptr, nullptr, nullptr,
     true},
    Separator(),
    {IDM_ROTATE_CW, "Rotate Selection 90°", {}, RotateCommand},
    {IDM_ROTATE_CCW, "Rotate Selection 90° Anticlockwise", {}, RotateAnticlockwiseCommand},
    {IDM_MIRROR_X, "Mirror Selection", {}, MirrorLeftRightCommand},
    {IDM_MIRROR_Z, "Mirror Selection Front-Back", {}, MirrorFrontBackCommand},
    {IDM_RAISE, "Raise Selection", {QKeySequence(Qt::Key_PageUp)}, [] { MoveSelectionStep(true); }},
    {IDM_LOWER, "Lower Selection", {QKeySequence(Qt::Key_PageDown)}, [] { MoveSelectionStep(false); }},
    Separator(),
    {IDM_SELECT_SAME_TEXTURE, "Select Same Texture", {}, SelectSameTextureCommand},
    {IDM_SELECT_CONNECTED, "Select Connected", {}, SelectConnectedCommand},
    PopupTitle("Texture"),
    {IDM_IMPORT, "Import", {}, ImportTexture},
    {IDM_ASSIGN_TO_SELECTION, "Assign to selection", {}, AssignToSelection},
    Separator(),
    {IDM_REPLACE_TEXTURE, "Replace Texture Everywhere…", {}, ReplaceTextureCommand},
    {IDM_IMPORT_IMAGE, "Import Image…", {}, ImportImageCommand},
    PopupTitle("&Preview"),
    {IDM_WIREFRAME, "Wireframe", {}, [] { SetRenderMode(RENDER_WIREFRAME); },
     [] { return RenderModeIs(RENDER_WIREFRAME); }},
    {IDM_TEXTURED_TILES, "Textured Tiles", {}, [] { SetRenderMode(RENDER_TEXTURED); },
     [] { return RenderModeIs(RENDER_TEXTURED); }},
    {IDM_SOLID_FILL, "Solid Fill", {}, [] { SetRenderMode(RENDER_SOLID); }, [] { return RenderModeIs(RENDER_SOLID); }},
    Separator(),
    {IDM_MOVE_SPEED_1, "Move Speed 1", {}, [] { SetMoveSpeed(0); }, [] { return MoveSpeedIs(0); }},
    {IDM_MOVE_SPEED_2, "Move Speed 2", {}, [] { SetMoveSpeed(1); }, [] { return MoveSpeedIs(1); }},
    {IDM_MOVE_SPEED_3, "Move Speed 3", {}, [] { SetMoveSpeed(2); }, [] { return MoveSpeedIs(2); }},
    {IDM_MOVE_SPEED_4, "Move Speed 4", {}, [] { SetMoveSpeed(3); }, [] { return MoveSpeedIs(3); }},
    {IDM_MOVE_SPEED_5, "Move Speed 5", {}, [] { SetMoveSpeed(4); }, [] { return MoveSpeedIs(4); }},
    Separator(),
    {IDM_RESET_CAMERA, "Reset Camera", {}, ResetPreviewCamera},
    Separator(),
    {IDM_PSX_LOOK, "PlayStation Look", {}, [] { SetPsxLook(!PreviewPsxLook); }, [] { return PreviewPsxLook; }},
    Separator(),
    {IDM_WALK, "Walk", {}, ToggleWalk, PreviewWalkOn},
    PopupTitle("&Tools"),
    {IDM_SETTINGS, "Settings…", {}, ShowSettingsDialog},
    Separator(),
    {IDM_CHECK_LEVEL, "Check Level…", {}, ShowLevelCheckWindow},
    Separator(),
    {IDM_VIDEO_MEMORY, "Video Memory…", {}, ShowVideoMemoryWindow},
    Separator(),
    {IDM_SHOW_HEIGHTS, "Show Heights", {}, TogglePlanOption<SETTING_SHOW_HEIGHTS>,
     SwitchIsOn<SETTING_SHOW_HEIGHTS>},
    {IDM_SHOW_TEXTURES, "Show Textures", {}, TogglePlanOption<SETTING_SHOW_TEXTURES>,
     SwitchIsOn<SETTING_SHOW_TEXTURES>},
    {IDM_SQUARE_TILES, "Square Tiles", {}, TogglePlanOption<SETTING_SQUARE_TILES>,
     SwitchIsOn<SETTING_SQUARE_TILES>},
    PopupTitle("Help"),
    {IDM_OPENGL_INFO, "OpenGL Info", {}, ShowGlInfo},
    {IDM_ABOUT, "About", {}, ShowAbout},
    Separator(),
    {IDM_CONTROLS, "Controls…", {}, ShowControlsWindow},
};

// The item with command id `id`, or nullptr (also for a title's or separator's id).
const MenuItem* FindItem(int id) {
    if (id <= 0) return nullptr;
    for (const MenuItem& item : ITEMS)
        if (item.id == id) return &item;
    return nullptr;
}

// The frame-wide command a key event asks for, or 0.
int FrameWideCommandOfKey(const QKeyEvent* event) {
    const QKeySequence pressed(event->keyCombination());
    for (const MenuItem& item : ITEMS)
        if (item.frameWide && item.keys.contains(pressed)) return item.id;
    return 0;
}

// Takes the frame-wide keys pressed in any window of the frame before the window
// itself (a line edit would take Ctrl+Z as its own undo). Their shortcut is claimed as
// the window's own, so that the key press follows and reaches the filter, and only
// then is the command run: once per press, whichever window has the focus.
class FrameWideKeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !hMainWnd || widget->window() != static_cast<QWidget*>(hMainWnd)) return false;
        const int id = FrameWideCommandOfKey(static_cast<QKeyEvent*>(event));
        if (!id) return false;
        event->accept();
        if (event->type() == QEvent::KeyPress) RunCommand(id);
        return true;
    }
};

} // namespace

void BuildFrameMenu(QMenuBar* bar) {
    QMenu* menu = nullptr;
    for (const MenuItem& item : ITEMS) {
        if (item.id == MENU_POPUP) {
            menu = bar->addMenu(QString::fromUtf8(item.text));
            continue;
        }
        if (item.id == MENU_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        const int id = item.id;
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setData(id);
        action->setCheckable(item.checked != nullptr);
        action->setShortcuts(item.keys);
        QObject::connect(action, &QAction::triggered, [id] { RunCommand(id); });
    }
}

void RunCommand(int id) {
    const MenuItem* item = FindItem(id);
    if (!item) return;
    try {
        item->run();
    } catch (const std::bad_alloc&) {
        // The staging copies are released on the way out; the map is kept as the
        // failed command left it (a step begun is ended, so that it can be undone) and
        // written to the autosave.
        while (undoHistory.Recording())
            undoHistory.End();
        AutosaveAfterAllocationFailure();
    }
}

void InstallFrameWideKeys(QObject* owner) {
    qApp->installEventFilter(new FrameWideKeyFilter(owner));
}

QList<QKeySequence> CommandKeys(int id) {
    const MenuItem* item = FindItem(id);
    return item ? item->keys : QList<QKeySequence>();
}

void ShowMenuState() {
    if (!hMainWnd) return;
    const bool recording = undoHistory.Recording();
    for (const MenuItem& item : ITEMS) {
        if (item.id <= 0) continue; // a title or a separator
        QAction* action = hMainWnd->CommandAction(item.id);
        if (!action) continue;
        if (item.checked) action->setChecked(item.checked());
        if (item.visible) action->setVisible(item.visible());
        if (recording) continue;
        if (item.enabled) action->setEnabled(item.enabled());
        if (item.label) action->setText(item.label());
    }
    if (recording) return;
    if (QLabel* field = hMainWnd->MapStateField()) field->setText(MapStateText());
}

void SetPsxLook(bool on) {
    SetSwitchSetting(SETTING_PSX_LOOK, on);
    UpdateViews(VIEW_PREVIEW | VIEW_TITLE, VIEWS_LATER);
}
