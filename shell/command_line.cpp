// command_line.cpp — the editor's command-line options and the map it opens at
// start-up.
#include "shell/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "document/undo_history.h"
#include "shell/file_choosers.h"
#include "shell/map_file_commands.h"
#include "ui/view_host.h"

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

namespace {

// More than one map ends the program, told on standard error.
void RefuseMaps(qsizetype count) {
    if (count <= 1) return;
    std::fprintf(stderr, "%s: one map at a time, not %lld\n", qPrintable(QCoreApplication::applicationName()),
                 static_cast<long long>(count));
    std::exit(1);
}

} // namespace

void CheckMapCount(const QStringList& arguments) {
    // The window system's options that take a value (they are read by the application
    // object, which needs a display).
    static const char* const VALUE_OPTIONS[] = {"-platform",        "-platformpluginpath",
                                                "-platformtheme",   "-plugin",
                                                "-qmljsdebugger",   "-geometry",
                                                "-qwindowgeometry", "-title",
                                                "-qwindowtitle",    "-icon",
                                                "-qwindowicon",     "-display",
                                                "-style",           "-stylesheet",
                                                "-session"};
    qsizetype maps = 0;
    bool options = true;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.startsWith('-') && argument.size() > 1) {
            for (const char* option : VALUE_OPTIONS)
                if (argument == QLatin1String(option) || argument == "-" + QLatin1String(option)) ++i;
        } else {
            ++maps;
        }
    }
    RefuseMaps(maps);
}

QString ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(arguments);
    const QStringList maps = parser.positionalArguments();
    RefuseMaps(maps.size());
    return maps.isEmpty() ? QString() : maps.first();
}

void OpenMapAtStartUp(const QString& path) {
    if (path.isEmpty()) return;
    QTimer::singleShot(0, [path] {
        // The map the editor starts with is where its history starts, as a fresh
        // editor's empty map is: there is nothing to undo.
        // A recovered map may stand open: its changes are asked about first.
        if (!MayReplaceMap() || !OpenMapFile(path.toStdString())) return;
        undoHistory.Reset();
        UpdateViews(VIEW_TITLE, VIEWS_NOW); // the Edit menu's Undo and the map's state
    });
}
