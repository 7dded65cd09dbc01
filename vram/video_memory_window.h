// video_memory_window.h — the Video Memory window: the console's 1024 x 512 units with
// the display areas hatched, every library texture in its place, the colour tables,
// the texture-page grid, overlaps in red and the map's textures outlined; hovering
// names a rectangle, clicking a texture makes it the current texture, and "Arrange
// Video Memory…" packs the map's textures into a new texture folder.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include "textures/vram.h"
#include "textures/vram_arrange.h"

class QLabel;
class QPushButton;

// The picture of video memory, scaled to the widget with the whole units kept square.
class VideoMemoryView : public QWidget {
    Q_OBJECT
  public:
    explicit VideoMemoryView(QWidget* parent = nullptr);
    // Shows `picture` (VRAM_WIDTH x VRAM_HEIGHT).
    void SetPicture(const QImage& picture);
    // The unit under widget position `position`; false outside the picture.
    bool UnitAt(const QPointF& position, int* x, int* y) const;
    // The widget rectangle unit rectangle `r` is drawn in.
    QRectF WidgetRect(const VramRect& r) const;
    QSize sizeHint() const override { return QSize(VRAM_WIDTH, VRAM_HEIGHT); }

  signals:
    void hovered(int x, int y); // a unit, or -1, -1 when the pointer left the picture
    void clicked(int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QRectF Target() const;
    QImage picture_;
    QPixmap scaled_; // the picture at the widget's scale, made when either changes
};

class VideoMemoryWindow : public QDialog {
    Q_OBJECT
  public:
    // A window of its own over `owner` (the frame), not modal; shown by the caller.
    explicit VideoMemoryWindow(QWidget* owner);

    // Draws the library and the map as they are now.
    void Refresh();
    // What lies at unit (x, y): "rock.tim, 4-bit, 64 x 64 texels, image at (320, 0)
    // 16 x 64", a colour table, a display area, or "" for free memory.
    QString Describe(int x, int y) const;
    // The library slot whose image covers unit (x, y) (the last one when several do), or -1.
    int TextureAt(int x, int y) const;

    VideoMemoryView* View() const { return view_; }
    QPushButton* ArrangeButton() const { return arrange_; }
    QLabel* Note() const { return note_; }

    // Arranges every texture of the folder, shows the result and, when the user agrees, writes
    // the new folder: true then, with the folder in *folder. False when cancelled or
    // refused (a message says why).
    bool Arrange(QString* folder);

  signals:
    // The arranged folder was written: the editor's texture folder becomes `folder`.
    void textureFolderWritten(const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Hover(int x, int y);
    void Choose(int x, int y);

    VideoMemoryView* view_;
    QLabel* summary_;
    QLabel* note_;
    QPushButton* arrange_;
};

// The library's picture of video memory as an image (display areas from DisplayAreas,
// the map's textures outlined, `moved` slots at their new places).
QImage VideoMemoryImage(const std::vector<ArrangedTexture>& moved = {});
