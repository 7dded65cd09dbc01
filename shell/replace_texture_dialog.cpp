// replace_texture_dialog.cpp — choosing the texture that replaces another.
#include "shell/replace_texture_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "textures/texture_library.h"
#include "ui/view_host.h"

// Rows are added in slot order from slot 0, so a row's number is its texture's slot. The result is
// the selected row after OK or a double-click, and -1 after Cancel, Escape, or an accept with no
// row selected.
int ChooseReplacementTexture(const std::string& from) {
    QDialog dialog(DialogOwner());
    dialog.setObjectName("replaceTextureDialog");
    dialog.setWindowTitle("Replace Texture Everywhere");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QString("Replace %1 everywhere with:").arg(QString::fromStdString(from)), &dialog));
    auto* names = new QListWidget(&dialog);
    names->setObjectName("textureNames");
    // The rows stop at TextureCount or MAX_TEXTURES, whichever is lower, so no slot past the array
    // is read.
    for (int slot = 0; slot < TextureCount && slot < MAX_TEXTURES; ++slot)
        names->addItem(QString::fromUtf8(Textures[slot].FileName));
    layout->addWidget(names);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // OK starts disabled until a row is selected; the handler below enables and disables it as the
    // selection changes.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    // OK follows a chosen row: the list makes its first row current when it takes the
    // focus, but only a click or a key selects one.
    QObject::connect(names, &QListWidget::itemSelectionChanged, buttons, [buttons, names] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!names->selectedItems().isEmpty());
    });
    // A double-click accepts at once; the slot is still taken from the selection below, not from
    // the clicked item.
    QObject::connect(names, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    CentreOnFrame(&dialog);
    if (dialog.exec() != QDialog::Accepted) return -1;
    const QList<QListWidgetItem*> chosen = names->selectedItems();
    // An accepted dialog with nothing selected still returns -1, so callers see only a valid slot
    // or -1.
    return chosen.isEmpty() ? -1 : names->row(chosen.front());
}
