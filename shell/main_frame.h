// main_frame.h — the editor's main frame: menu, child windows on a tiled stone
// background, status line and the autosave timer.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QTimer>

class QAction;
class QLabel;
class QMdiSubWindow;

// Period of the autosave timer: five minutes.
constexpr int AUTOSAVE_PERIOD_MS = 300000;

// The frame's client area under the menu: tiles the stone bitmap where no child
// window lies and lays the children out again whenever its size changes.
class FrameDesk : public QMdiArea {
    Q_OBJECT
  public:
    explicit FrameDesk(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap stone_;  // the 80 x 80 tile, made on the first paint
};

class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // The frame titled "Map Edit" with its icon, the stone desk and the status line's
    // label; the rest is put in by StartEditor (shell/start_up.h).
    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    FrameDesk* Desk() const { return desk_; }
    // The captioned child window holding `widget`, directly or inside a widget of its
    // own (nullptr when it has none).
    QMdiSubWindow* ChildWindowOf(QWidget* widget) const;
    // Wraps `widget` in a captioned, resizable child window without system menu.
    QMdiSubWindow* AddChildWindow(QWidget* widget, const QString& caption);
    // The menu item with this command id (nullptr when there is none).
    QAction* CommandAction(int id) const;
    QTimer& AutosaveTimer() { return autosaveTimer_; }
    // Starts the autosave timer: Autosave every AUTOSAVE_PERIOD_MS.
    void StartAutosave();
    QLabel* StatusLabel() const { return statusLabel_; }
    // Adds the permanent field at the right of the status bar that shows the map's
    // name and state, showing `text`.
    void AddMapStateField(const QString& text);
    // The permanent field at the right of the status bar: the map's name and state
    // (nullptr before it is added).
    QLabel* MapStateField() const { return mapStateField_; }
    // The permanent field naming a missing or empty texture folder: shows `text`, and
    // is hidden while `text` is empty (added at the first call).
    void ShowTextureFolderNote(const QString& text);
    QLabel* TextureFolderField() const { return textureFolderField_; }
    // What runs whenever the desk's size changes (the child windows' layout) and when
    // the frame is destroyed (the handles forgotten); nullptr runs nothing.
    void SetDeskResized(void (*resized)(MainFrame* frame)) { deskResized_ = resized; }
    void SetDestroyed(void (*destroyed)(MainFrame* frame)) { destroyed_ = destroyed; }
    // What closing asks first (the question on unsaved work): false keeps the frame
    // open; nullptr asks nothing.
    void SetMayClose(bool (*mayClose)()) { mayClose_ = mayClose; }
    void DeskResized();
    // Closes the frame without the question (a termination signal: the autosave keeps
    // the work).
    void CloseWithoutAsking();

  protected:
    // Closing the frame first asks what SetMayClose gave (the editor: "Save changes to
    // NAME?" on unsaved work); when it closes, it writes the autosave one last time.
    void closeEvent(QCloseEvent* event) override;

  private:
    FrameDesk* desk_;
    QLabel* statusLabel_;
    QLabel* mapStateField_ = nullptr;
    QLabel* textureFolderField_ = nullptr;
    bool askBeforeClosing_ = true;
    bool (*mayClose_)() = nullptr;
    QTimer autosaveTimer_;
    void (*deskResized_)(MainFrame*) = nullptr;
    void (*destroyed_)(MainFrame*) = nullptr;
};

// Shows the status line's text in the frame's status label (ui/view_host.h keeps it).
void ShowStatusInFrame(const char* text);
