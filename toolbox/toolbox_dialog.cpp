// toolbox_dialog.cpp — the toolbox's controls, laid out in dialog units.
#include "toolbox/toolbox_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "base/host.h"
#include "document/height_commands.h"
#include "document/map_document.h"
#include "toolbox/contour_widget.h"
#include "ui/dialog_units.h"
#include "ui/view_host.h"

namespace {

// Set as the constructor's last step and cleared by the destructor only while it still points to
// that toolbox; SetHeight, SendToolboxCommand and TakeTypedHeight check it, so they work before
// any toolbox exists or after it is gone.
ToolboxDialog* theToolbox = nullptr;

// CMD_SET_HEIGHT: the editing height, shown in the box and the contour widget.
void SetHeight(int value) {
    // Keeps the low 16 bits: for example 65535 becomes -1 and 65536 becomes 0.
    doc.workPlane.y = (int16_t)(value & 0xFFFF);
    if (theToolbox) theToolbox->ShowHeight();
    // The contour widget and the title show the new height at once, not at the next paint.
    UpdateViews(VIEW_CONTOUR | VIEW_TITLE, VIEWS_NOW);
}

// The buttons of the toolbox, in Tab order after the height box.
struct ButtonPlace {
    int id;
    const char* text;
    int x, y, width, height;
};
const ButtonPlace kButtons[] = {
    {IDC_UP, "Up", 14, 68, 22, 30},
    {IDC_DOWN, "Dn", 14, 18, 22, 30},
    {IDC_ASSIGN, "Assign To Selected", 39, 98, 91, 14},
    {IDC_SWITCH_VERTICES, "Switch Vertices", 153, 36, 62, 12},
    {IDC_ROTATE_TEXTURE, "Rotate Texture", 153, 49, 62, 12},
    {IDC_ADD_ENTITY, "Add Entity", 215, 36, 62, 12},
    {IDC_DELETE_ENTITY, "Delete Entity", 215, 49, 62, 12},
    {IDC_FLIP_V, "Flip Texture (V)", 153, 62, 62, 12},
    {IDC_EDIT_ENTITY, "Edit Entity", 215, 62, 62, 12},
    {IDC_COPY_ENTITY, "Copy Entity", 215, 75, 62, 12},
    {IDC_FLIP_H, "Flip Texture (H)", 153, 75, 62, 12},
};

}  // namespace

// Qt::Widget makes the dialog an ordinary child widget of its parent rather than a window of its
// own; every size is in dialog units of the dialog font.
ToolboxDialog::ToolboxDialog(QWidget* parent) : QDialog(parent, Qt::Widget) {
    setWindowTitle("Toolbox");
    setFont(DialogFont());
    QSize base = DialogBaseUnits(font());
    setFixedSize(DialogRect(base, 0, 0, 296, 127).size());

    // The two frames first, so that every control lies above them.
    auto* outer = new QGroupBox(this);
    // The outer frame covers the whole tool area; the second covers its left part, around the
    // height tools.
    outer->setGeometry(DialogRect(base, 7, 7, 282, 109));
    auto* heightTools = new QGroupBox(this);
    heightTools->setGeometry(DialogRect(base, 7, 7, 139, 109));

    auto* edit = new QLineEdit(this);
    edit->setAlignment(Qt::AlignRight);
    edit->setGeometry(DialogRect(base, 14, 51, 22, 13));
    // Slot 0 of controls_, which ShowHeight and eventFilter rely on.
    controls_[IDC_HEIGHT_EDIT - 1000] = edit;
    // Lets eventFilter see Enter and focus-out in the height box before the dialog does.
    edit->installEventFilter(this);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(DialogRect(base, 39, 19, 92, 78));
    controls_[IDC_CONTOUR_FRAME - 1000] = frame;

    // Tab goes from the height box through the buttons in kButtons order.
    QWidget* previous = edit;
    for (const ButtonPlace& place : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(place.text), this);
        button->setGeometry(DialogRect(base, place.x, place.y, place.width, place.height));
        int id = place.id;
        // The id is captured by value, so each button runs its own command.
        connect(button, &QPushButton::clicked, this, [id] { ToolboxCommand(id); });
        controls_[id - 1000] = button;
        setTabOrder(previous, button);
        previous = button;
    }
    // Assign is the default button: Enter in the height box, once eventFilter has taken the height
    // and passed the key on, presses Assign.
    static_cast<QPushButton*>(controls_[IDC_ASSIGN - 1000])->setDefault(true);
    // By now all 13 slots are filled (the height box, the frame and 11 buttons), so none is null
    // here.
    for (int id = IDC_HEIGHT_EDIT; id <= IDC_FLIP_H; ++id) controls_[id - 1000]->setObjectName(QString::number(id));

    // Must run after the frame is in controls_, and ShowHeight after the height box is.
    PlaceContour();
    ShowHeight();
    theToolbox = this;
}

ToolboxDialog::~ToolboxDialog() {
    // A newer toolbox may already have replaced this one, and it must stay registered.
    if (theToolbox == this) theToolbox = nullptr;
}

ToolboxDialog* TheToolbox() {
    return theToolbox;
}

QWidget* ToolboxDialog::Control(int id) const {
    // Returns null for any id outside 1000 to 1012.
    if (id < IDC_HEIGHT_EDIT || id > IDC_FLIP_H) return nullptr;
    return controls_[id - 1000];
}

void ToolboxDialog::ShowHeight() {
    static_cast<QLineEdit*>(controls_[0])->setText(QString::asprintf("%d", doc.workPlane.y));
}

bool ToolboxDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = static_cast<QLineEdit*>(controls_[IDC_HEIGHT_EDIT - 1000]);
    if (watched != edit) return QDialog::eventFilter(watched, event);
    // Leaving the box takes the text; among key presses only Return and Enter do.
    bool take = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        take = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    // Only a changed text is read: leaving the box as it was says nothing.
    if (take && edit->text() != QString::number(doc.workPlane.y))
        TakeTypedHeight(edit->text().toUtf8().constData());
    return false; // Enter goes on to the default button, as before
}

void ToolboxDialog::PlaceContour() {
    // The widget covers the inside of the sunken frame.
    QWidget* frame = controls_[IDC_CONTOUR_FRAME - 1000];
    // contentsRect is in the frame's own coordinates; moving it by the frame's position gives the
    // dialog's.
    QRect inside = static_cast<QFrame*>(frame)->contentsRect().translated(frame->pos());
    // Made once; later calls, such as CMD_CREATE_CONTOUR, only move it and show it again.
    if (!contour_) {
        contour_ = new ContourWidget(this);
        // A height picked on the widget takes the same path as CMD_SET_HEIGHT from anywhere else.
        connect(contour_, &ContourWidget::HeightChosen, [](int height) { SendToolboxCommand(CMD_SET_HEIGHT, height); });
    }
    contour_->setGeometry(inside);
    contour_->show();
}

void SendToolboxCommand(int id, int value) {
    // Without a toolbox even button ids are dropped, not run.
    if (!theToolbox) return;
    if (id == CMD_SET_HEIGHT)
        SetHeight(value);
    else if (id == CMD_CREATE_CONTOUR)
        theToolbox->PlaceContour();
    else
        ToolboxCommand(id);
}

bool TakeTypedHeight(const char* text) {
    int16_t height;
    // A rejected text is replaced by the current height, with a warning beep.
    if (!ParseEditingHeight(text, &height)) {
        if (theToolbox) theToolbox->ShowHeight();
        HostBeepSound(BEEP_WARNING);
        return false;
    }
    SetHeight(height);
    return true;
}
