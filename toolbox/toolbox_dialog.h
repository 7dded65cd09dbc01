// toolbox_dialog.h — the toolbox dialog inside the frame.
#pragma once

#include <QWidget>

class ToolboxDialog : public QWidget {
    Q_OBJECT
public:
    explicit ToolboxDialog(QWidget* parent = nullptr);
};
