// texture_chooser.cpp — the library's names to choose a texture from.
#include "levelcheck/texture_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "textures/texture_library.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

TextureChooser::TextureChooser(QWidget* owner, const QString& why) : QDialog(owner) {
    setObjectName("textureChooser");
    setWindowTitle("Choose a Texture");
    auto* text = new QLabel(why, this);
    text->setWordWrap(true);
    names_ = new QListWidget(this);
    names_->setObjectName("textureNames");
    // Row i holds slot i, so a row number is the slot that Chosen returns; strnlen stops at the
    // end of FileName when the name fills it with no terminator.
    for (int i = 0; i < TextureCount; ++i) {
        const TextureSlot& s = Textures[i];
        names_->addItem(QString::fromLocal8Bit(s.FileName, int(strnlen(s.FileName, sizeof s.FileName))));
    }
    // With no valid current texture no row is current, so OK starts disabled.
    if (CurrentTexture >= 0 && CurrentTexture < TextureCount) names_->setCurrentRow(CurrentTexture);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setEnabled(names_->currentRow() >= 0);
    // OK stays enabled only while some row is current.
    connect(names_, &QListWidget::currentRowChanged, this, [this](int row) { ok_->setEnabled(row >= 0); });
    // A double-click accepts at once with the clicked row current.
    connect(names_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // The stretch factor 1 gives the list all the spare height.
    layout->addWidget(names_, 1);
    layout->addWidget(buttons);
}

int TextureChooser::Chosen() const {
    const int row = names_->currentRow();
    // A row outside the library, such as -1 with nothing current, gives -1.
    return row >= 0 && row < TextureCount ? row : -1;
}

int ChooseLibraryTexture(QWidget* owner, const QString& why) {
    // An empty library returns -1 without showing the chooser.
    if (TextureCount <= 0) return -1;
    TextureChooser chooser(owner, why);
    CentreOnFrame(&chooser);
    // Any result but Accepted, such as Cancel, Escape or closing the window, returns -1.
    if (chooser.exec() != QDialog::Accepted) return -1;
    return chooser.Chosen();
}
