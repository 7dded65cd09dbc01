// main.cpp — mapedit-cli, the command-line front end over the editor's core for
// build pipelines: the command line read by the option table, then the command run.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/format_text.h"
#include "cli/check_command.h"
#include "cli/cli_commands.h"
#include "cli/cli_host.h"
#include "cli/command_setup.h"
#include "cli/map_json.h"
#include "cli/parse_arguments.h"
#include "cli/reimport_command.h"
#include "cli/render_command.h"
#include "cli/texture_commands.h"
#include "cli/usage_text.h"

namespace {

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "mapedit-cli: %s\nTry 'mapedit-cli --help'.\n",
                 PrintableText(message, false).c_str());
    return EXIT_BAD_INPUT;
}

int RunCommand(const ParsedArguments& parsed) {
    const std::vector<std::string>& a = parsed.arguments; // as many as the command takes
    switch (parsed.command->id) {
    case CLI_EXPORT:
        return RunExport(a[0], a[1]);
    case CLI_REGEN:
        return RunRegen(a[0], a[1]);
    case CLI_INFO:
        return RunInfo(a[0]);
    case CLI_CHECK:
        if (OptionGiven(parsed, OPT_FIX)) return RunCheckAndFix(a[0], OptionGiven(parsed, OPT_JSON), CheckFixesFrom(parsed));
        if (OptionGiven(parsed, OPT_TEXTURE) || OptionGiven(parsed, OPT_DELETE_LIGHTS))
            return BadArguments(std::string(OptionGiven(parsed, OPT_TEXTURE) ? "--texture" : "--delete-lights") +
                                " goes only with --fix");
        return RunCheck(a[0], OptionGiven(parsed, OPT_JSON));
    case CLI_TIM2PNG:
        return RunTim2Png(a[0], a[1]);
    case CLI_IMPORT_IMAGE:
        return RunImportImage(a[0], a[1], ImportArgumentsFrom(parsed));
    case CLI_VRAM:
        return RunVram(a[0], OptionValue(parsed, OPT_PNG), OptionGiven(parsed, OPT_JSON));
    case CLI_ARRANGE:
        return RunArrange(a[0], a[1]);
    case CLI_RENDER: {
        RenderOptions options;
        std::string problem;
        if (!RenderOptionsFrom(parsed, &options, &problem)) return BadArguments(problem);
        return RunRender(a[0], a[1], options);
    }
    case CLI_DUMP:
        return RunDump(a[0]);
    case CLI_REIMPORT:
        return RunReimport(a[0], OptionGiven(parsed, OPT_TEXTURES));
    case CLI_APPLY: {
        long seed;
        std::string problem;
        if (!SeedFrom(parsed, &seed, &problem)) return BadArguments(problem);
        return RunApply(a[0], a[1], a[2], seed);
    }
    }
    return EXIT_BAD_INPUT;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away (a closed pipe or FIFO) is a failed write the command
    // reports and cleans up after, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    CliHost host;
    SetHost(&host);

    const ParsedArguments parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.what) {
    case ParsedArguments::HELP:
        std::fputs(UsageText().c_str(), stdout);
        return EXIT_DONE;
    case ParsedArguments::VERSION:
        std::printf("mapedit-cli %s\n", MAPEDIT_VERSION);
        return EXIT_DONE;
    case ParsedArguments::NO_COMMAND:
        std::fputs(UsageText().c_str(), stderr);
        return EXIT_BAD_INPUT;
    case ParsedArguments::REFUSED:
        return BadArguments(parsed.problem);
    case ParsedArguments::RUN:
        break;
    }
    std::string problem;
    if (!SetUpCommand(parsed, &problem)) return BadArguments(problem);

    int status;
    try {
        status = RunCommand(parsed);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "mapedit-cli: not enough memory for %s; the command was stopped\n",
                     parsed.command->name);
        return EXIT_REFUSED;
    }
    // What was printed must have arrived: a full disk or a closed pipe on standard
    // output is a failed run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "mapedit-cli: could not write standard output: %s\n", std::strerror(errno));
        return status == EXIT_DONE ? EXIT_REFUSED : status;
    }
    return status;
}
