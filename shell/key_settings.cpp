// key_settings.cpp — the changed keys read from and written to the settings.
#include "shell/key_settings.h"

#include <QSettings>

#include "base/commands.h"
#include "base/host.h"
#include "shell/settings.h"
#include "ui/key_bindings.h"

std::string KeySettingName(const char* name) {
    return std::string("Key") + name;
}

// ResetAllKeys runs first, so every command without a stored value ends at its defaults; each
// stored value SetKeysText refuses adds a line of the form name = "value", and all are told in one
// warning after the loop.
void ReadKeySettings() {
    ResetAllKeys();
    std::string unread;
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        std::string keys;
        if (!StoredSettingsValue(KeySettingName(COMMANDS[i].name).c_str(), keys)) continue;
        if (!SetKeysText(COMMANDS[i].id, keys))
            unread += "\n" + KeySettingName(COMMANDS[i].name) + " = \"" + keys + "\"";
    }
    if (unread.empty()) return;
    const std::string text = "These keys in the settings name no key the editor knows; the commands keep "
                             "their default keys:" +
                             unread;
    HostMessageBox(text.c_str(), "Settings", true, ICON_WARNING);
}

// Changed commands are written; for the others any stored entry is removed from the user's native
// settings, synced and its status checked. The failure is kept with written on the right of &&, so
// every command is still tried after one fails.
bool WriteKeySettings() {
    bool written = true;
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        const std::string name = KeySettingName(COMMANDS[i].name);
        if (KeysChanged(COMMANDS[i].id)) {
            written = WriteSettingsValue(name.c_str(), KeysTextOf(COMMANDS[i].id)) && written;
            continue;
        }
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
        if (!settings.contains(QString::fromStdString(name))) continue;
        settings.remove(QString::fromStdString(name));
        settings.sync();
        written = settings.status() == QSettings::NoError && written;
    }
    return written;
}
