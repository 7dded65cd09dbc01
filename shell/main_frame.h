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
    // Creating the frame scans the texture directory, creates the status line and
    // the three views, resets the wall banks and starts the autosave timer.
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
    QLabel* StatusLabel() const { return statusLabel_; }
    // The permanent field at the right of the status bar: the map's name and state.
    QLabel* MapStateField() const { return mapStateField_; }

  protected:
    // Closing the frame writes the autosave one last time, without asking.
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenu();

    FrameDesk* desk_;
    QLabel* statusLabel_;
    QLabel* mapStateField_;
    QTimer autosaveTimer_;
};

// Runs the editor's start-up: settings, random seed, frame, shown maximised, toolbox,
// layout, title and menu marks. Returns the frame (also in hMainWnd).
MainFrame* StartEditor();

// Creates the status line, preview, top view and texture browser in the frame.
int CreateChildWindows(MainFrame* frame);

// Places the child windows for the frame's current client size.
int LayoutChildWindows(MainFrame* frame);

// Runs menu command `id`; ids without a command do nothing.
void RunCommand(int id);

// The autosave: information beep, then the whole map to the autosave file. A failure
// is shown on the status line and in a note that does not block.
void Autosave();
// The last autosave when the frame closes: the same write, without the beep.
void AutosaveOnClose();
// The open note about a failed autosave, or nullptr.
QWidget* AutosaveFailureNote();

// Shows the status line's text in the frame's status label (ui/view_host.h keeps it).
void ShowStatusInFrame(const char* text);

// The frame's client area (under the menu bar, status line included) in screen
// coordinates.
QRect FrameClientRect();
