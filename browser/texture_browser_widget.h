// texture_browser_widget.h — the texture browser window: a strip of thumbnails of
// every library texture with its scroll bar, picking by colour codes, the
// double-click assignment, the enlarged preview while the right button is held, a
// tooltip naming the thumbnail under the pointer, and pictures dropped on it imported.
#pragma once

#include <QOpenGLWidget>

#include "ui/pick_colour.h"

class QScrollBar;
class TexturePreviewWidget;

class TextureBrowserWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit TextureBrowserWidget(QWidget* parent = nullptr);
    ~TextureBrowserWidget() override;

    // The vertical scroll bar beside the thumbnails (range 0..100).
    QScrollBar* ScrollBar() const { return scrollBar_; }
    // The popup showing CurrentTexture enlarged, while the right button is held.
    TexturePreviewWidget* PreviewPopup() const { return popup_; }

    // New layout, projection and textures in this widget's context; scroll to the top.
    void Reinit();
    // The slot drawn at (x, y) in GL window coordinates (y from the bottom), or -1.
    int PickTexture(int x, int y);
    // Makes `slot` the current texture, scrolls it into view and shows its status line.
    void ShowTexture(int slot);

  signals:
    // Pictures dropped on the browser were imported; `slot` is the last new one.
    void texturesImported(int slot);

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    // Paints, then reports a missing surface format or context once.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The tooltip of the thumbnail under the pointer.
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void DefineTexturesAndProjection();
    void SetProjection();
    void SelectAt(const QPointF& position);
    // The slot under widget position `position`, or -1.
    int SlotAt(const QPointF& position);
    void OpenPreviewPopup();
    void ClosePreviewPopup();
    void OnScrollAction(int action);

    QScrollBar* scrollBar_;
    TexturePreviewWidget* popup_ = nullptr;
};

// The browser inside a column widget of its own, with its scroll bar at the right;
// returns the column and stores the browser in *browser.
QWidget* CreateBrowserColumn(QWidget* parent, TextureBrowserWidget** browser);

// Sets BrowserScrollPos (clamped) and BrowserScrollOffset to match it.
void SetBrowserScrollPos(int pos);

// Colour a slot is drawn in by the pick pass: slot + 1 as 24 bits (0 is the background).
PickColour TexturePickColour(int slot);
// The slot a colour read back names, or -1 for the background and for any colour
// naming no filled slot.
int TextureFromPickColour(PickColour colour);

// The left double-click: puts CurrentTexture on the selected polygons (spanning them
// when span is set), then repaints the browser and the preview and updates the title.
// Does nothing when no texture is chosen.
void AssignCurrentTexture(bool span);
