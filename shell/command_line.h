// command_line.h — the editor's command line: `mapedit [MAP]`, with --help and
// --version.
#pragma once

#include <QString>
#include <QStringList>

// When the arguments (program name first) ask for the help or the version, which are
// printed without a display and whatever else the line holds: the program name and
// those options. Otherwise an empty list.
QStringList PrintingArguments(const QStringList& arguments);

// Reads the arguments (program name first) against the editor's options: --help and
// --version print on standard output and end the program with status 0; an unknown
// option or a second map is told on standard error and ends it with status 1.
// Returns the map path given, or "" for none. Needs the application object.
QString ReadCommandLine(const QStringList& arguments);
// Before the application object (and so without a display): a second map is told on
// standard error and ends the program with status 1, as ReadCommandLine does.
void CheckMapCount(const QStringList& arguments);

// Opens `path` once the event loop runs and the frame is up, as File > Open opens a
// chosen file (asking first about the changes of a map already open, as Open does);
// the opened map is the start of the undo history. Does nothing for "".
void OpenMapAtStartUp(const QString& path);
