// toolbox_dialog.h — the toolbox: a modeless dialog living as a child window of the
// frame, with the height, texture and entity tools.
#pragma once

#include <QDialog>

#include "toolbox/toolbox_commands.h"

class QLineEdit;
class QFrame;
class ContourWidget;

// Private commands of the toolbox (besides its buttons' ids).
constexpr int CMD_SET_HEIGHT = 1524;     // show this editing height
constexpr int CMD_CREATE_CONTOUR = 1525; // place the contour widget again

class ToolboxDialog : public QDialog {
    Q_OBJECT
public:
    explicit ToolboxDialog(QWidget* parent = nullptr);
    ~ToolboxDialog() override;

    // A control by id, or nullptr.
    QWidget* Control(int id) const;
    // Writes workPlane.y into the height box.
    void ShowHeight();
    // Puts the contour widget over the static frame, creating it the first time.
    void PlaceContour();
    // The contour widget (made with the toolbox).
    ContourWidget* Contour() const { return contour_; }

protected:
    // The height box: Enter (before the dialog's default button sees it) and leaving
    // the box take the typed height.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The toolbox cannot be closed or cancelled: Escape and the close box do nothing.
    void reject() override {}

private:
    QWidget* controls_[13] = {};  // by id - 1000
    ContourWidget* contour_ = nullptr;
};

// The toolbox: the last one created that still exists, or nullptr.
ToolboxDialog* TheToolbox();

// Sends the toolbox a command: a private one (CMD_SET_HEIGHT with the height, or
// CMD_CREATE_CONTOUR) or a button's id, run as ToolboxCommand runs it. Does nothing
// while the toolbox does not exist.
void SendToolboxCommand(int id, int value);

// The height box's text as the editing height: a whole number in the 16-bit range
// becomes workPlane.y as CMD_SET_HEIGHT sets it (box, contour widget, title); anything
// else puts the current height back into the box and beeps. Not an undo step.
// Returns true when the text was taken.
bool TakeTypedHeight(const char* text);
