// format_text.h — printf-style formatting into a std::string, for messages, and text
// from files made safe to print.
#pragma once

#include <string>

// The text printf would print for `format` and the values, cut at 511 characters.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// `text` made safe for one line of a terminal: every byte outside printable ASCII
// written as \xNN, so that no byte of it can start a line or move the cursor. With
// `name`, the backslash and the double quote are escaped too, so that the result reads
// back unambiguously (an empty name can then be shown as "").
std::string PrintableText(const std::string& text, bool name);

// `text` with only its control bytes (below 0x20, and 0x7F) written as \xNN: a name
// put into a message of several lines cannot break or forge its lines.
std::string WithoutControlBytes(const std::string& text);
