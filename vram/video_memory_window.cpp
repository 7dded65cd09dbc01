// video_memory_window.cpp — the Video Memory window and its picture.
#include "vram/video_memory_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstring>

#include "base/format_text.h"
#include "base/host.h"
#include "export/psx_export.h"
#include "textures/texture_library.h"
#include "textures/vram_picture.h"
#include "ui/current_texture.h"
#include "ui/view_host.h"

namespace {

// FileName need not end in a zero byte, so strnlen caps the length at TEXTURE_NAME_SIZE.
QString SlotName(int slot) {
    return QString::fromLocal8Bit(Textures[slot].FileName,
                                  static_cast<int>(strnlen(Textures[slot].FileName, TEXTURE_NAME_SIZE)));
}

QString RectText(const VramRect& r) {
    return QString::fromStdString(VramRectText(r));
}

// The rectangle is half-open. With r.x 320 and r.w 16, units 320 to 335 are inside and 336 is not.
bool Contains(const VramRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace

QImage VideoMemoryImage(const std::vector<ArrangedTexture>& moved) {
    VramPictureOptions options;
    options.displayAreas = DisplayAreas;
    options.outlined = TexturesInUseOrder();
    options.moved = moved;
    const std::vector<uint8_t> rgba = VramPicture(options);
    // This QImage constructor only wraps the rgba buffer, which is freed on return, so copy()
    // gives the image its own pixels.
    return QImage(rgba.data(), VRAM_WIDTH, VRAM_HEIGHT, VRAM_WIDTH * 4, QImage::Format_RGBA8888).copy();
}

VideoMemoryView::VideoMemoryView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(VRAM_WIDTH / 2, VRAM_HEIGHT / 2);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoMemoryView::SetPicture(const QImage& picture) {
    picture_ = picture;
    // Dropping the cached pixmap makes the next paintEvent scale the new picture.
    scaled_ = QPixmap();
    update();
}

QRectF VideoMemoryView::Target() const {
    // Whole units stay square: the largest scale at which the picture fits.
    const double scale = std::min(width() / double(VRAM_WIDTH), height() / double(VRAM_HEIGHT));
    const double w = VRAM_WIDTH * scale, h = VRAM_HEIGHT * scale;
    // The picture is centred in the widget. For a 1024 x 512 picture in a 1024 x 300 widget, scale
    // is 300 / 512, about 0.586. That gives w about 600 and h 300, placed at x about 212 and y 0.
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

bool VideoMemoryView::UnitAt(const QPointF& position, int* x, int* y) const {
    const QRectF target = Target();
    // The width check avoids dividing by zero while the widget has no size. On false, *x and *y
    // are left untouched.
    if (!target.contains(position) || target.width() <= 0) return false;
    *x = std::min(VRAM_WIDTH - 1, int((position.x() - target.x()) * VRAM_WIDTH / target.width()));
    *y = std::min(VRAM_HEIGHT - 1, int((position.y() - target.y()) * VRAM_HEIGHT / target.height()));
    // The clamps keep a point on the target's right or bottom edge inside the last unit, instead
    // of giving VRAM_WIDTH or VRAM_HEIGHT.
    return true;
}

QRectF VideoMemoryView::WidgetRect(const VramRect& r) const {
    const QRectF target = Target();
    const double sx = target.width() / VRAM_WIDTH, sy = target.height() / VRAM_HEIGHT;
    // This is the inverse of UnitAt's mapping: unit coordinates times the picture's scale, offset
    // by the target's corner.
    return QRectF(target.x() + r.x * sx, target.y() + r.y * sy, r.w * sx, r.h * sy);
}

void VideoMemoryView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // With no picture set, only the window background is painted.
    if (picture_.isNull()) return;
    const QRectF target = Target();
    // Scaled once per picture and size; a repaint only copies it.
    if (scaled_.isNull() || scaled_.size() != target.size().toSize())
        scaled_ = QPixmap::fromImage(
            picture_.scaled(target.size().toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // FastTransformation scales without smoothing, so each unit keeps hard edges at any scale.
    painter.drawPixmap(target.topLeft(), scaled_);
}

void VideoMemoryView::resizeEvent(QResizeEvent*) {
    // Forces a rescale at the new size on the next paint.
    scaled_ = QPixmap();
}

void VideoMemoryView::mouseMoveEvent(QMouseEvent* event) {
    int x = -1, y = -1;
    // UnitAt leaves x and y untouched on failure. The reset makes a position off the picture
    // report -1, -1, which Hover treats as nothing to describe.
    if (!UnitAt(event->position(), &x, &y)) x = y = -1;
    emit hovered(x, y);
}

void VideoMemoryView::mousePressEvent(QMouseEvent* event) {
    int x, y;
    if (event->button() == Qt::LeftButton && UnitAt(event->position(), &x, &y)) emit clicked(x, y);
}

void VideoMemoryView::leaveEvent(QEvent*) {
    // Leaving the widget through an edge may not produce a move event outside the picture, so the
    // note is cleared here as well.
    emit hovered(-1, -1);
}

VideoMemoryWindow::VideoMemoryWindow(QWidget* owner)
    : QDialog(owner), view_(new VideoMemoryView), summary_(new QLabel), note_(new QLabel),
      arrange_(new QPushButton(tr("Arrange Video Memory…"))) {
    setWindowTitle(tr("Video Memory"));
    setModal(false);
    setSizeGripEnabled(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(view_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(note_, 1);
    row->addWidget(arrange_);
    layout->addLayout(row);
    // Hovering fills the note and the tooltip. A click picks the texture under the pointer.
    connect(view_, &VideoMemoryView::hovered, this, [this](int x, int y) { Hover(x, y); });
    connect(view_, &VideoMemoryView::clicked, this, [this](int x, int y) { Choose(x, y); });
    connect(arrange_, &QPushButton::clicked, this, [this] {
        QString folder;
        // The signal is sent only once the new folder has actually been written.
        if (Arrange(&folder)) emit textureFolderWritten(folder);
    });
    // Starts large enough to show the picture at full scale, with room for the summary, the note
    // row and the frame.
    resize(VRAM_WIDTH + 24, VRAM_HEIGHT + 90);
}

// Everything is read from the library again on each call. showEvent calls this, so reopening the
// window shows the current state.
void VideoMemoryWindow::Refresh() {
    view_->SetPicture(VideoMemoryImage());
    const size_t clashes = LibraryClashes().size();
    summary_->setText(tr("%1 textures, %2 used by the map; %3 overlaps")
                          .arg(TextureCount)
                          .arg(TexturesInUseOrder().size())
                          .arg(clashes));
}

void VideoMemoryWindow::showEvent(QShowEvent* event) {
    Refresh();
    QDialog::showEvent(event);
}

int VideoMemoryWindow::TextureAt(int x, int y) const {
    // Searching from the highest slot down makes the last slot win where images overlap. The bound
    // also keeps the search inside Textures when TextureCount exceeds MAX_TEXTURES.
    for (int slot = std::min(TextureCount, MAX_TEXTURES) - 1; slot >= 0; slot--)
        if (Contains(SlotImageRect(Textures[slot]), x, y)) return slot;
    return -1;
}

QString VideoMemoryWindow::Describe(int x, int y) const {
    const int slot = TextureAt(x, y);
    if (slot >= 0) {
        const TextureSlot& s = Textures[slot];
        return tr("%1, %2, %3 x %4 texels, image at %5")
            .arg(SlotName(slot), DepthName(DepthOfFlags(s.TimFlags)))
            .arg(s.p.w)
            .arg(s.p.h)
            .arg(RectText(SlotImageRect(s)));
    }
    // Only reached when no image covers the unit, so images take precedence over colour tables,
    // and colour tables over display areas.
    for (int i = std::min(TextureCount, MAX_TEXTURES) - 1; i >= 0; i--)
        if (Contains(SlotClutRect(Textures[i]), x, y))
            return tr("Colour table of %1 at %2").arg(SlotName(i), RectText(SlotClutRect(Textures[i])));
    for (const VramRect& area : DisplayAreas)
        if (Contains(area, x, y)) return tr("Display area at %1").arg(RectText(area));
    return QString();
}

void VideoMemoryWindow::Hover(int x, int y) {
    // A negative x means the pointer is off the picture, so the note and tooltip are emptied.
    const QString text = x < 0 ? QString() : Describe(x, y);
    note_->setText(x < 0 ? QString() : tr("(%1, %2) %3").arg(x).arg(y).arg(text));
    view_->setToolTip(text);
}

void VideoMemoryWindow::Choose(int x, int y) {
    const int slot = TextureAt(x, y);
    // Clicks on colour tables, display areas or free memory change nothing.
    if (slot < 0) return;
    SetCurrentTexture(slot);
}

bool VideoMemoryWindow::Arrange(QString* folder) {
    std::vector<ArrangedTexture> placed;
    std::string problem;
    // ArrangeTextures only computes the new places. Nothing is written unless the user accepts the
    // preview below.
    if (!ArrangeTextures(DisplayAreas, placed, &problem)) {
        HostMessageBox(problem.c_str(), "Arrange Video Memory", true, ICON_WARNING);
        return false;
    }
    const std::string target = ArrangedFolderName(TextureDirectory);
    // The result, for the user to agree to.
    QDialog result(this);
    result.setWindowTitle(tr("Arrange Video Memory"));
    auto* layout = new QVBoxLayout(&result);
    auto* text =
        new QLabel(tr("%1 textures get new places, used by the map or not. Every texture of the "
                      "folder is written into the new folder \"%2\", which becomes the texture folder; "
                      "the files of \"%3\" stay as they are.")
                       .arg(placed.size())
                       .arg(QString::fromStdString(target), QString::fromLocal8Bit(TextureDirectory)));
    text->setWordWrap(true);
    auto* picture = new QLabel;
    // The preview draws the computed places through VideoMemoryImage's `moved` list, so the
    // library itself is unchanged at this point.
    picture->setPixmap(QPixmap::fromImage(VideoMemoryImage(placed)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &result, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &result, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(picture);
    layout->addWidget(buttons);
    // exec blocks until the user answers. Any answer other than OK returns without writing.
    if (result.exec() != QDialog::Accepted) return false;
    std::vector<std::string> leftOut;
    if (!WriteArrangedFolder(TextureDirectory, target, placed, &problem, &leftOut)) {
        HostMessageBox(("The texture folder could not be written: " + problem).c_str(),
                       "Arrange Video Memory", true, ICON_WARNING);
        return false;
    }
    if (!leftOut.empty()) {
        std::string text = "These files of the folder are left out; the texture library does not read them:";
        for (const std::string& name : leftOut)
            text += "\n" + WithoutControlBytes(name);
        HostMessageBox(text.c_str(), "Arrange Video Memory", true, ICON_INFORMATION);
    }
    *folder = QString::fromStdString(target);
    return true;
}
