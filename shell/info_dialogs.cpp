// info_dialogs.cpp — "OpenGL Information" (vendor, renderer, version, extensions)
// and "About" (banner and credits).
#include "shell/info_dialogs.h"

#include <GL/gl.h>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "preview/preview_widget.h"
#include "shell/frame_views.h"
#include "ui/bitmaps.h"
#include "ui/dialog_units.h"
#include "ui/view_host.h"

// WA_DeleteOnClose frees the dialog whenever it is closed, and being modeless, each Show…Dialog
// call returns at once with another instance open.
InfoDialog::InfoDialog(QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(QFont("MS Sans Serif", 8));
}

// Escape, Enter and Return are accepted and dropped here, so QDialog never sees them: Escape would
// reach reject and Enter would press the default OK button; every other key goes on to QDialog.
void InfoDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// AddOkButton installs this on the OK button: presses and releases of Enter and Return on it
// return true before the button handles them, so those keys never click the focused OK; other keys
// pass through.
bool InfoDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returning true without moving the focus tells Qt the Tab was handled, so the focus stays where
// it is.
bool InfoDialog::focusNextPrevChild(bool) {
    return true;
}

namespace {

// The default OK button, which destroys its dialog when clicked.
QPushButton* AddOkButton(InfoDialog* dialog, const QRect& rect) {
    QPushButton* ok = new QPushButton("OK", dialog);
    ok->setObjectName("ok");
    ok->setGeometry(rect);
    ok->setAutoDefault(false);
    // Default but not auto-default, so OK is drawn as the default button while the filters above
    // keep Enter from pressing it.
    ok->setDefault(true);
    ok->installEventFilter(dialog);
    // Hidden at once but deleted on a later event-loop pass, so the dialog owning this button is
    // not destroyed while its clicked signal is still being delivered.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] {
        dialog->hide();
        dialog->deleteLater();
    });
    return ok;
}

QLabel* AddLabel(QWidget* parent, const char* text, const QRect& rect) {
    QLabel* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(rect);
    return label;
}

QLineEdit* AddStringField(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
    QLineEdit* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setGeometry(rect);
    // Shows the start of a long string rather than its end.
    field->setCursorPosition(0);
    return field;
}

// The string `name` of the GL context current now, or "" when none is current.
QString GlString(GLenum name) {
    // glGetString needs a current context, so without one this returns an empty string and never
    // calls GL; a null result from GL also gives an empty string.
    if (!QOpenGLContext::currentContext()) return QString();
    const GLubyte* text = glGetString(name);
    return text ? QString::fromLatin1(reinterpret_cast<const char*>(text)) : QString();
}

// Opens the dialog at the top-left corner of the frame's client area, as a new
// window owned by the frame stands, and centres it from there.
void ShowCentred(InfoDialog* dialog) {
    dialog->move(FrameClientRect().topLeft());
    dialog->show();
    CentreOnFrame(dialog);
    dialog->repaint();
}

} // namespace

InfoDialog* ShowGlInfoDialog(QWidget* owner) {
    auto* dialog = new InfoDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    dialog->setWindowTitle("OpenGL Information");
    // All sizes below are dialog units turned into pixels by DialogRect with the base units of the
    // font the constructor set, so the layout scales with that font.
    const QSize base = DialogBaseUnits(dialog->font());
    dialog->setFixedSize(DialogRect(base, 0, 0, 185, 204).size());

    // The strings come from the context current now; with none current, the
    // preview's context is made current so the dialog names the editor's renderer.
    QOpenGLWidget* preview = static_cast<QOpenGLWidget*>(hPreviewWnd);
    if (!QOpenGLContext::currentContext() && preview && preview->context()) preview->makeCurrent();
    QString vendor = GlString(GL_VENDOR);
    QString renderer = GlString(GL_RENDERER);
    QString version = GlString(GL_VERSION);
    QString extensions = GlString(GL_EXTENSIONS);

    auto* group = new QGroupBox("OpenGL Vendor Information", dialog);
    group->setGeometry(DialogRect(base, 7, 53, 170, 144));
    // Keeps the group box behind the picture, labels and fields placed inside its rectangle.
    group->lower();
    // Only the rectangle's top-left corner is passed, so the picture keeps its bitmap's own size.
    AddPicture(dialog, OpenGlLogoBitmap(), DialogRect(base, 59, 7, 69, 34).topLeft());
    AddLabel(dialog, "Vendor", DialogRect(base, 14, 78, 54, 12));
    AddLabel(dialog, "Renderer", DialogRect(base, 16, 99, 52, 8));
    AddLabel(dialog, "Version", DialogRect(base, 16, 120, 53, 10));
    AddLabel(dialog, "GL Extensions", DialogRect(base, 14, 139, 49, 10));
    AddStringField(dialog, "vendor", vendor, DialogRect(base, 68, 78, 96, 12));
    AddStringField(dialog, "renderer", renderer, DialogRect(base, 69, 98, 96, 12));
    AddStringField(dialog, "version", version, DialogRect(base, 69, 118, 96, 12));
    // The extension list goes into a read-only field that wraps at its width and always shows a
    // vertical scroll bar.
    auto* extensionField = new QPlainTextEdit(extensions, dialog);
    extensionField->setObjectName("extensions");
    extensionField->setReadOnly(true);
    extensionField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    extensionField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    extensionField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    extensionField->setGeometry(DialogRect(base, 69, 138, 96, 31));
    AddOkButton(dialog, DialogRect(base, 114, 175, 50, 14));

    ShowCentred(dialog);
    return dialog;
}

InfoDialog* ShowAboutDialog(QWidget* owner) {
    // Unlike the OpenGL dialog, these flags ask for a title bar without a system menu or close
    // button.
    auto* dialog = new InfoDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle("About");
    const QSize base = DialogBaseUnits(dialog->font());
    dialog->setFixedSize(DialogRect(base, 0, 0, 195, 117).size());
    AddPicture(dialog, BannerBitmap(), DialogRect(base, 17, 7, 157, 42).topLeft());
    QLabel* credits = AddLabel(dialog,
                               "Tarnwick\n"
                               "Map Edit - level editor\n"
                               "(c) 1998 the Tarnwick tools team",
                               DialogRect(base, 17, 57, 157, 28));
    // The object name lets the label be found with findChild, as the fields and the "ok" button
    // can.
    credits->setObjectName("credits");
    AddOkButton(dialog, DialogRect(base, 66, 92, 54, 13));
    ShowCentred(dialog);
    return dialog;
}
