// command_line.cpp — the editor's command-line options and the map it opens at
// start-up.
#include "shell/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "shell/file_choosers.h"

namespace {

// The options QCommandLineParser's help and version options answer to.
const char* const PRINTING_OPTIONS[] = {"-h", "--help", "-?", "--help-all", "-v", "--version"};

// Sets up `parser` with the editor's options.
void DescribeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription("Map Edit, the level editor: lays out floor tiles, walls, textures and "
                                     "lights and exports the level for the PlayStation.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("MAP", "Map file (.map) to open at start-up, as File > Open does.",
                                 "[MAP]");
}

} // namespace

QStringList PrintingArguments(const QStringList& arguments) {
    QStringList printing;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--") break; // what follows is a file name
        for (const char* option : PRINTING_OPTIONS)
            if (arguments[i] == QLatin1String(option)) printing << arguments[i];
    }
    if (!printing.isEmpty()) printing.prepend(arguments.value(0));
    return printing;
}

QString ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(arguments);
    const QStringList maps = parser.positionalArguments();
    if (maps.size() > 1) {
        std::fprintf(stderr, "%s: one map at a time, not %lld\n",
                     qPrintable(QCoreApplication::applicationName()), static_cast<long long>(maps.size()));
        std::exit(1);
    }
    return maps.isEmpty() ? QString() : maps.first();
}

void OpenMapAtStartUp(const QString& path) {
    if (path.isEmpty()) return;
    QTimer::singleShot(0, [path] { OpenMapFile(path.toStdString()); });
}
