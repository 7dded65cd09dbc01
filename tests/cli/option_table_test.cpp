// option_table_test.cpp — mapedit-cli's option table against itself, its usage text,
// the manual page (packaging/mapedit-cli.1.in: synopsis, commands, options and exit
// statuses) and the bash completion (packaging/mapedit-cli.bash). A difference fails
// with the text the page or the script should hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/parse_arguments.h"
#include "cli/usage_text.h"

namespace {

// Reads the whole file into a string; a path that cannot be opened yields an empty string, which
// the manual and completion tests assert against before comparing.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on any whitespace, so runs of spaces and line breaks collapse; comparing Words of two
// texts ignores how each was wrapped. Empty text gives no words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Joins with single spaces and no leading or trailing space, so {"a", "b"} gives "a b"; an empty
// word still adds a space, as {"text", ""} gives "text ".
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

// ---- the manual page as the table gives it ----

// Text for troff: backslashes and hyphens escaped, option names in bold.
std::string Troff(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        // An option starts at two hyphens followed by a letter, not preceded by a letter or digit.
        // So "use --json." becomes "use \fB\-\-json\fR.", while "a--b" or a lone "--" only has its
        // hyphens escaped.
        const bool optionStart = c == '-' && i + 2 < text.size() && text[i + 1] == '-' &&
                                 isalpha(text[i + 2]) && (i == 0 || !isalnum(text[i - 1]));
        if (optionStart) {
            size_t end = i + 2;
            while (end < text.size() && (isalnum(text[end]) || text[end] == '-'))
                end++;
            out += "\\fB";
            for (size_t j = i; j < end; j++)
                out += text[j] == '-' ? "\\-" : std::string(1, text[j]);
            out += "\\fR";
            // Set to end - 1 because the loop's own increment moves past the option's last
            // character.
            i = end - 1;
        } else if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            // A literal backslash is written as troff's printable escape, so it cannot start an
            // escape sequence.
            out += "\\e";
        } else {
            out += c;
        }
    }
    return out;
}

// Words in source lines of at most 90 characters; a line that would start with a
// control character is guarded.
std::string TroffLines(const std::string& text) {
    // Wraps greedily: a word goes on the current line unless the space and the word would pass 90
    // characters. A single word longer than 90 still gets a line of its own.
    std::string out, line;
    for (const std::string& w : Words(Troff(text))) {
        if (!line.empty() && line.size() + 1 + w.size() > 90) {
            out += line + "\n";
            line.clear();
        }
        // A source line beginning with '.' or a quote would be read as a troff request, so a
        // zero-width \& is put before it. No space follows the guard, though its two characters
        // count toward the 90.
        if (line.empty() && (w[0] == '.' || w[0] == '\'')) line = "\\&";
        line += (line.empty() || line == "\\&" ? "" : " ") + w;
    }
    return out + line + "\n";
}

// Escapes only the hyphens, without bold, for names placed after .B or .RB, which already set the
// font.
std::string Dashes(const std::string& name) {
    std::string out;
    for (char c : name)
        out += c == '-' ? "\\-" : std::string(1, c);
    return out;
}

std::string ManSynopsis() {
    std::string text;
    for (const CliCommand& c : CLI_COMMANDS) {
        text += ".B mapedit\\-cli " + Dashes(c.name) + "\n.I";
        for (const CliArgument& a : c.arguments)
            if (!a.onlyWith) text += std::string(" ") + a.name;
        text += "\n";
        for (CliOptionId id : c.options) {
            const CliOption& o = OptionRow(id);
            // An argument that comes with the option stands in its brackets.
            std::string with;
            for (const CliArgument& a : c.arguments)
                if (a.onlyWith && std::string(a.onlyWith) == o.name) with += std::string("\\ ") + a.name;
            if (o.value == VALUE_NONE)
                text += ".RB [ " + Dashes(o.name) + " ]\n";
            else
                text += ".RB [ " + Dashes(o.name) + "\n.IR " + o.valueName + with + " ]\n";
        }
        // Breaks the line so each command's synopsis starts on its own line.
        text += ".br\n";
    }
    // A closing line for the bare program with help or version, which no command row gives.
    return text + ".B mapedit\\-cli\n.BR \\-\\-help \" | \" \\-\\-version\n";
}

// One tagged paragraph per option. With short names, only the first is shown, beside the long
// name, and no value name appears. Without short names, a value-taking option shows its value name
// in italics.
std::string ManOptions() {
    std::string text;
    for (const CliOption& o : CLI_OPTIONS) {
        const std::vector<std::string> shorts = Words(o.shortNames);
        text += ".TP\n";
        if (!shorts.empty())
            text += ".BR " + Dashes(shorts[0]) + " \", \" " + Dashes(o.name) + "\n";
        else if (o.value == VALUE_NONE)
            text += ".B " + Dashes(o.name) + "\n";
        else
            text += ".BI " + Dashes(o.name) + " \" " + o.valueName + "\"\n";
        // A sentence of its own, unless the commands that take it stand first.
        std::string help = OptionHelp(o);
        // Capitalises the first letter only when the text from OptionHelp begins with the row's
        // own help, so a list of commands leading the text stays lowercase.
        if (help.compare(0, std::string(o.help).size(), o.help) == 0)
            help[0] = static_cast<char>(toupper(help[0]));
        text += TroffLines(help + ".");
    }
    return text;
}

// Adjacent rows with the same status share one tag. The first row is capitalised, and each row
// ends in ';' except the last of its group, which ends in '.'. Example: status 2 rows "a" and "b"
// give ".TP\n.B 2\nA;\nb.\n". Equal statuses that are not adjacent get separate tags.
std::string ManExitStatus() {
    std::string text;
    for (size_t i = 0; i < CLI_EXIT_STATUSES.size(); i++) {
        const CliExitStatus& e = CLI_EXIT_STATUSES[i];
        const bool first = i == 0 || CLI_EXIT_STATUSES[i - 1].status != e.status;
        const bool last = i + 1 == CLI_EXIT_STATUSES.size() || CLI_EXIT_STATUSES[i + 1].status != e.status;
        std::string meaning = e.meaning;
        if (first) {
            text += ".TP\n.B " + std::to_string(e.status) + "\n";
            meaning[0] = static_cast<char>(toupper(meaning[0]));
        }
        text += TroffLines(meaning + (last ? "." : ";"));
    }
    return text;
}

// The text of the manual page's section `name`, up to the next section.
std::string ManSection(const std::string& page, const std::string& name) {
    const std::string heading = ".SH " + name + "\n";
    const size_t start = page.find(heading);
    // A missing heading returns a marker text, so the equality check fails and shows which section
    // was absent.
    if (start == std::string::npos) return "(no section " + name + ")";
    const size_t from = start + heading.size(), end = page.find("\n.SH ", from);
    // Stops after the newline that ends the section, so the text ends in "\n" like the generated
    // text. The last section runs to the end of the page.
    return page.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
}

// Both packaging files are found relative to MAPEDIT_SOURCE_DIR, so the tests read the source tree
// rather than an installed copy.
const std::string MANUAL = std::string(MAPEDIT_SOURCE_DIR) + "/packaging/mapedit-cli.1.in";
const std::string COMPLETION = std::string(MAPEDIT_SOURCE_DIR) + "/packaging/mapedit-cli.bash";

TEST(OptionTable, EveryOptionHasOneRowAndEveryCommandOptionsThatExist) {
    std::set<std::string> names;
    // Assumes the option ids run without gaps from OPT_TEXTURES to OPT_END inclusive. Each id must
    // appear in exactly one row.
    for (int id = OPT_TEXTURES; id <= OPT_END; id++) {
        int rows = 0;
        for (const CliOption& o : CLI_OPTIONS)
            rows += o.id == id;
        EXPECT_EQ(rows, 1) << "option " << id;
        const CliOption& o = OptionRow(static_cast<CliOptionId>(id));
        EXPECT_EQ(FindOption(o.name), &o) << o.name;
        for (const std::string& s : Words(o.shortNames)) {
            EXPECT_EQ(FindOption(s), &o) << s;
            // One set holds long and short names together, so a short name clashing with any other
            // name is caught.
            EXPECT_TRUE(names.insert(s).second) << s << " names two options";
        }
        EXPECT_TRUE(names.insert(o.name).second) << o.name << " names two options";
        // An option has a value name exactly when it takes a value.
        EXPECT_EQ(o.value == VALUE_NONE, std::string(o.valueName).empty()) << o.name;
        if (o.value != VALUE_NONE) {
            EXPECT_STRNE(o.needs, "") << o.name;
        }
        if (o.value == VALUE_WORD) {
            EXPECT_STRNE(o.words, "") << o.name;
        }
        if (o.value == VALUE_WORD || o.value == VALUE_PLACE) {
            EXPECT_STRNE(o.refusal, "") << o.name;
        }
        if (!o.anywhere) {
            EXPECT_FALSE(CommandsTaking(o.id).empty()) << o.name << " is taken by no command";
        }
        EXPECT_NE(o.help[0], '\0') << o.name;
    }
    for (const CliCommand& c : CLI_COMMANDS) {
        EXPECT_EQ(FindCommand(c.name), &c) << c.name;
        std::set<int> listed;
        for (CliOptionId id : c.options) {
            // Options allowed anywhere must not be listed by a command, and no command may list an
            // option twice.
            EXPECT_FALSE(OptionRow(id).anywhere) << c.name << " lists " << OptionRow(id).name;
            EXPECT_TRUE(listed.insert(id).second) << c.name << " lists " << OptionRow(id).name << " twice";
        }
        EXPECT_TRUE(CommandTakes(c, OPT_TEXTURES)) << c.name;
        EXPECT_TRUE(CommandTakes(c, OPT_HELP) && CommandTakes(c, OPT_END)) << c.name;
    }
    EXPECT_EQ(FindOption("--nothing"), nullptr);
    EXPECT_EQ(FindOption("-x"), nullptr);
    // A whole shortNames string is not itself a lookup key; only its separate words are.
    EXPECT_EQ(FindOption("-V -v"), nullptr);
    EXPECT_EQ(FindCommand("exports"), nullptr);
}

TEST(UsageText, NamesEveryCommandOptionAndStatusInLinesOfEightyCharacters) {
    const std::string usage = UsageText();
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    // Whitespace-normalised copy, so texts wrapped across lines still match.
    const std::string flat = Joined(Words(usage));
    for (const CliCommand& c : CLI_COMMANDS) {
        // Padded with spaces so one command's synopsis cannot match as the prefix of a longer one.
        EXPECT_NE(flat.find(" " + Joined(SynopsisPieces(c)) + " "), std::string::npos) << c.name;
        EXPECT_NE(flat.find(Joined(Words(c.help))), std::string::npos) << c.name;
    }
    for (const CliOption& o : CLI_OPTIONS)
        EXPECT_TRUE(usage.find("\n  " + OptionHeading(o) + " ") != std::string::npos ||
                    usage.find("\n  " + OptionHeading(o) + "\n") != std::string::npos)
            << o.name;
    for (const CliExitStatus& e : CLI_EXIT_STATUSES)
        EXPECT_NE(flat.find(Joined(Words(e.meaning))), std::string::npos) << e.meaning;
    // The commands that take an option stand before its help.
    EXPECT_NE(usage.find("  --json            check, vram, render: write"), std::string::npos) << usage;
    EXPECT_NE(flat.find("--display-areas AREAS check, import-image, vram, arrange, reimport: the frame buffers"),
              std::string::npos);
    EXPECT_NE(usage.find("  --textures DIR    read the textures"), std::string::npos);
}

// Compares three sections exactly. On failure, the message prints the expected section with its
// heading, ready to paste into the page.
TEST(ManualPage, SynopsisOptionsAndExitStatusFollowTheTable) {
    const std::string page = FileText(MANUAL);
    ASSERT_FALSE(page.empty()) << MANUAL;
    struct Section {
        const char* name;
        std::string expected;
    } sections[] = {
        {"SYNOPSIS", ManSynopsis()},
        {"OPTIONS", ManOptions()},
        {"EXIT STATUS", ManExitStatus()},
    };
    for (const Section& s : sections)
        EXPECT_EQ(ManSection(page, s.name), s.expected)
            << MANUAL << ": the section " << s.name << " should read:\n.SH " << s.name << "\n"
            << s.expected;
}

TEST(ManualPage, CommandsSectionNamesEveryCommandWithItsArguments) {
    const std::string section = ManSection(FileText(MANUAL), "COMMANDS");
    std::vector<std::string> headings, expected;
    std::istringstream lines(section);
    std::string previous;
    // Each line after a ".TP" is a command heading; descriptions are not compared. The headings
    // must appear in table order.
    for (std::string line; std::getline(lines, line); previous = line)
        if (previous == ".TP") headings.push_back(line);
    for (const CliCommand& c : CLI_COMMANDS) {
        std::vector<std::string> args;
        for (const CliArgument& a : c.arguments)
            if (!a.onlyWith) args.push_back(a.name);
        expected.push_back(".B " + Dashes(c.name) + " \\fI" + Joined(args) + "\\fP");
    }
    EXPECT_EQ(headings, expected);
}

// What the completion script's lists say, one line each, read by bash.
std::string CompletionLists() {
    std::string script = "source '" + COMPLETION + "'\n";
    script += "echo \"commands: $(_mapedit_cli_commands)\"\n";
    script += "echo \"options: $(_mapedit_cli_options '')\"\n";
    for (const CliCommand& c : CLI_COMMANDS) {
        script += std::string("echo \"options ") + c.name + ": $(_mapedit_cli_options " + c.name + ")\"\n";
        // Asks for one position past the last argument, which must complete to nothing.
        for (size_t n = 1; n <= c.arguments.size() + 1; n++)
            script += std::string("echo \"argument ") + c.name + " " + std::to_string(n) +
                      ": $(_mapedit_cli_argument " + c.name + " " + std::to_string(n) + ")\"\n";
    }
    for (const CliOption& o : CLI_OPTIONS) {
        script += std::string("echo \"value ") + o.name + ": $(_mapedit_cli_value " + o.name + ")\"\n";
        for (const std::string& s : Words(o.shortNames))
            script += "echo \"value " + s + ": $(_mapedit_cli_value " + s + ")\"\n";
    }
    const std::string path = testing::TempDir() + "/completion_lists.sh";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before bash runs it.
    std::ofstream(path) << script;
    std::string out;
    // Standard error is merged in, so errors from the script show up in the mismatch. If popen
    // fails, the output stays empty and the comparison fails.
    if (FILE* p = popen(("bash --norc --noprofile " + path + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The same lists as the table gives them.
std::string TableLists() {
    std::vector<std::string> commands, before;
    for (const CliCommand& c : CLI_COMMANDS)
        commands.push_back(c.name);
    // Before a command: what every command takes, and the help and the version.
    for (const CliOption& o : CLI_OPTIONS)
        if ((!o.anywhere && CommandsTaking(o.id).size() == CLI_COMMANDS.size()) || o.id == OPT_HELP ||
            o.id == OPT_VERSION)
            before.push_back(o.name);
    std::string text = "commands: " + Joined(commands) + "\noptions: " + Joined(before) + "\n";
    for (const CliCommand& c : CLI_COMMANDS) {
        std::vector<std::string> options;
        for (CliOptionId id : c.options)
            options.push_back(OptionRow(id).name);
        text += std::string("options ") + c.name + ": " + Joined(options) + "\n";
        // An argument's kind indexes this list, so the kind values must follow this order.
        static const char* const KINDS[] = {"map", "tim", "png", "dir", "file"};
        for (size_t n = 1; n <= c.arguments.size() + 1; n++)
            text += std::string("argument ") + c.name + " " + std::to_string(n) + ": " +
                    (n <= c.arguments.size() ? KINDS[c.arguments[n - 1].kind] : "") + "\n";
    }
    for (const CliOption& o : CLI_OPTIONS) {
        std::string value;
        switch (o.value) {
        case VALUE_NONE:
            break;
        case VALUE_DIRECTORY:
            value = "dir";
            break;
        case VALUE_FILE:
            value = std::string("file ") + o.words;
            break;
        case VALUE_WORD:
            value = std::string("words ") + o.words;
            break;
        case VALUE_PLACE:
        case VALUE_TEXT:
            value = Joined({"text", o.words});
            // With no words, Joined would leave "text " with a trailing space, so the bare word is
            // used instead.
            if (!*o.words) value = "text";
            break;
        }
        text += std::string("value ") + o.name + ": " + value + "\n";
        for (const std::string& s : Words(o.shortNames))
            text += "value " + s + ": \n";
    }
    return text;
}

TEST(BashCompletion, ListsFollowTheTable) {
    ASSERT_FALSE(FileText(COMPLETION).empty()) << COMPLETION;
    // On a mismatch, prints the lists the script should give, built from the table.
    EXPECT_EQ(CompletionLists(), TableLists()) << COMPLETION << " should list:\n" << TableLists();
}

} // namespace
