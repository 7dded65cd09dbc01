// menu_commands.cpp — the frame's menu: one table of items, the popups that order
// them, the refresh of their states and the keys that work in every window.
#include "shell/menu_commands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <new>
#include <string>
#include <vector>

#include "base/host.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "preview/preview_camera.h"
#include "shell/autosave.h"
#include "shell/block_commands.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/info_dialogs.h"
#include "shell/controls_window.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "shell/texture_commands.h"
#include "shell/undo_commands.h"
#include "shell/vram_views.h"
#include "topview/top_view.h"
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

// A Tools item of the plan view: turns it on or off, remembers it and repaints the
// top view. A settings file that cannot be written is told; the option holds until
// the editor is closed.
void TogglePlanOption(bool& option, SettingKey key) {
    option = !option;
    if (!WriteSwitchSetting(key, option)) {
        const std::string text = "The setting " + std::string(SettingName(key)) +
                                 " could not be saved to \"" + UserSettingsFile() +
                                 "\".\nIt holds until the editor is closed.";
        HostMessageBox(text.c_str(), "Settings", true, ICON_WARNING);
    }
    UpdateViews(VIEW_TOP | VIEW_TITLE, VIEWS_NOW);
}

// One item of the menu. Adding a command to the menu is one row here and its id in a
// popup below.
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
    {IDM_NEW, "New", {QKeySequence(Qt::CTRL | Qt::Key_N)}, AndRefresh<NewMapStep>},
    {IDM_OPEN, "Open", {QKeySequence(Qt::CTRL | Qt::Key_O)}, OpenMapCommand},
    {IDM_SAVE, "Save", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [] { SaveAsCommand(); }},
    {IDM_EXPORT_PSX, "Export to Psx", {}, ExportToPsxCommand},
    {IDM_EXIT, "Exit", {}, CloseFrame},
    {IDM_SAVE_CURRENT,
     "Save to Current File",
     {QKeySequence(Qt::CTRL | Qt::Key_S)},
     [] { SaveToCurrentFile(); }},
    {IDM_EXPORT_AS, "Export As…", {}, ExportAsCommand},
    RecentMapItem<0>(),
    RecentMapItem<1>(),
    RecentMapItem<2>(),
    RecentMapItem<3>(),
    RecentMapItem<4>(),
    RecentMapItem<5>(),
    RecentMapItem<6>(),
    RecentMapItem<7>(),
    {IDM_RAISE, "Raise Selection", {QKeySequence(Qt::Key_PageUp)}, [] { MoveSelectionStep(true); }},
    {IDM_LOWER, "Lower Selection", {QKeySequence(Qt::Key_PageDown)}, [] { MoveSelectionStep(false); }},
    {IDM_SHOW_HEIGHTS, "Show Heights", {}, [] { TogglePlanOption(TopShowHeights, SETTING_SHOW_HEIGHTS); },
     [] { return TopShowHeights; }},
    {IDM_SHOW_TEXTURES, "Show Textures", {}, [] { TogglePlanOption(TopShowTextures, SETTING_SHOW_TEXTURES); },
     [] { return TopShowTextures; }},
    {IDM_SQUARE_TILES, "Square Tiles", {}, [] { TogglePlanOption(TopSquareTiles, SETTING_SQUARE_TILES); },
     [] { return TopSquareTiles; }},
    {IDM_CONTROLS, "Controls…", {}, ShowControlsWindow},
    {IDM_SELECT_ALL_FLOORS, "Select All Floors", {}, AndRefresh<SelectAllFloors>},
    {IDM_SELECT_ALL_WALLS, "Select All Walls", {}, AndRefresh<SelectAllWalls>},
    {IDM_SELECT_ALL_TRIANGLES, "Select All Triangles", {}, AndRefresh<SelectAllTriangles>},
    {IDM_SELECT_ALL_UNTEXTURED, "Select All Untextured", {}, AndRefresh<SelectAllUntextured>},
    {IDM_SELECT_UNTEXTURED_FLOORS, "Select All Untextured Floors", {}, AndRefresh<SelectUntexturedFloors>},
    {IDM_SELECT_UNTEXTURED_WALLS, "Select All Untextured Walls", {}, AndRefresh<SelectUntexturedWalls>},
    {IDM_SELECT_UNTEXTURED_TRIANGLES, "Select All Untextured Triangles", {},
     AndRefresh<SelectUntexturedTriangles>},
    {IDM_UNSELECT_ALL, "Unselect All", {}, AndRefresh<UnselectAll>},
    {IDM_INVERT_SELECTION, "Invert Selection", {}, AndRefresh<InvertSelection>},
    {IDM_DELETE_SELECTED, "Delete Selected Polygons", {QKeySequence(Qt::Key_Delete)}, AndRefresh<DeleteSelectedStep>},
    {IDM_IMPORT, "Import", {}, ImportTexture},
    {IDM_ASSIGN_TO_SELECTION, "Assign to selection", {}, AssignToSelection},
    {IDM_WIREFRAME, "Wireframe", {}, [] { SetRenderMode(RENDER_WIREFRAME); },
     [] { return RenderModeIs(RENDER_WIREFRAME); }},
    {IDM_TEXTURED_TILES, "Textured Tiles", {}, [] { SetRenderMode(RENDER_TEXTURED); },
     [] { return RenderModeIs(RENDER_TEXTURED); }},
    {IDM_SOLID_FILL, "Solid Fill", {}, [] { SetRenderMode(RENDER_SOLID); }, [] { return RenderModeIs(RENDER_SOLID); }},
    {IDM_MOVE_SPEED_1, "Move Speed 1", {}, [] { SetMoveSpeed(0); }, [] { return MoveSpeedIs(0); }},
    {IDM_MOVE_SPEED_2, "Move Speed 2", {}, [] { SetMoveSpeed(1); }, [] { return MoveSpeedIs(1); }},
    {IDM_MOVE_SPEED_3, "Move Speed 3", {}, [] { SetMoveSpeed(2); }, [] { return MoveSpeedIs(2); }},
    {IDM_MOVE_SPEED_4, "Move Speed 4", {}, [] { SetMoveSpeed(3); }, [] { return MoveSpeedIs(3); }},
    {IDM_MOVE_SPEED_5, "Move Speed 5", {}, [] { SetMoveSpeed(4); }, [] { return MoveSpeedIs(4); }},
    {IDM_RESET_CAMERA, "Reset Camera", {}, ResetPreviewCamera},
    {IDM_PSX_LOOK, "PlayStation Look", {}, [] { SetPsxLook(!PreviewPsxLook); }, [] { return PreviewPsxLook; }},
    {IDM_OPENGL_INFO, "OpenGL Info", {}, ShowGlInfo},
    {IDM_ABOUT, "About", {}, ShowAbout},
    {IDM_SETTINGS, "Settings…", {}, ShowSettingsDialog},
    {IDM_CHECK_LEVEL, "Check Level…", {}, ShowLevelCheckWindow},
    {IDM_IMPORT_IMAGE, "Import Image…", {}, ImportImageCommand},
    {IDM_VIDEO_MEMORY, "Video Memory…", {}, ShowVideoMemoryWindow},
    {IDM_UNDO, "Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, UndoCommand, nullptr,
     [] { return undoHistory.CanUndo(); }, [] { return UndoItemText(true); }, true},
    {IDM_REDO, "Redo", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
     RedoCommand, nullptr, [] { return undoHistory.CanRedo(); }, [] { return UndoItemText(false); }, true},
    {IDM_SELECT_TOOL, "Select Tool", {QKeySequence(Qt::Key_S)}, ToggleSelectTool, [] { return SelectToolOn; }},
    {IDM_COPY, "Copy", {QKeySequence(Qt::CTRL | Qt::Key_C)}, CopyCommand, nullptr, nullptr, nullptr, true},
    {IDM_CUT, "Cut", {QKeySequence(Qt::CTRL | Qt::Key_X)}, CutCommand, nullptr, nullptr, nullptr, true},
    {IDM_PASTE, "Paste", {QKeySequence(Qt::CTRL | Qt::Key_V)}, PasteCommand, nullptr, nullptr, nullptr, true},
    {IDM_DUPLICATE, "Duplicate", {QKeySequence(Qt::CTRL | Qt::Key_D)}, DuplicateCommand, nullptr, nullptr, nullptr,
     true},
    {IDM_ROTATE_CW, "Rotate Selection 90°", {}, RotateCommand},
    {IDM_ROTATE_CCW, "Rotate Selection 90° Anticlockwise", {}, RotateAnticlockwiseCommand},
    {IDM_MIRROR_X, "Mirror Selection", {}, MirrorLeftRightCommand},
    {IDM_MIRROR_Z, "Mirror Selection Front-Back", {}, MirrorFrontBackCommand},
    {IDM_SELECT_SAME_TEXTURE, "Select Same Texture", {}, SelectSameTextureCommand},
    {IDM_SELECT_CONNECTED, "Select Connected", {}, SelectConnectedCommand},
    {IDM_REPLACE_TEXTURE, "Replace Texture Everywhere…", {}, ReplaceTextureCommand},
};

const MenuItem* FindItem(int id) {
    for (const MenuItem& item : ITEMS)
        if (item.id == id) return &item;
    return nullptr;
}

// The popups in order; 0 stands for a separator.
struct Popup {
    const char* title;
    std::vector<int> items;
};

const Popup POPUPS[] = {
    {"File",
     {IDM_NEW, IDM_OPEN, 0, IDM_SAVE, IDM_EXPORT_PSX, 0, IDM_EXIT, 0, IDM_SAVE_CURRENT, IDM_EXPORT_AS, 0,
      IDM_RECENT_MAP_1, IDM_RECENT_MAP_1 + 1, IDM_RECENT_MAP_1 + 2, IDM_RECENT_MAP_1 + 3, IDM_RECENT_MAP_1 + 4,
      IDM_RECENT_MAP_1 + 5, IDM_RECENT_MAP_1 + 6, IDM_RECENT_MAP_1 + 7}},
    {"&Edit",
     {IDM_SELECT_ALL_FLOORS, IDM_SELECT_ALL_WALLS, IDM_SELECT_ALL_TRIANGLES, 0, IDM_SELECT_ALL_UNTEXTURED,
      IDM_SELECT_UNTEXTURED_FLOORS, IDM_SELECT_UNTEXTURED_WALLS, IDM_SELECT_UNTEXTURED_TRIANGLES, 0,
      IDM_UNSELECT_ALL, 0, IDM_INVERT_SELECTION, 0, IDM_DELETE_SELECTED, 0, IDM_UNDO, IDM_REDO,
      0, IDM_SELECT_TOOL, 0, IDM_COPY, IDM_CUT, IDM_PASTE, IDM_DUPLICATE,
      0, IDM_ROTATE_CW, IDM_ROTATE_CCW, IDM_MIRROR_X, IDM_MIRROR_Z, IDM_RAISE, IDM_LOWER,
      0, IDM_SELECT_SAME_TEXTURE, IDM_SELECT_CONNECTED}},
    {"Texture", {IDM_IMPORT, IDM_ASSIGN_TO_SELECTION, 0, IDM_REPLACE_TEXTURE, IDM_IMPORT_IMAGE}},
    {"&Preview",
     {IDM_WIREFRAME, IDM_TEXTURED_TILES, IDM_SOLID_FILL, 0, IDM_MOVE_SPEED_1, IDM_MOVE_SPEED_2,
      IDM_MOVE_SPEED_3, IDM_MOVE_SPEED_4, IDM_MOVE_SPEED_5, 0, IDM_RESET_CAMERA, 0, IDM_PSX_LOOK}},
    {"&Tools",
     {IDM_SETTINGS, 0, IDM_CHECK_LEVEL, 0, IDM_VIDEO_MEMORY, 0, IDM_SHOW_HEIGHTS, IDM_SHOW_TEXTURES, IDM_SQUARE_TILES}},
    {"Help", {IDM_OPENGL_INFO, IDM_ABOUT, 0, IDM_CONTROLS}},
};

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
    for (const Popup& popup : POPUPS) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(popup.title));
        for (int id : popup.items) {
            if (id == 0) {
                menu->addSeparator();
                continue;
            }
            const MenuItem* item = FindItem(id);
            QAction* action = menu->addAction(QString::fromUtf8(item->text));
            action->setData(id);
            action->setCheckable(item->checked != nullptr);
            action->setShortcuts(item->keys);
            QObject::connect(action, &QAction::triggered, [id] { RunCommand(id); });
        }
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
    PreviewPsxLook = on;
    if (!WritePsxLookSetting(on)) {
        std::string text = "The PlayStation Look setting could not be saved to \"" + UserSettingsFile() +
                           "\".\nIt holds until the editor is closed.";
        HostMessageBox(text.c_str(), "Settings", true, ICON_WARNING);
    }
    UpdateViews(VIEW_PREVIEW | VIEW_TITLE, VIEWS_LATER);
}
