// load_progress.h — the "Loading Map" window that follows a map load step by step.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class LoadProgressWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LoadProgressWindow(QWidget* owner);
    // Shows the window centred over the frame and has it painted before loading starts.
    void Open();
    // Advances the bar by `advance` and, when `caption` is given, replaces the text;
    // the window is painted again at once.
    void Step(const char* caption, int advance);
    int Progress() const;
    QString Caption() const;

  private:
    QProgressBar* bar_;
    QLabel* caption_;
};

// The map loader's progress callback; `context` is the LoadProgressWindow.
void LoadProgressStep(void* context, const char* caption, int advance);
