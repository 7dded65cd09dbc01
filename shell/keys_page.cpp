// keys_page.cpp — the Keys page of the Settings dialog.
#include "shell/keys_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/commands.h"
#include "base/host.h"
#include "shell/key_settings.h"
#include "shell/settings.h"
#include "ui/key_bindings.h"

namespace {

// COLUMN_KEY and COLUMN_SECOND_KEY must stay adjacent: column - COLUMN_KEY gives each box's index,
// 0 or 1, into a row's keys and into its object name.
enum KeysColumn { COLUMN_COMMAND, COLUMN_PLACE, COLUMN_KEY, COLUMN_SECOND_KEY, COLUMN_RESET, COLUMN_COUNT };

// The colour of a row whose keys clash.
const QColor CLASH_COLOUR(240, 150, 150);

// Callback for FindKeyCollisions: context is the page's keys_ vector, and a row outside it yields
// an empty string instead of an out-of-range read.
std::string KeysOfPage(int row, void* context) {
    const auto* keys = static_cast<const std::vector<std::string>*>(context);
    return row >= 0 && row < static_cast<int>(keys->size()) ? (*keys)[row] : std::string();
}

// Null when the cell holds no QKeySequenceEdit; callers pass only the two key columns.
QKeySequenceEdit* KeyBox(QTableWidget* table, int row, int column) {
    return qobject_cast<QKeySequenceEdit*>(table->cellWidget(row, column));
}

} // namespace

KeysPage::KeysPage(QWidget* parent) : QWidget(parent) {
    setObjectName("keysPage");
    // keys_ is filled before the table exists, since ShowKeys and MarkClashes below read it for
    // every row.
    for (int i = 0; i < COMMAND_COUNT; ++i)
        keys_.push_back(CurrentKeysOfRow(i, nullptr));

    filter_ = new QLineEdit;
    filter_->setObjectName("keysFilter");
    filter_->setPlaceholderText("Filter: a command, a window or a key");
    filter_->setClearButtonEnabled(true);
    auto* filterCaption = new QLabel("&Filter:");
    filterCaption->setBuddy(filter_);

    table_ = new QTableWidget(COMMAND_COUNT, COLUMN_COUNT);
    table_->setObjectName("keys");
    table_->setHorizontalHeaderLabels({"Command", "Window", "Key", "Second key", ""});
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < COMMAND_COUNT; ++row) {
        const CommandRow& command = COMMANDS[row];
        auto* name = new QTableWidgetItem(QString::fromUtf8(command.text));
        name->setToolTip(QString::fromUtf8(command.help));
        table_->setItem(row, COLUMN_COMMAND, name);
        table_->setItem(row, COLUMN_PLACE,
                        new QTableWidgetItem(QString::fromUtf8(PlaceTitle(command.place))));
        for (int column : {COLUMN_KEY, COLUMN_SECOND_KEY}) {
            auto* box = new QKeySequenceEdit;
            // For a command named SaveToCurrentFile the two boxes are named keySaveToCurrentFile_0
            // and keySaveToCurrentFile_1.
            box->setObjectName(QString("key%1_%2").arg(command.name).arg(column - COLUMN_KEY));
            box->setClearButtonEnabled(true);
            table_->setCellWidget(row, column, box);
            // The box tells its key when the designer stops typing (or leaves it).
            auto take = [this, row, box] {
                // Changes ShowKeys makes itself are ignored, so filling the boxes never writes
                // back into keys_.
                if (showing_) return;
                // One key per box: a second key pressed in it replaces the first.
                const QKeySequence key = box->keySequence();
                // Typing Ctrl+D into a box holding Ctrl+S makes the chord "Ctrl+S, Ctrl+D"; the
                // box is cut to Ctrl+D and the call returns without TakeKeys, so keys_ only takes
                // boxes holding one key or none.
                if (key.count() > 1) {
                    box->setKeySequence(QKeySequence(key[key.count() - 1]));
                    return;
                }
                TakeKeys(row);
            };
            // Both signals run the same lambda; a second call reads the same boxes and sets keys_
            // to the same text.
            connect(box, &QKeySequenceEdit::keySequenceChanged, this, take);
            connect(box, &QKeySequenceEdit::editingFinished, this, take);
        }
        auto* reset = new QPushButton("Reset");
        reset->setObjectName(QString("reset%1").arg(command.name));
        reset->setToolTip(QString("Back to the default keys: %1")
                              .arg(*command.keys ? QString::fromUtf8(command.keys) : QString("none")));
        connect(reset, &QPushButton::clicked, this, [this, row] {
            // Reset puts the command table's default text back into keys_, shows it in the boxes,
            // then recolours every row, since freeing or taking a key can change other rows'
            // clashes.
            keys_[row] = COMMANDS[row].keys;
            ShowKeys(row);
            MarkClashes();
        });
        table_->setCellWidget(row, COLUMN_RESET, reset);
        ShowKeys(row);
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setSectionResizeMode(COLUMN_COMMAND, QHeaderView::Stretch);

    auto* resetAll = new QPushButton("Reset &All");
    resetAll->setObjectName("resetAllKeys");
    // Clashes are marked once after all rows are reset, not once per row.
    connect(resetAll, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < COMMAND_COUNT; ++row) {
            keys_[row] = COMMANDS[row].keys;
            ShowKeys(row);
        }
        MarkClashes();
    });
    connect(filter_, &QLineEdit::textChanged, this, &KeysPage::Filter);

    auto* top = new QHBoxLayout;
    top->addWidget(filterCaption);
    top->addWidget(filter_, 1);
    top->addWidget(resetAll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    // Colouring waits until every row has its items and boxes, since MarkClashes touches all of
    // them.
    MarkClashes();
}

void KeysPage::ShowKeys(int row) {
    // showing_ brackets the setKeySequence calls so the box lambdas skip the changes they cause,
    // and is cleared after so later typing is taken again.
    showing_ = true;
    // The first split key fills Key and the second fills Second key; a missing one clears its box,
    // and any beyond two are not shown.
    const std::vector<std::string> keys = SplitKeys(keys_[row]);
    for (int column : {COLUMN_KEY, COLUMN_SECOND_KEY}) {
        const size_t i = column - COLUMN_KEY;
        KeyBox(table_, row, column)
            ->setKeySequence(i < keys.size() ? QKeySequence::fromString(QString::fromStdString(keys[i]),
                                                                        QKeySequence::PortableText)
                                             : QKeySequence());
    }
    showing_ = false;
}

// Empty boxes are skipped, so with Key empty and F5 in Second key the row's keys_ holds just F5,
// and ShowKeys would later put F5 in the first box.
void KeysPage::TakeKeys(int row) {
    std::vector<std::string> keys;
    for (int column : {COLUMN_KEY, COLUMN_SECOND_KEY}) {
        const std::string key = PortableKeyText(KeyBox(table_, row, column)->keySequence());
        if (!key.empty()) keys.push_back(key);
    }
    keys_[row] = JoinKeys(keys);
    MarkClashes();
}

void KeysPage::MarkClashes() {
    std::vector<bool> clash(COMMAND_COUNT, false);
    // Each collision marks both rows it names; a row in several collisions is just marked again.
    for (const KeyCollision& c : FindKeyCollisions(KeysOfPage, &keys_))
        clash[c.first] = clash[c.second] = true;
    for (int row = 0; row < COMMAND_COUNT; ++row) {
        const QBrush background = clash[row] ? QBrush(CLASH_COLOUR) : QBrush();
        for (int column : {COLUMN_COMMAND, COLUMN_PLACE})
            table_->item(row, column)->setBackground(background);
        for (int column : {COLUMN_KEY, COLUMN_SECOND_KEY}) {
            QKeySequenceEdit* box = KeyBox(table_, row, column);
            // Besides the colour, each key box carries a "clash" property telling whether its row
            // clashes.
            box->setProperty("clash", bool(clash[row]));
            // The key boxes are cell widgets, which the items' background does not reach, so they
            // get a style sheet of the same colour.
            box->setStyleSheet(clash[row] ? QString("background: %1").arg(CLASH_COLOUR.name()) : QString());
        }
    }
}

void KeysPage::Filter(const QString& text) {
    const QString wanted = text.trimmed();
    for (int row = 0; row < COMMAND_COUNT; ++row) {
        // Each row is matched case-insensitively against its command text, window title, keys as
        // JoinKeys writes them, and help text; a blank filter shows every row.
        std::vector<std::string> keys = SplitKeys(keys_[row]);
        const QString shown =
            table_->item(row, COLUMN_COMMAND)->text() + ' ' + table_->item(row, COLUMN_PLACE)->text() + ' ' +
            QString::fromStdString(JoinKeys(keys)) + ' ' + QString::fromUtf8(COMMANDS[row].help);
        table_->setRowHidden(row, !wanted.isEmpty() && !shown.contains(wanted, Qt::CaseInsensitive));
    }
}

bool KeysPage::Resolved() const {
    // The const_cast only fits the void* context KeysOfPage takes; KeysOfPage only reads the
    // vector.
    return FindKeyCollisions(KeysOfPage, const_cast<std::vector<std::string>*>(&keys_)).empty();
}

QString KeysPage::ClashText() const {
    QString text;
    for (const KeyCollision& c : FindKeyCollisions(KeysOfPage, const_cast<std::vector<std::string>*>(&keys_)))
        text += QString("\n%1 (%2) and %3 (%4) both use %5")
                    .arg(QString::fromUtf8(COMMANDS[c.first].text),
                         QString::fromUtf8(PlaceTitle(COMMANDS[c.first].place)),
                         QString::fromUtf8(COMMANDS[c.second].text),
                         QString::fromUtf8(PlaceTitle(COMMANDS[c.second].place)),
                         QString::fromStdString(KeyForReading(c.key)));
    // The heading is added only when some collision gave a line, so no clash returns an empty
    // string.
    return text.isEmpty() ? text : "These keys are used twice where both could act:" + text;
}

bool KeysPage::Apply() {
    bool changed = false;
    for (int row = 0; row < COMMAND_COUNT; ++row) {
        // Rows whose text equals the command's keys now are skipped; when none differ Apply
        // returns true without touching the settings.
        if (keys_[row] == CurrentKeysOfRow(row, nullptr)) continue;
        SetKeysText(COMMANDS[row].id, keys_[row]);
        changed = true;
    }
    if (!changed) return true;
    // The menus show the new keys before the write, so they stay shown even when writing fails.
    ShowChangedKeys();
    if (WriteKeySettings()) return true;
    const std::string text = "The keys could not be saved to \"" + UserSettingsFile() +
                             "\".\nThey hold until the editor is closed.";
    HostMessageBox(text.c_str(), "Settings", true, ICON_WARNING);
    return false;
}
