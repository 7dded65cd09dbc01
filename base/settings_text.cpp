// settings_text.cpp — one value of an INI settings file, read as written.
#include "base/settings_text.h"

#include <cstdint>
#include <sstream>

namespace {

// '\r' is trimmed too, so files with CRLF line ends read the same. An all-blank line gives "".
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Codes reach at most 0xFFFF (four hex digits) and fit in one to three bytes. 0xE9 gives 0xC0|3 =
// C3, then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The value of a hexadecimal digit, or -1.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the quoting and the backslash escapes; ',' and ';' stay as they are.
std::string Unescape(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '"') continue;
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        char e = raw[++i];
        switch (e) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            uint32_t code = 0;
            size_t digits = 0;
            // At most four digits are read: "\x41" is 'A', "\x4142" is U+4142 in three bytes. With
            // no digit the code stays 0 and a zero byte is appended.
            while (i + 1 < raw.size() && HexValue(raw[i + 1]) >= 0 && digits < 4) {
                code = code * 16 + static_cast<uint32_t>(HexValue(raw[++i]));
                ++digits;
            }
            AppendUtf8(out, code);
            break;
        }
        default:
            // At most three octal digits, the first being e: "\101" is 65, 'A'.
            if (e >= '0' && e <= '7') {
                uint32_t code = static_cast<uint32_t>(e - '0');
                for (int n = 0; n < 2 && i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7'; ++n)
                    code = code * 8 + static_cast<uint32_t>(raw[++i] - '0');
                AppendUtf8(out, code);
            } else {
                out += e;  // \\ \" \' \? and anything else stand for the character itself
            }
        }
    }
    // Only a leading pair loses one '@': "@@x" reads "@x", and "@x" stays as it is.
    if (out.compare(0, 2, "@@") == 0) out.erase(0, 1);
    return out;
}

} // namespace

bool SettingsValueFromText(const std::string& text, const std::string& key, std::string& value) {
    std::istringstream lines(text);
    // The section starts as General, so keys before any header count as General.
    std::string line, section = "General";
    while (std::getline(lines, line)) {
        line = Trim(line);
        // Lines starting with ';' or '#' are comments.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // Any bracketed line switches the section. Keys under other sections are skipped below,
        // even if their names match.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || section != "General") continue;
        // The key is compared exactly after trimming, case included. A line without '=' is
        // skipped. The first match returns, so a later duplicate is never read.
        if (Trim(line.substr(0, eq)) != key) continue;
        value = Unescape(Trim(line.substr(eq + 1)));
        return true;
    }
    return false;
}
