// format_text.h — printf-style formatting into a std::string, for messages.
#pragma once

#include <string>

// The text printf would print for `format` and the values, cut at 511 characters.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
