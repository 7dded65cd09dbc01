// cli_host.cpp — message boxes as lines of text on stdout and stderr.
#include "cli/cli_host.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/format_text.h"

namespace {

// Captions of the export statistics: the text goes to stdout; a refusal also names
// its caption on stderr.
constexpr const char* STATISTICS_GO_CAPTION = "Abouy to Export to PSX.  Everything textured and correct.";
constexpr const char* STATISTICS_REFUSED_CAPTION = "Could not export to PSX.  Untextured Polygons Present";

// The text without its trailing line ends, then one; each line printable (a name from
// a file in a message cannot move the terminal's cursor).
void PrintTrimmed(FILE* to, const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    std::string lines;
    for (size_t start = 0; start <= s.size();) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        lines += PrintableText(s.substr(start, end - start), false);
        if (end < s.size()) lines += '\n';
        start = end + 1;
    }
    std::fprintf(to, "%s\n", lines.c_str());
}

} // namespace

int CliHost::MessageBox(const char* text, const char* caption, bool, HostIcon, HostButtons buttons) {
    if (caption && std::strcmp(caption, STATISTICS_GO_CAPTION) == 0) {
        PrintTrimmed(stdout, text);
    } else if (caption && std::strcmp(caption, STATISTICS_REFUSED_CAPTION) == 0) {
        PrintTrimmed(stdout, text);
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", caption);
    } else {
        std::string line = caption ? caption : DEFAULT_CAPTION;
        if (text && *text) line += std::string(": ") + text;
        PrintTrimmed(stderr, line.c_str());
    }
    return buttons == BUTTONS_YES_NO || buttons == BUTTONS_YES_NO_CANCEL ? ANSWER_YES : ANSWER_OK;
}

void CliHost::Beep(HostBeep) {}
