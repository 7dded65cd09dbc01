// info_dialogs.h — the modeless "OpenGL Information" and "About" dialogs, centred
// over the frame, closed only by their OK button.
#pragma once

#include <QDialog>

class QFont;

// A dialog that only its OK button closes: the close box, Escape and Enter do nothing,
// and Tab does not move the focus. OK is the default button all the same.
class InfoDialog : public QDialog {
    Q_OBJECT
  public:
    InfoDialog(QWidget* owner, Qt::WindowFlags flags);
    void reject() override {}

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Enter and Return on the focused OK button do not press it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab leave the focus where it is.
    bool focusNextPrevChild(bool next) override;
};

// Each call opens another instance; returns it.
InfoDialog* ShowGlInfoDialog(QWidget* owner);
InfoDialog* ShowAboutDialog(QWidget* owner);
