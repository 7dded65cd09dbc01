// format_text.cpp — FormatText and escaping for printing.
#include "base/format_text.h"

#include <cstdarg>
#include <cstdio>

// The result is cut to 511 characters. vsnprintf always ends the buffer with a zero, so a longer
// text is truncated, not overrun.
std::string FormatText(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

namespace {

std::string Escape(const std::string& text, bool (*keep)(unsigned char)) {
    std::string out;
    for (unsigned char c : text) {
        if (keep(c)) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            // Byte 0x1B becomes the four characters \x1B, which fit the buffer with its
            // terminator.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

} // namespace

std::string PrintableText(const std::string& text, bool name) {
    if (name)
        return Escape(text, [](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '"'; });
    return Escape(text, [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
}

std::string WithoutControlBytes(const std::string& text) {
    // Unlike PrintableText, bytes from 0x80 up, such as UTF-8, are kept.
    return Escape(text, [](unsigned char c) { return c >= 0x20 && c != 0x7F; });
}
