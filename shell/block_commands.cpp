// block_commands.cpp — copy, cut, paste, duplicate, turn, mirror, the grown selections,
// the select tool and replacing a texture, as the menu runs them.
#include "shell/block_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string>

#include "base/format_text.h"
#include "base/host.h"
#include "document/block_edits.h"
#include "document/block_text.h"
#include "document/select_more.h"
#include "document/texture_replace.h"
#include "shell/replace_texture_dialog.h"
#include "shell/settings.h"
#include "topview/top_view_select.h"
#include "ui/after_edit.h"
#include "ui/editing_state.h"
#include "ui/select_tool.h"
#include "ui/view_host.h"

namespace {

// Fills `block` from the current selection; when that fails, the status line says no floor tiles
// are selected and every caller stops without editing.
bool TakeBlock(Block* block) {
    if (TakeSelectedBlock(block, nullptr)) return true;
    SetStatusText("No floor tiles selected");
    return false;
}

// The same text goes under the block type and as plain text, so PasteCommand can read it back
// either way; the clipboard takes ownership of the QMimeData.
void PutOnClipboard(const Block& block) {
    const std::string text = BlockToText(block);
    auto* mime = new QMimeData;
    mime->setData(BLOCK_MIME_TYPE, QByteArray::fromStdString(text));
    mime->setText(QString::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(mime);
    SetStatusText(FormatText("Copied %zu tiles, %zu walls and %zu entities", block.tiles.size(),
                             block.walls.size(), block.entities.size())
                      .c_str());
}

// The block starts following the pointer in the top view.
void StartPlacing(Block block, const char* step) {
    // The block is moved into the shared placing state and waits there until a click in the top
    // view places it or Escape cancels; the step name ("Paste" or "Duplicate") goes with it.
    PlacingBlock = std::move(block);
    PlacingStep = step;
    SetStatusText("Click in the top view to place the block; Escape or the right button cancels");
    UpdateViews(VIEW_TOP, VIEWS_LATER);
}

// Each turn or mirror is one edit of the selection, followed by the map refresh.
void Turn(BlockTurn turn) {
    EditTurnSelection(turn);
    AfterEdit(EDITED_MAP);
}

} // namespace

void CopyCommand() {
    Block block;
    if (TakeBlock(&block)) PutOnClipboard(block);
}

// The block is taken and copied before EditCutBlock removes the tiles, so the clipboard still
// holds what was cut.
void CutCommand() {
    Block block;
    if (!TakeBlock(&block)) return;
    PutOnClipboard(block);
    EditCutBlock(&block);
    AfterEdit(EDITED_MAP);
}

void PasteCommand() {
    // The block type is preferred; plain text is the fallback. With neither, an empty text is
    // parsed and any failure is shown in a box.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    std::string text;
    if (mime && mime->hasFormat(BLOCK_MIME_TYPE))
        text = mime->data(BLOCK_MIME_TYPE).toStdString();
    else if (mime && mime->hasText())
        text = mime->text().toStdString();
    Block block;
    std::string error;
    if (!BlockFromText(text, &block, &error)) {
        const std::string message = "The clipboard holds no block of tiles to paste (" + error + ").";
        HostMessageBox(message.c_str(), "Paste", true, ICON_INFORMATION);
        return;
    }
    StartPlacing(std::move(block), "Paste");
}

void DuplicateCommand() {
    Block block;
    if (TakeBlock(&block)) StartPlacing(std::move(block), "Duplicate");
}

void RotateCommand() {
    // Shift is read when the command runs, so one menu item or shortcut turns either way.
    Turn(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier ? TURN_ANTICLOCKWISE : TURN_CLOCKWISE);
}
void RotateAnticlockwiseCommand() {
    Turn(TURN_ANTICLOCKWISE);
}
void MirrorLeftRightCommand() {
    Turn(MIRROR_LEFT_RIGHT);
}
void MirrorFrontBackCommand() {
    Turn(MIRROR_FRONT_BACK);
}

void SelectSameTextureCommand() {
    const int selected = SelectSameTexture(CurrentTexture);
    // A negative count means there was no texture to look for; zero or more is the number
    // selected.
    SetStatusText(selected < 0 ? "No texture to look for: select a textured polygon or choose a texture"
                               : FormatText("%d polygons selected", selected).c_str());
    AfterEdit(EDITED_SELECTION);
}

void SelectConnectedCommand() {
    SetStatusText(FormatText("%d floor tiles added to the selection", SelectConnected()).c_str());
    AfterEdit(EDITED_SELECTION);
}

void ReplaceTextureCommand() {
    const std::string from = TextureToReplace(CurrentTexture);
    if (from.empty()) {
        HostMessageBox(
            "Select a textured polygon, or choose a texture in the browser, to say which texture to replace.",
            "Replace Texture Everywhere", true, ICON_INFORMATION);
        return;
    }
    // A negative choice means the chooser was cancelled, and nothing is replaced.
    const int to = ChooseReplacementTexture(from);
    if (to < 0) return;
    int replaced = 0;
    EditReplaceTexture(from, to, &replaced);
    SetStatusText(FormatText("Replaced the texture of %d polygons", replaced).c_str());
    AfterEdit(EDITED_TEXTURES);
}

void ToggleSelectTool() {
    // Flips the stored switch, then refreshes the pointer field and the title so both show the new
    // state.
    ToggleSwitchSetting(SETTING_SELECT_TOOL);
    RefreshPointerField();
    UpdateViews(VIEW_TITLE, VIEWS_NOW);
}
