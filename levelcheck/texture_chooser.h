// texture_chooser.h — a small modal chooser listing the texture library's names, for a
// quick fix that needs a texture.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

class TextureChooser : public QDialog {
    Q_OBJECT
  public:
    // `why` is shown above the list; the library's slots are listed by file name, the
    // current texture (CurrentTexture) chosen when there is one.
    TextureChooser(QWidget* owner, const QString& why);

    // The chosen library slot, or -1.
    int Chosen() const;

    QListWidget* Names() const { return names_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    QListWidget* names_;
    QPushButton* ok_;
};

// Runs the chooser over `owner`: the chosen slot, or -1 when cancelled or the library is
// empty.
int ChooseLibraryTexture(QWidget* owner, const QString& why);
