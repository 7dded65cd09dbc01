// texture_browser_widget.cpp — the texture browser window.
#include "browser/texture_browser_widget.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWheelEvent>

#include "browser/import_image_dialog.h"
#include "browser/texture_preview_widget.h"
#include "document/map_edits.h"
#include "textures/texture_browser_logic.h"
#include "textures/texture_library.h"
#include "ui/after_edit.h"
#include "ui/current_texture.h"
#include "ui/editing_state.h"
#include "ui/gl_support.h"
#include "ui/pick_colour.h"
#include "ui/upload_textures.h"
#include "ui/view_host.h"

namespace {

// One thumbnail's quad at its place in the strip, texture coordinates included.
void DrawThumbnailQuad(const TextureSlot& tp, GLenum mode) {
    float y = static_cast<float>(tp.BrowserY + BrowserScrollOffset);
    float w = tp.p.w, h = tp.p.h;
    glBegin(mode);
    glTexCoord2f(0, 0);
    glVertex2f(0, y);
    glTexCoord2f(1, 0);
    glVertex2f(w, y);
    glTexCoord2f(1, 1);
    glVertex2f(w, y + h);
    glTexCoord2f(0, 1);
    glVertex2f(0, y + h);
    glEnd();
}

// The chosen texture, or nullptr when none is chosen or its slot is not filled.
const TextureSlot* ChosenTexture() {
    if (CurrentTexture < 0 || CurrentTexture >= TextureCount || CurrentTexture >= MAX_TEXTURES)
        return nullptr;
    return &Textures[CurrentTexture];
}

BrowserScrollCode ScrollCodeFor(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SCROLL_LINE_UP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SCROLL_LINE_DOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SCROLL_PAGE_UP;
    case QAbstractSlider::SliderPageStepAdd:
        return SCROLL_PAGE_DOWN;
    case QAbstractSlider::SliderMove:
        return SCROLL_THUMB;
    case QAbstractSlider::SliderToMinimum:
        return SCROLL_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SCROLL_BOTTOM;
    default:
        return SCROLL_OTHER;
    }
}

} // namespace

// The scroll bar starts without a parent: CreateBrowserColumn gives it one through its layout, and
// the destructor deletes it only when that never happened.
TextureBrowserWidget::TextureBrowserWidget(QWidget* parent)
    : QOpenGLWidget(parent), scrollBar_(new QScrollBar(Qt::Vertical)) {
    setFormat(SetupPixelFormat());
    scrollBar_->setRange(0, BROWSER_SCROLL_MAX);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(BROWSER_SCROLL_PAGE);
    // Qt emits actionTriggered after moving the slider position for the action but before the
    // value follows, so OnScrollAction can replace that position with the browser's own step;
    // valueChanged then carries the replaced value.
    connect(scrollBar_, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(action); });
    // Each value the bar settles on becomes the browser's scroll position and offset, and the
    // strip repaints with the thumbnails shifted.
    connect(scrollBar_, &QAbstractSlider::valueChanged, this, [this](int value) {
        SetBrowserScrollPos(value);
        update();
    });
    setAcceptDrops(true);
    // Before the widget is shown no context exists yet, so this sets only the layout and the
    // scroll state; initializeGL uploads the textures later.
    Reinit();
}

TextureBrowserWidget::~TextureBrowserWidget() {
    // The popup belongs to its owner window, not to this widget, so it is deleted here explicitly;
    // its destructor clears hTexturePreviewWnd.
    delete popup_;
    if (!scrollBar_->parent()) delete scrollBar_;
}

void TextureBrowserWidget::Reinit() {
    LayoutBrowser();
    // isValid is false until the context exists; makeCurrent is needed because UploadTextures and
    // the matrix calls act on whichever context is current.
    if (isValid()) {
        makeCurrent();
        DefineTexturesAndProjection();
    }
    // The range is set again before going back to the top, and the globals are set directly as
    // well, so the position is 0 even when the bar's value was already 0 and valueChanged does not
    // fire.
    scrollBar_->setRange(0, BROWSER_SCROLL_MAX);
    scrollBar_->setValue(0);
    SetBrowserScrollPos(0);
    update();
}

// Defines every filled slot in this context (its own copy, under the slot indices)
// and sets the strip's projection.
void TextureBrowserWidget::DefineTexturesAndProjection() {
    GL_CHECK(GL_SOURCE_TEXTURE, "wglMakeCurrent (hDC, hTextureOGL)");
    SetProjection();
    GL_CHECK(GL_SOURCE_TEXTURE, "glViewport (rect.left, rect.top, rect.right, rect.bottom)");
    UploadTextures();
    glEnable(GL_TEXTURE_2D);
    GL_CHECK(GL_SOURCE_TEXTURE, "glEnable(GL_TEXTURE_2D)");
    // glFinish waits until every upload has completed before the first paint.
    glFinish();
    GL_CHECK(GL_SOURCE_TEXTURE, "glFinish()");
}

// 256 browser units across the client area, y growing downwards; viewport the client.
// The projection follows every size change so that thumbnails are never stretched.
void TextureBrowserWidget::SetProjection() {
    // Sizes are taken in device pixels so that the viewport covers the whole client area on
    // high-density screens.
    const qreal ratio = devicePixelRatioF();
    const int w = static_cast<int>(width() * ratio), h = static_cast<int>(height() * ratio);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Across is fixed at BROWSER_UNITS_ACROSS units; BrowserProjectionBottom turns the pixel size
    // into the bottom edge in the same units, so a unit is as tall as it is wide.
    gluOrtho2D(0, BROWSER_UNITS_ACROSS, BrowserProjectionBottom(w, h), 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, w, h);
}

void TextureBrowserWidget::initializeGL() {
    DefineTexturesAndProjection();
}

// The arguments are not used: the projection is derived again from width(), height() and the pixel
// ratio.
void TextureBrowserWidget::resizeGL(int, int) {
    SetProjection();
    GL_CHECK(GL_SOURCE_TEXTURE, "glViewport (r.left, r.top, r.right, r.bottom)");
    update();
}

void TextureBrowserWidget::paintGL() {
    // The scroll position may have been set elsewhere (the eyedropper): the bar follows.
    if (scrollBar_->value() != BrowserScrollPos) {
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setValue(BrowserScrollPos);
    }
    // The projection is set again on every paint because PickTexture shares this context and sets
    // it outside paintGL.
    SetProjection();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL_CHECK(GL_SOURCE_TEXTURE, "glClear(GL_COLOR_BUFFER_BIT)");
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; ++i) {
        const TextureSlot* tp = &Textures[i];
        // SlotTextureName gives this context's texture name for the slot's TexId.
        glBindTexture(GL_TEXTURE_2D, SlotTextureName(tp->TexId));
        GL_CHECK(GL_SOURCE_TEXTURE, "glBindTexture (GL_TEXTURE_2D, tp->TexId)");
        glEnable(GL_TEXTURE_2D);
        GL_CHECK(GL_SOURCE_TEXTURE, "glEnable(GL_TEXTURE_2D)");
        glColor3f(1, 1, 1);
        GL_CHECK(GL_SOURCE_TEXTURE, "glColor3f(1,1,1)");
        DrawThumbnailQuad(*tp, GL_QUADS);
        // The outline is drawn with texturing off so that it comes out in flat red, three pixels
        // wide, and only around the current texture; the next thumbnail sets white again before it
        // is drawn.
        glLineWidth(3);
        glColor3f(1.0, 0, 0);
        GL_CHECK(GL_SOURCE_TEXTURE, "glColor3f(1.0,0,0)");
        glDisable(GL_TEXTURE_2D);
        GL_CHECK(GL_SOURCE_TEXTURE, "glDisable(GL_TEXTURE_2D)");
        if (i == CurrentTexture) DrawThumbnailQuad(*tp, GL_LINE_LOOP);
    }
}

int TextureBrowserWidget::PickTexture(int x, int y) {
    // Picking runs from mouse and tooltip events outside paintGL, so it has to make the browser's
    // context current itself.
    makeCurrent();
    SetProjection();
    // Flat colours only, so the colour read back is the colour written.
    BeginPickPass();
    GL_CHECK(GL_SOURCE_TEXTURE, "glDisable(GL_TEXTURE_2D)");
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; ++i) {
        // Slot i is drawn in code i + 1, so slot 0 is code 1 and code 0 stays the background.
        PickColour colour = TexturePickColour(i);
        glColor3ub(colour.red, colour.green, colour.blue);
        DrawThumbnailQuad(Textures[i], GL_QUADS);
    }
    // The colour is read back before dithering and smooth shading are switched on again; the pick
    // pass runs with both off.
    PickColour read = ReadPickColour(x, y);
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    // This is -1 for the background or for a code that names no filled slot.
    return TextureFromPickColour(read);
}

// A click: the texture under the mouse becomes the current one (none on the
// background), the status line shows its details and the browser repaints at once.
void TextureBrowserWidget::SelectAt(const QPointF& position) {
    SetCurrentTexture(SlotAt(position));
    repaint();
}

int TextureBrowserWidget::SlotAt(const QPointF& position) {
    const qreal ratio = devicePixelRatioF();
    const int x = static_cast<int>(position.x() * ratio);
    // Qt counts y from the top and GL from the bottom: in a 100-pixel-high widget at ratio 1, a
    // click at y 0 is read at GL y 99.
    const int y = static_cast<int>(height() * ratio) - 1 - static_cast<int>(position.y() * ratio);
    return PickTexture(x, y);
}

void TextureBrowserWidget::ShowTexture(int slot) {
    // A slot that is not filled is ignored, and the current texture is left as it was.
    if (slot < 0 || slot >= TextureCount || slot >= MAX_TEXTURES) return;
    SetCurrentTexture(slot);
    // The scroll position whose offset brings the thumbnail's top edge nearest the top.
    scrollBar_->setValue(Textures[slot].BrowserY / BROWSER_SCROLL_UNITS);
    update();
}

bool TextureBrowserWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QOpenGLWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // The text is empty for the background, so the tooltip hides there instead of lingering.
    const std::string text = TextureTooltipText(SlotAt(help->pos()));
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
    // Returning true marks the tooltip event as handled, so Qt shows no tooltip of its own.
    return true;
}

namespace {

// The local picture files of a drag that Qt can read.
QStringList DroppedPictures(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QUrl& url : data->urls()) {
        // A URL that is not a local file gives an empty path and is skipped.
        const QString path = url.toLocalFile();
        if (path.isEmpty()) continue;
        // The text after the last dot, lower-cased, must be one of the formats QImageReader lists;
        // a picture whose suffix is not listed is not offered.
        const QByteArray suffix = path.section('.', -1).toLower().toLatin1();
        if (formats.contains(suffix)) files << path;
    }
    return files;
}

} // namespace

void TextureBrowserWidget::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting only drags that carry a readable picture lets the cursor show a refused drop for
    // everything else.
    if (!DroppedPictures(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TextureBrowserWidget::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedPictures(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    int last = -1;
    // Each file runs its own Import Image dialog; a cancelled or failed one gives -1 and the rest
    // still follow.
    for (const QString& path : files) {
        const int slot = ImportImageFile(path);
        if (slot >= 0) last = slot;
    }
    // The signal is sent once, only when at least one file was imported, and it carries the slot
    // of the last one.
    if (last >= 0) emit texturesImported(last);
}

void TextureBrowserWidget::OpenPreviewPopup() {
    const TextureSlot* tp = ChosenTexture();
    if (!tp) return;
    QScreen* display = screen();
    // A widget may have no screen yet, and a 1024 × 768 area stands in for the screen's then.
    QRect area = display ? display->geometry() : QRect(0, 0, 1024, 768);
    PopupRect rect = TexturePreviewRect(area.width(), area.height(), tp->p.w, tp->p.h);
    // Any earlier popup is deleted first, so at most one exists.
    delete popup_;
    QWidget* owner = DialogOwner() ? DialogOwner() : window();
    popup_ = new TexturePreviewWidget(owner);
    popup_->setGeometry(area.x() + rect.left, area.y() + rect.top, rect.width, rect.height);
    popup_->show();
    popup_->update();
    // Creating and showing the popup can leave its context current, so the browser's is made
    // current again for the picking and painting that follow.
    makeCurrent();
}

void TextureBrowserWidget::ClosePreviewPopup() {
    if (popup_) {
        // The pointer is cleared so that a later open, or the destructor, does not delete the
        // popup again.
        delete popup_;
        popup_ = nullptr;
    }
    repaint();
    makeCurrent();
    UpdateViews(VIEWS_MAP | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
}

void TextureBrowserWidget::OnScrollAction(int action) {
    BrowserScrollCode code = ScrollCodeFor(action);
    // BrowserScrollStep decides the new position from the current one, the kind of action and the
    // slider position Qt proposed.
    scrollBar_->setSliderPosition(BrowserScrollStep(BrowserScrollPos, code, scrollBar_->sliderPosition()));
}

void TextureBrowserWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectAt(event->position());
    } else if (event->button() == Qt::RightButton) {
        // A right press selects the thumbnail under the pointer first, so the popup shows that
        // one; the release closes it.
        SelectAt(event->position());
        OpenPreviewPopup();
    }
}

void TextureBrowserWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of a left double-click has already chosen the texture; the
    // second press of a right double-click does not open the popup again.
    if (event->button() == Qt::LeftButton) AssignCurrentTexture(event->modifiers() & Qt::ShiftModifier);
}

void TextureBrowserWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) ClosePreviewPopup();
}

void TextureBrowserWidget::wheelEvent(QWheelEvent* event) {
    // The wheel is handed to the scroll bar, so turning it over the thumbnails scrolls the same
    // way as turning it over the bar.
    QCoreApplication::sendEvent(scrollBar_, event);
}

void AssignCurrentTexture(bool span) {
    const TextureSlot* tp = ChosenTexture();
    if (!tp) return;
    EditAssignTexture(tp->TexId, span);
    AfterEdit(EDITED_TEXTURES);
}

QWidget* CreateBrowserColumn(QWidget* parent, TextureBrowserWidget** browser) {
    auto* column = new QWidget(parent);
    auto* layout = new QHBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    *browser = new TextureBrowserWidget(column);
    layout->addWidget(*browser, 1);
    layout->addWidget((*browser)->ScrollBar());
    return column;
}

void SetBrowserScrollPos(int pos) {
    // The scroll code SCROLL_OTHER with the same position passed twice only clamps pos; the offset
    // is then derived from the clamped position.
    BrowserScrollPos = BrowserScrollStep(pos, SCROLL_OTHER, pos);
    BrowserScrollOffset = BrowserScrollOffsetAt(BrowserScrollPos);
}

PickColour TexturePickColour(int slot) {
    return PickCodeColour(slot + 1);
}

int TextureFromPickColour(PickColour colour) {
    return TextureFromPickCode(PickColourCode(colour));
}

void TextureBrowserWidget::paintEvent(QPaintEvent* event) {
    // The base paintEvent runs paintGL; ReportGlViewFault is called only afterwards.
    QOpenGLWidget::paintEvent(event);
    ReportGlViewFault(this);
}
