// key_bindings.cpp — the commands' keys now, with the designer's changes.
#include "ui/key_bindings.h"

#include <vector>

namespace {

// The keys of each row of COMMANDS, as portable key text; filled from the defaults on
// first use.
std::vector<std::string>& Current() {
    // Built once on the first call as a copy of each row's default text, at the same index as
    // COMMANDS.
    static std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < COMMAND_COUNT; ++i)
            k.push_back(COMMANDS[i].keys);
        return k;
    }();
    return keys;
}

// Stays null until SetKeysShown installs a function.
void (*keysShown)() = nullptr; // what ShowChangedKeys runs

int RowOf(int id) {
    const CommandRow* row = FindCommand(id);
    // The row is the pointer's distance from the start of COMMANDS; an unknown id gives -1.
    return row ? static_cast<int>(row - COMMANDS) : -1;
}

} // namespace

QList<QKeySequence> KeysOf(int id) {
    QList<QKeySequence> keys;
    const int row = RowOf(id);
    if (row < 0) return keys;
    // Each key is parsed from the stored text on every call, not cached.
    for (const std::string& key : SplitKeys(Current()[row]))
        keys.append(QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText));
    return keys;
}

std::string KeysTextOf(int id) {
    const int row = RowOf(id);
    return row < 0 ? std::string() : Current()[row];
}

std::string PortableKeyText(const QKeySequence& key) {
    if (key.isEmpty()) return std::string();
    // Only the first key is kept, so the chord "Ctrl+K, Ctrl+C" becomes "Ctrl+K".
    return QKeySequence(key[0]).toString(QKeySequence::PortableText).toStdString();
}

bool SetKeysText(int id, const std::string& keys) {
    const int row = RowOf(id);
    if (row < 0) return false;
    std::vector<std::string> read;
    // Every key is parsed into `read` before the row is written, so one bad key leaves the old
    // keys untouched.
    for (const std::string& key : SplitKeys(keys)) {
        const QKeySequence sequence =
            QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
        // Chords of more than one key and keys Qt cannot name are refused. Accepted keys are
        // stored in the form PortableKeyText writes.
        if (sequence.isEmpty() || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return false;
        read.push_back(PortableKeyText(sequence));
    }
    Current()[row] = JoinKeys(read);
    return true;
}

void ResetAllKeys() {
    for (int i = 0; i < COMMAND_COUNT; ++i)
        Current()[i] = COMMANDS[i].keys;
}

bool KeysChanged(int id) {
    const int row = RowOf(id);
    // This is a text comparison, so the default keys in another order count as changed.
    return row >= 0 && Current()[row] != COMMANDS[row].keys;
}

int CommandOfKey(CommandPlace place, int key, Qt::KeyboardModifiers modifiers) {
    // Dropping the keypad flag lets a keypad key match a binding written without it.
    const QKeyCombination pressed(modifiers & ~Qt::KeypadModifier, Qt::Key(key));
    // Rows are scanned in table order and the first row of `place` holding the key wins; no match
    // gives 0.
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        if (COMMANDS[i].place != place) continue;
        for (const QKeySequence& k : KeysOf(COMMANDS[i].id))
            if (!k.isEmpty() && k[0] == pressed) return COMMANDS[i].id;
    }
    return 0;
}

std::string CurrentKeysOfRow(int row, void*) {
    // A row outside the table gives an empty string.
    return row >= 0 && row < COMMAND_COUNT ? Current()[row] : std::string();
}

void SetKeysShown(void (*show)()) {
    keysShown = show;
}

void ShowChangedKeys() {
    // Does nothing until SetKeysShown has run.
    if (keysShown) keysShown();
}
