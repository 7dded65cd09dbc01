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

#include "base/commands.h"
#include "base/host.h"
#include "browser/texture_browser_widget.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "preview/preview_camera.h"
#include "preview/preview_widget.h"
#include "preview/walk_mode.h"
#include "shell/autosave.h"
#include "shell/block_commands.h"
#include "shell/controls_window.h"
#include "shell/export_and_run.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/ground_commands.h"
#include "shell/info_dialogs.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/picture_reimport_command.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "shell/texture_align_commands.h"
#include "shell/texture_commands.h"
#include "shell/undo_commands.h"
#include "shell/vram_views.h"
#include "shell/walk_settings.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_widget.h"
#include "ui/after_edit.h"
#include "ui/editing_state.h"
#include "ui/key_bindings.h"
#include "ui/select_tool.h"
#include "ui/view_host.h"

namespace {

// A command that changes the selection or the map, followed by the refresh of both
// views, then the title and menus.
template <void (*Command)()> void AndRefresh() {
    Command();
    AfterEdit(EDITED_MAP);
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
    if (!MayReplaceMap()) return; // "Save changes to NAME?" on unsaved work
    std::string path = ChooseMapFile(DialogOwner(), "Load Map in Internal Format", CHOOSE_OPEN);
    if (path.empty()) return;
    OpenMapFile(path);
}

void CloseFrame() {
    if (QWidget* frame = DialogOwner()) frame->close();
}

// The same as double-clicking the chosen thumbnail in the texture browser.
void AssignToSelection() {
    EditAssignTexture(CurrentTexture, false);
    AfterEdit(EDITED_TEXTURES);
}

// File > New and Edit > Delete Selected Polygons, each one step. The new map has no
// file: saving it asks for a name.
void NewMapStep() {
    if (!MayReplaceMap()) return; // "Save changes to NAME?" on unsaved work
    EditNew();
    ForgetMapFile(); // the map's state field says "untitled"
}
void DeleteSelectedStep() {
    EditDeletePolygons();
}

void ShowGlInfo() {
    ShowGlInfoDialog(DialogOwner());
}
void ShowAbout() {
    ShowAboutDialog(DialogOwner());
}

// Edit > Raise Selection / Lower Selection: one step each, quick presses joined.
void MoveSelectionStep(bool raise) {
    if (raise ? EditRaiseSelection() : EditLowerSelection()) AfterEdit(EDITED_HEIGHTS);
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
// order the menu shows them; an item's text, keys and help are its command's row of
// the command table (base/command_table.h), here it is bound to what it runs.
struct MenuItem {
    int id;
    void (*run)();
    bool (*checked)() = nullptr; // the check mark; nullptr: the item has none
    bool (*enabled)() = nullptr; // nullptr: always enabled
    QString (*label)() = nullptr; // the text as it stands now; nullptr: the command's text
    // The keys reach the command in every window of the frame, before a focused text
    // box could take them for itself.
    bool frameWide = false;
    bool (*visible)() = nullptr; // nullptr: always shown
    const char* title = nullptr; // a popup's title
};

// The ids of the rows that are not items.
constexpr int MENU_SEPARATOR = 0; // a line between the items of a popup
constexpr int MENU_POPUP = -1;    // a popup's title: the rows below it, up to the next title, are its items

MenuItem PopupTitle(const char* title) {
    MenuItem item{MENU_POPUP, nullptr};
    item.title = title;
    return item;
}
MenuItem Separator() {
    return MenuItem{MENU_SEPARATOR, nullptr};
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
    MenuItem item{IDM_RECENT_MAP_1 + i, [] { OpenRecentMap(i); }};
    item.label = [] { return RecentMapLabel(i); };
    item.visible = [] { return !RecentMapLabel(i).isEmpty(); };
    return item;
}

const MenuItem ITEMS[] = {
    PopupTitle("File"),
    {IDM_NEW, AndRefresh<NewMapStep>},
    {IDM_OPEN, OpenMapCommand},
    Separator(),
    {IDM_SAVE, [] { SaveAsCommand(); }},
    {IDM_EXPORT_PSX, ExportToPsxCommand},
    Separator(),
    {IDM_EXIT, CloseFrame},
    Separator(),
    {IDM_SAVE_CURRENT, [] { SaveToCurrentFile(); }},
    {IDM_EXPORT_AS, ExportAsCommand},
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
    {IDM_EXPORT_AND_RUN, ExportAndRunCommand},
    PopupTitle("&Edit"),
    {IDM_SELECT_ALL_FLOORS, AndRefresh<SelectAllFloors>},
    {IDM_SELECT_ALL_WALLS, AndRefresh<SelectAllWalls>},
    {IDM_SELECT_ALL_TRIANGLES, AndRefresh<SelectAllTriangles>},
    Separator(),
    {IDM_SELECT_ALL_UNTEXTURED, AndRefresh<SelectAllUntextured>},
    {IDM_SELECT_UNTEXTURED_FLOORS, AndRefresh<SelectUntexturedFloors>},
    {IDM_SELECT_UNTEXTURED_WALLS, AndRefresh<SelectUntexturedWalls>},
    {IDM_SELECT_UNTEXTURED_TRIANGLES, AndRefresh<SelectUntexturedTriangles>},
    Separator(),
    {IDM_UNSELECT_ALL, AndRefresh<UnselectAll>},
    Separator(),
    {IDM_INVERT_SELECTION, AndRefresh<InvertSelection>},
    Separator(),
    {IDM_DELETE_SELECTED, AndRefresh<DeleteSelectedStep>},
    Separator(),
    {IDM_UNDO, UndoCommand, nullptr, [] { return undoHistory.CanUndo(); }, [] { return UndoItemText(true); }, true},
    {IDM_REDO, RedoCommand, nullptr, [] { return undoHistory.CanRedo(); }, [] { return UndoItemText(false); },
     true},
    Separator(),
    {IDM_SELECT_TOOL, ToggleSelectTool, [] { return SelectToolOn; }},
    Separator(),
    {IDM_COPY, CopyCommand, nullptr, nullptr, nullptr, true},
    {IDM_CUT, CutCommand, nullptr, nullptr, nullptr, true},
    {IDM_PASTE, PasteCommand, nullptr, nullptr, nullptr, true},
    {IDM_DUPLICATE, DuplicateCommand, nullptr, nullptr, nullptr, true},
    Separator(),
    {IDM_ROTATE_CW, RotateCommand},
    {IDM_ROTATE_CCW, RotateAnticlockwiseCommand},
    {IDM_MIRROR_X, MirrorLeftRightCommand},
    {IDM_MIRROR_Z, MirrorFrontBackCommand},
    {IDM_RAISE, [] { MoveSelectionStep(true); }},
    {IDM_LOWER, [] { MoveSelectionStep(false); }},
    Separator(),
    {IDM_SELECT_SAME_TEXTURE, SelectSameTextureCommand},
    {IDM_SELECT_CONNECTED, SelectConnectedCommand},
    Separator(),
    {IDM_SELECT_WALL_RUN, SelectWallRunCommand},
    Separator(),
    {IDM_RAMP, RampCommand},
    {IDM_STAIRS, StairsCommand},
    {IDM_SET_CORNER_HEIGHTS, CornerHeightsCommand},
    {IDM_SMOOTH, SmoothCommand},
    PopupTitle("Texture"),
    {IDM_IMPORT, ImportTexture},
    {IDM_ASSIGN_TO_SELECTION, AssignToSelection},
    Separator(),
    {IDM_REPLACE_TEXTURE, ReplaceTextureCommand},
    {IDM_IMPORT_IMAGE, ImportImageCommand},
    Separator(),
    {IDM_SPAN_TEXTURE, SpanTextureCommand},
    {IDM_FIT_WALL_STACK, FitToWallStackCommand},
    {IDM_FIT_WALL_RUN, FitAcrossWallRunCommand},
    {IDM_TEXTURE_PLACEMENT, TexturePlacementCommand},
    Separator(),
    {IDM_REIMPORT_PICTURES, ReimportChangedPictures},
    PopupTitle("&Preview"),
    {IDM_WIREFRAME, [] { SetRenderMode(RENDER_WIREFRAME); }, [] { return RenderModeIs(RENDER_WIREFRAME); }},
    {IDM_TEXTURED_TILES, [] { SetRenderMode(RENDER_TEXTURED); }, [] { return RenderModeIs(RENDER_TEXTURED); }},
    {IDM_SOLID_FILL, [] { SetRenderMode(RENDER_SOLID); }, [] { return RenderModeIs(RENDER_SOLID); }},
    Separator(),
    {IDM_MOVE_SPEED_1, [] { SetMoveSpeed(0); }, [] { return MoveSpeedIs(0); }},
    {IDM_MOVE_SPEED_2, [] { SetMoveSpeed(1); }, [] { return MoveSpeedIs(1); }},
    {IDM_MOVE_SPEED_3, [] { SetMoveSpeed(2); }, [] { return MoveSpeedIs(2); }},
    {IDM_MOVE_SPEED_4, [] { SetMoveSpeed(3); }, [] { return MoveSpeedIs(3); }},
    {IDM_MOVE_SPEED_5, [] { SetMoveSpeed(4); }, [] { return MoveSpeedIs(4); }},
    Separator(),
    {IDM_RESET_CAMERA, ResetPreviewCamera},
    Separator(),
    {IDM_PSX_LOOK, [] { SetPsxLook(!PreviewPsxLook); }, [] { return PreviewPsxLook; }},
    Separator(),
    {IDM_WALK, ToggleWalk, PreviewWalkOn},
    PopupTitle("&Tools"),
    {IDM_SETTINGS, ShowSettingsDialog},
    Separator(),
    {IDM_CHECK_LEVEL, ShowLevelCheckWindow},
    Separator(),
    {IDM_VIDEO_MEMORY, ShowVideoMemoryWindow},
    Separator(),
    {IDM_SHOW_HEIGHTS, TogglePlanOption<SETTING_SHOW_HEIGHTS>, SwitchIsOn<SETTING_SHOW_HEIGHTS>},
    {IDM_SHOW_TEXTURES, TogglePlanOption<SETTING_SHOW_TEXTURES>, SwitchIsOn<SETTING_SHOW_TEXTURES>},
    {IDM_SQUARE_TILES, TogglePlanOption<SETTING_SQUARE_TILES>, SwitchIsOn<SETTING_SQUARE_TILES>},
    PopupTitle("Help"),
    {IDM_OPENGL_INFO, ShowGlInfo},
    {IDM_ABOUT, ShowAbout},
    Separator(),
    {IDM_CONTROLS, ShowControlsWindow},
};

// The item with command id `id`, or nullptr (also for a title's or separator's id).
const MenuItem* FindItem(int id) {
    if (id <= 0) return nullptr;
    for (const MenuItem& item : ITEMS)
        if (item.id == id) return &item;
    return nullptr;
}

// The frame-wide command a key event asks for, or 0. A key without Ctrl, Alt or Meta
// types into a text box, so it is never taken from one, whatever command it was
// given to.
int FrameWideCommandOfKey(const QKeyEvent* event) {
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return 0;
    const QKeySequence pressed(event->keyCombination());
    for (const MenuItem& item : ITEMS)
        if (item.frameWide && KeysOf(item.id).contains(pressed)) return item.id;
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
        if (event->type() == QEvent::KeyPress)
            if (QAction* action = hMainWnd->CommandAction(id)) action->trigger();
        return true;
    }
};

// An item's keys as they stand now. The keys of a command that acts anywhere work in
// every window of the editor (the frame, the Level Check, Video Memory and Controls
// windows), but not past a modal dialog; those of a view's command while that view
// has the focus.
void GiveKeys(QAction* action, const CommandRow& command) {
    action->setShortcuts(KeysOf(command.id));
    if (command.place == PLACE_ANYWHERE) {
        action->setShortcutContext(Qt::ApplicationShortcut);
        return;
    }
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QWidget* view = command.place == PLACE_TOP_VIEW  ? static_cast<QWidget*>(hTopWnd)
                    : command.place == PLACE_PREVIEW ? static_cast<QWidget*>(hPreviewWnd)
                                                     : static_cast<QWidget*>(hTextureWnd);
    if (view) view->addAction(action);
}

} // namespace

void BuildFrameMenu(QMenuBar* bar) {
    QMenu* menu = nullptr;
    for (const MenuItem& item : ITEMS) {
        if (item.id == MENU_POPUP) {
            menu = bar->addMenu(QString::fromUtf8(item.title));
            continue;
        }
        if (item.id == MENU_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        const int id = item.id;
        const CommandRow* command = FindCommand(id);
        QAction* action = menu->addAction(QString::fromUtf8(command ? command->text : ""));
        action->setData(id);
        action->setCheckable(item.checked != nullptr);
        if (command) GiveKeys(action, *command);
        QObject::connect(action, &QAction::triggered, [id] { RunCommand(id); });
    }
}

void ShowMenuKeys() {
    if (!hMainWnd) return;
    for (const MenuItem& item : ITEMS) {
        const CommandRow* command = item.id > 0 ? FindCommand(item.id) : nullptr;
        if (QAction* action = command ? hMainWnd->CommandAction(item.id) : nullptr) GiveKeys(action, *command);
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
    return FindItem(id) ? KeysOf(id) : QList<QKeySequence>();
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
