// parse_arguments.cpp — the command line read by the option table.
#include "cli/parse_arguments.h"

#include <cstdlib>

#include "base/format_text.h"
#include "textures/vram.h"

namespace {

// Reads one whole number at `p` (blanks before it skipped); a number past the range of
// long long reads as its nearest end. False when there is no number.
bool ReadWide(const char*& p, long long* value) {
    // strtoll skips leading whitespace itself and clamps a number past the range of long long to
    // the nearest end. When no digit follows, `end` stays at `p`, so the caller's pointer is left
    // where it was.
    char* end = nullptr;
    const long long n = std::strtoll(p, &end, 10);
    if (end == p) return false;
    *value = n;
    p = end;
    return true;
}

// These are the six characters isspace counts as blank in the C locale. This skips the ones that
// strtoll does not skip after a number, before the comma and before the end.
void SkipBlanks(const char*& p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        p++;
}

// Why `value` is not a value of `option` ("" when it is one).
std::string ValueProblem(const CliOption& option, const std::string& value) {
    // The words are padded with a space on each side so that only a whole word matches. With words
    // "4 8 16", "16" is found as " 16 ", but "1" and "6" are not. A value that holds a space or is
    // empty is refused before the search, so "4 8" cannot match two words at once.
    if (option.value == VALUE_WORD) {
        const std::string words = std::string(" ") + option.words + " ";
        if (!value.empty() && value.find(' ') == std::string::npos &&
            words.find(" " + value + " ") != std::string::npos)
            return "";
        return std::string(option.name) + " " + option.refusal + ", not '" + value + "'";
    }
    // Example: with a place option named --at, "5000,0" reads as two numbers but lies outside
    // video memory. It gets the second message, with VRAM_WIDTH and VRAM_HEIGHT filled in. "5,x"
    // gets the refusal text instead.
    if (option.value == VALUE_PLACE) {
        int x = 0, y = 0;
        switch (ReadVramPlace(value, &x, &y)) {
        case PLACE_READ:
            return "";
        case PLACE_NOT_READ:
            return std::string(option.name) + " " + option.refusal + ", not '" + value + "'";
        case PLACE_OUTSIDE:
            return std::string(option.name) + " " + value +
                   FormatText(": the place lies outside video memory (%d x %d)", VRAM_WIDTH, VRAM_HEIGHT);
        }
    }
    // Switches, files, folders and text pass unchecked here. The command that uses them reads and
    // checks them itself.
    return "";
}

// Joins names the way a sentence does: {"a"} gives "a", {"a", "b"} gives "a and b", and {"a", "b",
// "c"} gives "a, b and c". An empty list gives "".
std::string List(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); i++)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// The only way a parse ends in REFUSED. Command, arguments and options may be partly filled by
// then, so callers look only at `problem`.
ParsedArguments Refused(const std::string& problem) {
    ParsedArguments parsed;
    parsed.what = ParsedArguments::REFUSED;
    parsed.problem = problem;
    return parsed;
}

} // namespace

// Traced for " 10 , 20 ": a=10, the blank before the comma is skipped, b=20 (strtoll skips the
// blank before it), the trailing blank is skipped, and the text ends, so it reads. "10,20,3" stops
// at the second comma and is not read. *x and *y are written only on PLACE_READ.
PlaceReading ReadVramPlace(const std::string& text, int* x, int* y) {
    const char* p = text.c_str();
    long long a = 0, b = 0;
    if (!ReadWide(p, &a)) return PLACE_NOT_READ;
    SkipBlanks(p);
    // At the end of the text *p is '\0', not ',', so "10" alone is refused here without reading
    // past the terminator.
    if (*p++ != ',') return PLACE_NOT_READ;
    if (!ReadWide(p, &b)) return PLACE_NOT_READ;
    SkipBlanks(p);
    if (*p != '\0') return PLACE_NOT_READ;
    // The range is tested on the wide values before the cast. So "-1,0" and "4294967296,0" both
    // count as outside rather than wrapping to an int inside video memory.
    if (a < 0 || a >= VRAM_WIDTH || b < 0 || b >= VRAM_HEIGHT) return PLACE_OUTSIDE;
    *x = static_cast<int>(a);
    *y = static_cast<int>(b);
    return PLACE_READ;
}

ParsedArguments ParseArguments(const std::vector<std::string>& words) {
    ParsedArguments parsed;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); i++) {
        const std::string& word = words[i];
        // A lone "-" and any word not starting with '-' are positional. After "--" every word is
        // positional, even "--help".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            positional.push_back(word);
            continue;
        }
        // "--name=value" for an option that takes a value.
        std::string name = word, value;
        bool valueJoined = false;
        const size_t equals = word.find('=');
        // Only long options are split at '='. "--sets=sight" gives name "--sets" and value
        // "sight", and "--x=" gives an empty joined value.
        if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
            valueJoined = true;
        }
        const CliOption* option = FindOption(name);
        // A switch given a joined value, such as "--json=1", is refused as an unknown option with
        // the whole word quoted.
        if (!option || (valueJoined && option->value == VALUE_NONE))
            return Refused("unknown option '" + word + "'");
        // Help and version end the parse on the spot, so later words, even bad ones, are never
        // looked at. Bad words before them have already refused.
        if (option->id == OPT_HELP) {
            parsed.what = ParsedArguments::HELP;
            return parsed;
        }
        if (option->id == OPT_VERSION) {
            parsed.what = ParsedArguments::VERSION;
            return parsed;
        }
        if (option->id == OPT_END) {
            optionsEnded = true;
            continue;
        }
        // A separate value is always the next word, even one starting with '-': "--depth --json"
        // takes "--json" as the depth's value.
        if (option->value != VALUE_NONE && !valueJoined) {
            if (i + 1 >= words.size()) return Refused(std::string(option->name) + " needs " + option->needs);
            value = words[++i];
        }
        // A switch reaches here with an empty value, and ValueProblem passes it because it checks
        // only VALUE_WORD and VALUE_PLACE.
        const std::string problem = ValueProblem(*option, value);
        if (!problem.empty()) return Refused(problem);
        // A repeated option is kept every time, in order. OptionValue then takes the last one.
        parsed.options.push_back({option->id, value});
    }
    // Options with no command, such as "--json" alone, end here rather than as a refusal.
    if (positional.empty()) {
        parsed.what = ParsedArguments::NO_COMMAND;
        return parsed;
    }

    // The command is looked up only after every word is read, so options may come before or after
    // it.
    parsed.command = FindCommand(positional[0]);
    if (!parsed.command) return Refused("unknown command '" + positional[0] + "'");
    const CliCommand& command = *parsed.command;
    parsed.arguments.assign(positional.begin() + 1, positional.end());
    // An argument that comes with an option is wanted only when that option is given.
    size_t wanted = 0;
    std::string with;
    // The count is the always-given arguments plus each onlyWith argument whose option was given.
    // `with` names the last such option for the message, e.g. "check takes 2 arguments with --fix,
    // not 1".
    for (const CliArgument& a : command.arguments) {
        if (!a.onlyWith) {
            ++wanted;
            continue;
        }
        const CliOption* option = FindOption(a.onlyWith);
        if (option && OptionGiven(parsed, option->id)) ++wanted, with = std::string(" with ") + a.onlyWith;
    }
    const size_t given = parsed.arguments.size();
    if (given != wanted)
        return Refused(std::string(command.name) + " takes " + std::to_string(wanted) + " argument" +
                       (wanted == 1 ? "" : "s") + with + ", not " + std::to_string(given));
    // Options are checked only after the count. The first option in given order that the command
    // does not take refuses, naming every command that takes it.
    for (const GivenOption& o : parsed.options) {
        if (CommandTakes(command, o.id)) continue;
        const std::string option = OptionRow(o.id).name;
        return Refused(std::string(command.name) + " takes no " + option + "; " + option +
                       " does not go with " + command.name + ", only with " + List(CommandsTaking(o.id)));
    }
    parsed.what = ParsedArguments::RUN;
    return parsed;
}

bool OptionGiven(const ParsedArguments& parsed, CliOptionId id) {
    for (const GivenOption& o : parsed.options)
        if (o.id == id) return true;
    return false;
}

// The loop runs to the end instead of stopping at the first match, so "--depth 4 --depth 8" gives
// "8".
std::string OptionValue(const ParsedArguments& parsed, CliOptionId id) {
    std::string value;
    for (const GivenOption& o : parsed.options)
        if (o.id == id) value = o.value;
    return value;
}
