// ground_dialogs.h — the dialogs of Edit > Ramp…, Stairs… and Set Corner Heights…: each
// asks for its heights, filled in from the selection, and on OK runs its step.
#pragma once

#include <QDialog>

#include "document/ground_shaping.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

// Each runs its dialog over the selected floors (a message says so when none is
// selected) and returns true when its step changed the map; the caller refreshes.
bool RunRampDialog();
bool RunStairsDialog();
bool RunCornerHeightsDialog();

// The dialog of Ramp… (stairs: true, Stairs…): From (focused when it opens), To, the
// direction, and "In steps of 64" (Ramp) or the number of steps (Stairs). Enter is OK.
class RampDialog : public QDialog {
    Q_OBJECT
  public:
    RampDialog(bool stairs, QWidget* parent = nullptr);
    int From() const;
    int To() const;
    RampDirection Direction() const;
    bool StepsOf64() const;
    int Steps() const;

  private:
    void FillFromSelection();
    bool stairs_;
    QSpinBox* from_;
    QSpinBox* to_;
    QComboBox* direction_;
    QCheckBox* stepsOf64_ = nullptr;
    QSpinBox* steps_ = nullptr;
};

// The dialog of Set Corner Heights…: with one tile selected, its four corners (filled
// with their heights now); with more, one height for every corner of the selection.
class CornerHeightsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CornerHeightsDialog(QWidget* parent = nullptr);
    bool OneTile() const { return oneTile_; }
    void Heights(int heights[4]) const;
    int Height() const;

  private:
    bool oneTile_;
    QSpinBox* corners_[4] = {};
    QSpinBox* all_ = nullptr;
};
