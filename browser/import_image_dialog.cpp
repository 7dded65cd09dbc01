// import_image_dialog.cpp — the Import Image dialog and the import it leads to.
#include "browser/import_image_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "base/host.h"
#include "browser/picture_reading.h"
#include "textures/picture_file.h"
#include "textures/picture_sources.h"
#include "textures/texture_import.h"
#include "textures/texture_library.h"
#include "ui/view_host.h"

namespace {

constexpr int ZOOM = 2; // source and result are shown at twice their size

// Options maps the combo's index back through this table, while the constructor sets the index
// from SuggestedDepth's own value. The order here therefore has to follow TexelDepth's numbering.
const TexelDepth DEPTHS[] = {TIM_MODE_4BIT, TIM_MODE_8BIT, TIM_MODE_16BIT};

// The picture at ZOOM times its size over a chequered ground that shows see-through pixels.
QPixmap Shown(const RgbaImage& image) {
    // This QImage reads the image's bytes in place, 4 bytes a pixel. `image` must outlive the
    // drawing below, which it does, since the pixmap is finished before returning.
    const QImage pixels(image.rgba.data(), image.width, image.height, image.width * 4,
                        QImage::Format_RGBA8888);
    QPixmap pixmap(image.width * ZOOM, image.height * ZOOM);
    QPainter painter(&pixmap);
    // 8-pixel squares alternate by the parity of (x + y) / 8: the square at x 8, y 0 gives 1 and
    // is the darker grey.
    for (int y = 0; y < pixmap.height(); y += 8)
        for (int x = 0; x < pixmap.width(); x += 8)
            painter.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(150, 150, 150) : QColor(200, 200, 200));
    // The picture is stretched over the whole pixmap, which is ZOOM times its size, and its alpha
    // blends over the chequer.
    painter.drawImage(QRect(0, 0, pixmap.width(), pixmap.height()), pixels);
    return pixmap;
}

// A 16-bit trial of the size alone decides whether "Scale down to fit" starts checked. A picture
// TextureSize refuses gets the box ticked.
bool NeedsFit(const RgbaImage& image) {
    ConvertOptions options;
    options.depth = TIM_MODE_16BIT;
    int w, h;
    std::string problem;
    return !TextureSize(image.width, image.height, options, &w, &h, &problem);
}

} // namespace

ImportImageDialog::ImportImageDialog(const RgbaImage& image, const QString& path, QWidget* owner)
    : QDialog(owner), image_(image), depth_(new QComboBox), dither_(new QCheckBox(tr("&Dither"))),
      semi_(new QCheckBox(tr("&Semi-transparent"))), fit_(new QCheckBox(tr("Scale down to &fit"))),
      source_(new QLabel), result_(new QLabel), error_(new QLabel), place_(new QLabel),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
    setWindowTitle(tr("Import Image - %1").arg(QFileInfo(path).fileName()));
    for (TexelDepth depth : DEPTHS)
        depth_->addItem(tr("%1 (%2)")
                            .arg(DepthName(depth))
                            .arg(depth == TIM_MODE_16BIT ? tr("direct colour")
                                                         : tr("%1 colours").arg(ClutEntries(depth))));
    // The starting choices are set before the signals are connected below, so they start no
    // conversion; the one Update at the end does.
    fit_->setChecked(NeedsFit(image_));
    dither_->setChecked(true);
    depth_->setCurrentIndex(static_cast<int>(SuggestedDepth(image_)));

    auto* options = new QFormLayout;
    options->addRow(tr("&Depth:"), depth_);
    options->addRow(dither_);
    options->addRow(semi_);
    options->addRow(fit_);
    auto* pictures = new QHBoxLayout;
    for (auto [label, view] : {std::pair{tr("Source"), source_}, std::pair{tr("Result"), result_}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(label));
        column->addWidget(view);
        column->addStretch(1);
        pictures->addLayout(column);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(pictures);
    layout->addWidget(error_);
    layout->addWidget(place_);
    layout->addWidget(buttons_);
    place_->setWordWrap(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(depth_, &QComboBox::currentIndexChanged, this, [this] { Update(); });
    for (QCheckBox* box : {dither_, semi_, fit_})
        connect(box, &QCheckBox::toggled, this, [this] { Update(); });
    Update();
}

ConvertOptions ImportImageDialog::Options() const {
    ConvertOptions options;
    // currentIndex() is -1 when no item is chosen; the clamp then reads the first depth instead of
    // indexing before the table.
    options.depth = DEPTHS[std::max(0, depth_->currentIndex())];
    options.dither = dither_->isChecked();
    options.semiTransparent = semi_->isChecked();
    options.fit = fit_->isChecked();
    return options;
}

void ImportImageDialog::Update() {
    const ConvertOptions options = Options();
    std::string problem;
    bool ok = ConvertToTim(image_, options, picture_, &problem);
    if (ok) {
        // When fitting shrank the result, the source is scaled to the same size so that the two
        // are compared pixel for pixel.
        const RgbaImage source = picture_.width == image_.width && picture_.height == image_.height
                                     ? image_
                                     : ScaleDown(image_, picture_.width, picture_.height);
        source_->setPixmap(Shown(source));
        result_->setPixmap(Shown(TimPictureToRgba(picture_)));
        const double error = SquaredError(image_, picture_);
        // The decibels are 10·log10(255² / error): an error of 6.5 gives 10·log10(10003.8), about
        // 40.0 dB. An error of 0 would divide by zero, so it gets its own text.
        error_->setText(error > 0 ? tr("Squared error: %1 a channel (%2 dB)")
                                        .arg(error, 0, 'f', 2)
                                        .arg(10 * std::log10(255.0 * 255.0 / error), 0, 'f', 1)
                                  : tr("Squared error: 0"));
        // A conversion that cannot be placed in video memory still shows its pictures, but its
        // problem replaces the place and OK stays off.
        ok = PlacePicture(picture_, &problem);
    } else {
        source_->setPixmap(QPixmap());
        result_->setPixmap(QPixmap());
        error_->clear();
    }
    if (ok) {
        QString place = tr("Image at (%1, %2)").arg(picture_.x).arg(picture_.y);
        // Only a picture with a colour table has its table's position shown.
        if (!picture_.clut.empty())
            place += tr(", colour table at (%1, %2)").arg(picture_.clutX).arg(picture_.clutY);
        place_->setText(place);
    } else {
        std::string text = problem;
        // The problem text is capitalised for display on its own line.
        if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        place_->setText(QString::fromStdString(text));
    }
    // OK is enabled only when both the conversion and the placement succeeded, so an accepted
    // dialog holds a placed picture.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

// Returns the new library slot, or a negative value when the picture cannot be read, the dialog is
// cancelled, or the library refuses it.
int ImportImageFile(const QString& path) {
    std::string problem;
    RgbaImage image;
    // The dialog scales a large picture down: only the library's largest limits it.
    if (!ReadPictureRgba(path, true, &image, &problem)) {
        const std::string text = "The picture \"" + path.toStdString() + "\" cannot be read: " + problem;
        HostMessageBox(text.c_str(), "Import Image", true, ICON_WARNING);
        return -1;
    }
    ImportImageDialog dialog(image, path, DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return -1;
    // The TIM's name comes from the picture's path, made unique within TextureDirectory.
    const std::string name = UniqueTimName(TextureDirectory, path.toStdString());
    const int slot = AddPictureToLibrary(dialog.Picture(), name, &problem);
    if (slot < 0) {
        const std::string text = "The picture is not imported: " + problem;
        HostMessageBox(text.c_str(), "Import Image", true, ICON_WARNING);
        return slot;
    }
    // Where the TIM came from, so that it can be made again when the picture changes.
    if (!RecordPictureSource(TextureDirectory, path.toStdString(), name, dialog.Options(), dialog.Picture(),
                             &problem)) {
        const std::string text = "The picture is imported, but where it came from could not be noted: " + problem;
        SetStatusText(text.c_str());
    }
    return slot;
}

// The pattern list is built from the formats Qt's image reader supports, one "*.ext" for each,
// joined by spaces, for example "Images (*.png …)".
QString ImportImageFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    return QObject::tr("Images (%1)").arg(patterns.join(' '));
}
