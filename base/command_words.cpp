// command_words.cpp — splitting a command into words and replacing its placeholders.
#include "base/command_words.h"

#include <cmath>
#include <cstdio>
#include <cstring>

bool SplitCommandWords(const std::string& command, std::vector<std::string>* words, std::string* problem) {
    words->clear();
    std::string word;
    bool inWord = false;
    char quote = 0; // the quote open, or 0
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        // Inside single quotes every character is taken as it is, a backslash included, so this
        // test must come before the backslash test.
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
            continue;
        }
        // This is checked before the double-quote branch, so a backslash also escapes inside
        // "...": "a\"b" gives a"b.
        if (c == '\\') {
            if (i + 1 == command.size()) {
                *problem = "it ends with a backslash";
                return false;
            }
            word += command[++i];
            inWord = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            // The word starts at the opening quote, so an empty pair of quotes still gives a word:
            // x "" gives "x" and "".
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            // Only a started word is pushed, so runs of blanks and leading blanks give no empty
            // words.
            if (inWord) words->push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) {
        *problem = std::string("a ") + (quote == '"' ? "double" : "single") + " quote is not closed";
        return false;
    }
    // The last word has no blank after it to push it.
    if (inWord) words->push_back(word);
    return true;
}

namespace {

// Rounds to two decimals, prints with "%.2f" (which always has a point here), then drops trailing
// zeros and a bare point: 150 gives "150.00", then "150"; -12.5 gives "-12.50", then "-12.5". A
// value that rounds to -0.0 is printed as 0.
std::string Number(double v) {
    const double rounded = std::round(v * 100) / 100;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded); // no "-0"
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace

std::vector<std::string> ReplacePlaceholders(const std::vector<std::string>& words,
                                             const RunPlaceholders& values) {
    // Longer names first, so that %yaw is not read as %y followed by "aw".
    const std::pair<const char*, std::string> names[] = {
        {"psx", values.psx},     {"tui", values.tui},
        {"map", values.map},     {"yaw", Number(values.yaw)},
        {"x", Number(values.x)}, {"y", Number(values.y)},
        {"z", Number(values.z)}, {"%", "%"},
    };
    std::vector<std::string> out;
    for (const std::string& word : words) {
        // Only the bare word is dropped. "--map=%map" with no file becomes "--map=".
        if (word == "%map" && values.map.empty()) continue;
        std::string result;
        for (size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%') {
                result += word[i];
                continue;
            }
            bool replaced = false;
            for (const auto& [name, value] : names) {
                const size_t length = std::strlen(name);
                // compare() takes at most what is left of the word, so "%ps" at the end matches no
                // name and stays as written.
                if (word.compare(i + 1, length, name) == 0) {
                    result += value;
                    // Together with the loop's ++i, this steps past the name's last character.
                    i += length;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) result += '%';
        }
        out.push_back(result);
    }
    return out;
}
