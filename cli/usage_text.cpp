// usage_text.cpp — the usage text laid out from the option table.
#include "cli/usage_text.h"

#include <sstream>
#include <vector>

namespace {

constexpr size_t LINE_WIDTH = 80;
constexpr size_t HELP_COLUMN = 20; // where an entry's description starts

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The pieces laid out in lines of at most LINE_WIDTH, a blank between two: the first
// line starts with `line` padded to `column` (a piece follows a longer one after a
// blank), every further one with `indent` blanks. A piece longer than a line stands
// alone on its line.
std::string Wrap(const std::vector<std::string>& pieces, std::string line, size_t column, size_t indent) {
    std::string text;
    bool blank = line.size() > column, placed = false;
    if (line.size() < column) line.resize(column, ' ');
    for (const std::string& piece : pieces) {
        if (placed && line.size() + 1 + piece.size() > LINE_WIDTH) {
            text += line + "\n";
            line.assign(indent, ' ');
            blank = false;
        }
        if (blank) line += ' ';
        line += piece;
        blank = placed = true;
    }
    return text + line + "\n";
}

// An entry: the heading at column 2 and its description from HELP_COLUMN, on the
// heading's line when it leaves room, else on the next.
std::string Entry(const std::string& heading, const std::string& help) {
    const std::string first = "  " + heading;
    if (first.size() + 1 > HELP_COLUMN) return first + "\n" + Wrap(Words(help), "", HELP_COLUMN, HELP_COLUMN);
    return Wrap(Words(help), first, HELP_COLUMN, HELP_COLUMN);
}

} // namespace

std::vector<std::string> SynopsisPieces(const CliCommand& command) {
    std::vector<std::string> pieces = {command.name};
    for (const CliArgument& a : command.arguments)
        if (!a.onlyWith) pieces.push_back(a.name);
    // An argument that comes with an option stands in that option's brackets.
    for (CliOptionId id : command.options) {
        std::string piece = OptionHeading(OptionRow(id));
        for (const CliArgument& a : command.arguments)
            if (a.onlyWith && piece.rfind(std::string(a.onlyWith) + " ", 0) == 0) piece += std::string(" ") + a.name;
        pieces.push_back("[" + piece + "]");
    }
    return pieces;
}

std::string OptionHeading(const CliOption& option) {
    std::string heading = option.name;
    const std::vector<std::string> shorts = Words(option.shortNames);
    if (!shorts.empty()) heading = shorts[0] + ", " + heading;
    if (option.value != VALUE_NONE) heading += std::string(" ") + option.valueName;
    return heading;
}

std::string OptionHelp(const CliOption& option) {
    std::string help = option.help;
    const std::vector<std::string> takers = CommandsTaking(option.id);
    if (!option.anywhere && takers.size() < CLI_COMMANDS.size()) {
        std::string scope;
        for (const std::string& name : takers)
            scope += (scope.empty() ? "" : ", ") + name;
        help = scope + ": " + help;
    }
    const std::vector<std::string> shorts = Words(option.shortNames);
    for (size_t i = 1; i < shorts.size(); i++)
        help += " (also " + shorts[i] + ")";
    return help;
}

std::string UsageText() {
    std::string text = "Usage: mapedit-cli COMMAND ARGUMENTS [OPTIONS]\n"
                       "       mapedit-cli --help | --version\n"
                       "\n"
                       "Commands:\n";
    for (const CliCommand& c : CLI_COMMANDS) {
        // The synopsis, each option kept whole on its line, then the description.
        const std::vector<std::string> pieces = SynopsisPieces(c);
        text += Wrap(std::vector<std::string>(pieces.begin() + 1, pieces.end()), "  " + pieces[0], 0, 6);
        text += Wrap(Words(c.help), "", HELP_COLUMN, HELP_COLUMN);
    }
    text += "\nOptions:\n";
    for (const CliOption& o : CLI_OPTIONS)
        text += Entry(OptionHeading(o), OptionHelp(o));
    text += "\nExit status:\n";
    for (size_t i = 0; i < CLI_EXIT_STATUSES.size(); i++) {
        const CliExitStatus& e = CLI_EXIT_STATUSES[i];
        const bool firstOfStatus = i == 0 || CLI_EXIT_STATUSES[i - 1].status != e.status;
        // A meaning's further lines are indented under its first word.
        text += Wrap(Words(e.meaning), firstOfStatus ? "  " + std::to_string(e.status) : "", 5, 7);
    }
    return text;
}
