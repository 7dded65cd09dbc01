// main_frame.h — the editor's main frame window.
#pragma once

#include <QMainWindow>

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);
};
