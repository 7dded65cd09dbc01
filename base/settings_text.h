// settings_text.h — reading one value of the editor's INI settings file as written,
// without the GUI toolkit, so that the editor and the command-line tool agree.
#pragma once

#include <string>

// The value of `key` in the [General] group (or before any group) of INI text, true
// when the text holds it. The value is read as the user wrote it: everything after
// the '=' but the surrounding blanks, a ',' or ';' included. Double quotes group and
// are dropped, and backslash escapes are undone as the settings library writes them
// (\\ \" \n \t \r \a \b \f \v \? \' \xHHHH \ooo); a leading "@@" stands for "@".
bool SettingsValueFromText(const std::string& text, const std::string& key, std::string& value);
