// texture_preview_widget.cpp — the enlarged texture popup.
#include "browser/texture_preview_widget.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "textures/texture_library.h"
#include "ui/editing_state.h"
#include "ui/gl_support.h"
#include "ui/upload_textures.h"

// The constructor sets this and the destructor clears it, so it is null whenever no popup exists.
TexturePreviewWidget* hTexturePreviewWnd = nullptr;

TexturePreviewWidget::TexturePreviewWidget(QWidget* owner)
    : QOpenGLWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
    setFormat(SetupPixelFormat());
    setWindowTitle("Texture Preview");
    // The popup is shown without being activated, so focus stays where it was while the right
    // button is held.
    setAttribute(Qt::WA_ShowWithoutActivating);
    hTexturePreviewWnd = this;
}

TexturePreviewWidget::~TexturePreviewWidget() {
    // The global is cleared only when it still points at this popup, so a newer popup stays
    // registered.
    if (hTexturePreviewWnd == this) hTexturePreviewWnd = nullptr;
}

// The popup's own copy of the library and a 256 x 256 unit area over the client.
void TexturePreviewWidget::initializeGL() {
    GL_CHECK(GL_SOURCE_TEXTURE, "wglMakeCurrent (hDC, hTexturePreviewOGL)");
    // Texture names are not shared between contexts, so the popup uploads its own copy of every
    // slot.
    UploadTextures();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The y axis grows downwards, and the area is always 256 × 256 units whatever the pixel size,
    // so the texture fills the client area at the popup's aspect ratio.
    gluOrtho2D(0, 256, 256, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    GL_CHECK(GL_SOURCE_TEXTURE, "glViewport (rect.left, rect.top, rect.right, rect.bottom)");
    glClearColor(0.5, 0.5, 0.5, 1.0);
    GL_CHECK(GL_SOURCE_TEXTURE, "glClearColor(0.5,0.5,0.5,1.0)");
    glFinish();
    GL_CHECK(GL_SOURCE_TEXTURE, "glFinish()");
}

void TexturePreviewWidget::resizeGL(int w, int h) {
    const qreal ratio = devicePixelRatioF();
    // Only the viewport follows a resize; the 256 × 256 unit projection set in initializeGL is
    // kept.
    glViewport(0, 0, static_cast<int>(w * ratio), static_cast<int>(h * ratio));
}

// The chosen texture stretched over the whole client area, its first row at the top.
void TexturePreviewWidget::paintGL() {
    glClear(GL_COLOR_BUFFER_BIT);
    GL_CHECK(GL_SOURCE_TEXTURE, "glClear(GL_COLOR_BUFFER_BIT)");
    // When nothing is chosen, only the grey clear colour shows.
    if (CurrentTexture < 0 || CurrentTexture >= TextureCount || CurrentTexture >= MAX_TEXTURES) return;
    const TextureSlot* tp = &Textures[CurrentTexture];
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, SlotTextureName(tp->TexId));
    GL_CHECK(GL_SOURCE_TEXTURE, "glBindTexture (GL_TEXTURE_2D, tp->TexId)");
    glColor3f(1, 1, 1);
    GL_CHECK(GL_SOURCE_TEXTURE, "glColor3f(1,1,1)");
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(256, 0);
    glTexCoord2f(1, 1);
    glVertex2f(256, 256);
    glTexCoord2f(0, 1);
    glVertex2f(0, 256);
    glEnd();
    glColor3f(1.0, 0, 0);
    GL_CHECK(GL_SOURCE_TEXTURE, "glColor3f(1.0,0,0)");
    glDisable(GL_TEXTURE_2D);
    GL_CHECK(GL_SOURCE_TEXTURE, "glDisable(GL_TEXTURE_2D)");
}
