// keys_page.h — the Keys page of Tools > Settings…: every command with its keys, two
// key boxes each, a filter box, and Reset per command and for all. Keys that clash
// (ui/key_bindings.h's rule, FindKeyCollisions) turn both rows red.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QTableWidget;

class KeysPage : public QWidget {
    Q_OBJECT
  public:
    // Starts with the keys as they stand now.
    explicit KeysPage(QWidget* parent = nullptr);

    // True when no two commands' keys clash.
    bool Resolved() const;
    // The text telling which commands clash ("" when none do).
    QString ClashText() const;
    // Gives the commands the page's keys, stores the changed ones in the settings, and
    // shows them in the menus and Help > Controls…. False (told) when the settings
    // could not be written; the keys work in this run all the same.
    bool Apply();

  private:
    // Reads the key boxes of row `row` into keys_, then marks the clashes.
    void TakeKeys(int row);
    // Puts keys_[row] into its key boxes.
    void ShowKeys(int row);
    // Colours every row by the clashes of keys_.
    void MarkClashes();
    // Hides the rows that hold nothing of the filter's text.
    void Filter(const QString& text);

    QLineEdit* filter_;
    QTableWidget* table_;
    std::vector<std::string> keys_; // per row of COMMANDS: the keys the page shows
    bool showing_ = false;          // set while ShowKeys fills the boxes
};
