// texture_span_dialog.cpp — the Span Texture and Texture Placement dialogs.
#include "browser/texture_span_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "textures/texture_library.h"
#include "ui/view_host.h"

namespace {

// The largest repeat offered, in tiles: the 16-bit world holds about 109 tiles across.
constexpr int MAX_REPEAT_TILES = 109;
// The thumbnail fits within a 128-pixel square, keeping its aspect ratio.
constexpr int THUMBNAIL_SIDE = 128;

QSpinBox* Spin(QWidget* parent, const char* name, int least, int greatest, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(least, greatest);
    // The value is clamped into the range first: 200 offered for a range of 0 to 109 becomes 109.
    spin->setValue(value < least ? least : (value > greatest ? greatest : value));
    return spin;
}

// The texture's picture, or a line saying there is none.
QLabel* Thumbnail(QWidget* parent, int32_t texId) {
    auto* label = new QLabel(parent);
    label->setObjectName("thumbnail");
    // Slot numbers outside 0 to TextureCount - 1 get the text instead of a picture.
    if (texId < 0 || texId >= TextureCount) {
        label->setText("No texture chosen: each polygon keeps its own.");
        return label;
    }
    const TextureSlot& slot = Textures[texId];
    // The QImage only wraps the slot's bitmap, 3 bytes per pixel and w * 3 bytes per row; scaled
    // makes a copy, so the pixmap does not depend on the bitmap afterwards.
    const QImage image(slot.bitmap, slot.p.w, slot.p.h, slot.p.w * 3, QImage::Format_RGB888);
    label->setPixmap(QPixmap::fromImage(image.scaled(THUMBNAIL_SIDE, THUMBNAIL_SIDE, Qt::KeepAspectRatio)));
    label->setToolTip(QString("%1 (%2 × %3)").arg(slot.FileName).arg(slot.p.w).arg(slot.p.h));
    return label;
}

// Ctrl + Left / Right move the u offset one texel, Ctrl + Up / Down the v offset.
class NudgeKeys : public QObject {
  public:
    NudgeKeys(QSpinBox* u, QSpinBox* v) : u_(u), v_(v) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses are filtered; every other event goes to the watched object as usual.
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is ignored, so keypad arrows count too; Ctrl together with any other
        // modifier is passed on untouched.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
        switch (key->key()) {
        case Qt::Key_Left:
            // QSpinBox clamps setValue to its range, so the offset cannot leave the texture, and
            // its valueChanged narrows the sizes again.
            u_->setValue(u_->value() - 1);
            return true;
        case Qt::Key_Right:
            u_->setValue(u_->value() + 1);
            return true;
        case Qt::Key_Up:
            // Up lowers v, following the texture's rows from the top.
            v_->setValue(v_->value() - 1);
            return true;
        case Qt::Key_Down:
            v_->setValue(v_->value() + 1);
            return true;
        default:
            return false;
        }
    }

  private:
    QSpinBox* u_;
    QSpinBox* v_;
};

QDialogButtonBox* OkCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

bool AskSpanOptions(int32_t texId, SpanOptions* options) {
    QDialog dialog(DialogOwner());
    dialog.setObjectName("spanTextureDialog");
    dialog.setWindowTitle("Span Texture");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(Thumbnail(&dialog, texId), 0, Qt::AlignHCenter);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // A value of 0 shows as "once".
    auto* across = Spin(&dialog, "repeatAcross", 0, MAX_REPEAT_TILES, options->repeatTiles);
    across->setSpecialValueText("once");
    auto* down = Spin(&dialog, "repeatDown", 0, MAX_REPEAT_TILES, options->repeatTilesZ);
    down->setSpecialValueText("once");
    // The value steps by 128 units; 0 shows as "from the texture".
    auto* height = Spin(&dialog, "wallRepeatHeight", 0, 32768, options->wallRepeatHeight);
    height->setSingleStep(128);
    height->setSpecialValueText("from the texture");
    form->addRow("Repeat every (tiles along x, along walls):", across);
    form->addRow("Repeat every (tiles along z):", down);
    form->addRow("Repeat up walls every (units):", height);
    auto* turn = new QComboBox(&dialog);
    turn->setObjectName("quarterTurns");
    turn->addItems({"0°", "90°", "180°", "270°"});
    // Masking with 3 brings any count of quarter turns into the four choices: 5 becomes 1, which
    // is 90°.
    turn->setCurrentIndex(options->quarterTurns & 3);
    form->addRow("Turn:", turn);
    auto* mirror = new QCheckBox("Mirror", &dialog);
    mirror->setObjectName("mirror");
    mirror->setChecked(options->mirror);
    form->addRow(mirror);
    auto* grid = new QCheckBox("Aligned to the world grid", &dialog);
    grid->setObjectName("worldGrid");
    grid->setChecked(options->worldGrid);
    form->addRow(grid);
    auto* columns = Spin(&dialog, "atlasColumns", 1, 16, options->atlasColumns);
    auto* rows = Spin(&dialog, "atlasRows", 1, 16, options->atlasRows);
    auto* column = Spin(&dialog, "atlasColumn", 0, 15, options->atlasColumn);
    auto* row = Spin(&dialog, "atlasRow", 0, 15, options->atlasRow);
    // The cell stays inside the atlas.
    auto bound = [=] {
        column->setMaximum(columns->value() - 1);
        row->setMaximum(rows->value() - 1);
    };
    // The columns and rows spins start at 1 or more, so each maximum is at least 0: 4 columns
    // allow cells 0 to 3, and a column of 5 is cut to 3.
    bound();
    QObject::connect(columns, &QSpinBox::valueChanged, &dialog, bound);
    QObject::connect(rows, &QSpinBox::valueChanged, &dialog, bound);
    form->addRow("Atlas columns × rows:", columns);
    form->addRow("", rows);
    form->addRow("Atlas cell column, row:", column);
    form->addRow("", row);
    layout->addWidget(OkCancel(dialog));
    CentreOnFrame(&dialog);
    // On Cancel, options is left exactly as it was passed in.
    if (dialog.exec() != QDialog::Accepted) return false;
    options->repeatTiles = across->value();
    options->repeatTilesZ = down->value();
    options->wallRepeatHeight = height->value();
    options->quarterTurns = turn->currentIndex();
    options->mirror = mirror->isChecked();
    options->worldGrid = grid->isChecked();
    options->atlasColumns = columns->value();
    options->atlasRows = rows->value();
    options->atlasColumn = column->value();
    options->atlasRow = row->value();
    return true;
}

bool AskTexturePlacement(TexturePlacement* placement) {
    QDialog dialog(DialogOwner());
    dialog.setObjectName("texturePlacementDialog");
    dialog.setWindowTitle("Texture Placement");
    auto* form = new QFormLayout(&dialog);
    // Width 64 gives a last u of 63; a width of 0 or less gives 0.
    const int lastU = placement->textureWidth > 0 ? placement->textureWidth - 1 : 0;
    const int lastV = placement->textureHeight > 0 ? placement->textureHeight - 1 : 0;
    auto* u = Spin(&dialog, "offsetU", 0, lastU, placement->u);
    auto* v = Spin(&dialog, "offsetV", 0, lastV, placement->v);
    auto* width = Spin(&dialog, "sizeU", 0, lastU, placement->width);
    auto* height = Spin(&dialog, "sizeV", 0, lastV, placement->height);
    form->addRow(new QLabel(
        QString("In the texture's texels (%1 × %2); Ctrl + arrow keys move the offset by one texel.")
            .arg(placement->textureWidth)
            .arg(placement->textureHeight),
        &dialog));
    form->addRow("Offset u:", u);
    form->addRow("Offset v:", v);
    form->addRow("Size u:", width);
    form->addRow("Size v:", height);
    // The size never reaches past the texture's last texel.
    auto bound = [=] {
        // With a last u of 63 and an offset of 10, the size u can be at most 53.
        width->setMaximum(lastU - u->value());
        height->setMaximum(lastV - v->value());
    };
    bound();
    QObject::connect(u, &QSpinBox::valueChanged, &dialog, bound);
    QObject::connect(v, &QSpinBox::valueChanged, &dialog, bound);
    // Ctrl + arrow keys nudge the offset, wherever the focus is in the dialog.
    NudgeKeys nudge(u, v);
    // Keys go to the focused child first, so the filter sits on the dialog and on each of its
    // children; it lives on the stack until exec returns.
    dialog.installEventFilter(&nudge);
    for (QWidget* child : dialog.findChildren<QWidget*>())
        child->installEventFilter(&nudge);
    form->addRow(OkCancel(dialog));
    CentreOnFrame(&dialog);
    // On Cancel, placement is left unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    placement->u = u->value();
    placement->v = v->value();
    placement->width = width->value();
    placement->height = height->value();
    return true;
}
