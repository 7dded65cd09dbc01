// cli_host.cpp — message boxes as lines of text on stdout and stderr.
#include "cli/cli_host.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/format_text.h"
#include <unistd.h>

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

void CliHost::ProgressBegin(const char* task) {
    task_ = task ? task : "";
    shown_ = false;
    lastPercent_ = -1;
}

bool CliHost::ProgressStep(int done, int total) {
    if (!isatty(STDERR_FILENO) || total <= 0) return true;
    const int percent = static_cast<int>(100LL * done / total);
    if (percent == lastPercent_) return true;
    lastPercent_ = percent;
    std::fprintf(stderr, "\r%s: %3d%% (%d of %d)", task_.c_str(), percent, done, total);
    std::fflush(stderr);
    shown_ = true;
    return true;
}

void CliHost::ProgressEnd() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
}
