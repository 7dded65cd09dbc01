// map_file_commands.h — File's commands on map and export files: Save (always asking),
// Save to Current File, Export to Psx and Export As…, the recent maps, and the question
// before the frame closes on unsaved work.
#pragma once

#include <QString>

// File > Save: asks for a name, then saves. True when saved.
bool SaveAsCommand();
// File > Save to Current File: saves to the map's file (MapFilePath) without asking;
// asks for a name, as Save does, only when the map has none. True when saved.
bool SaveToCurrentFile();
// File > Export to Psx: exports to the ExportPath setting's file.
void ExportToPsxCommand();
// File > Export As…: a chooser starting at the map's name with the export's extension
// in the map's folder; the chosen file becomes the export file (the ExportPath
// setting) and the map is exported to it.
void ExportAsCommand();

// The recent map `i` (0 = newest) as File shows it, "&1 name"; "" when there is none.
QString RecentMapLabel(int i);
// Opens recent map `i` as File > Open opens a chosen file.
void OpenRecentMap(int i);

// The question before closing: shows `text` with Save, Discard and Cancel and returns
// ANSWER_YES for Save, ANSWER_NO for Discard, ANSWER_CANCEL otherwise. Tests put their
// own here.
using SaveQuestionFn = int (*)(const QString& text);
extern SaveQuestionFn AskSaveChanges;
// The real question, a message box owned by the frame.
int AskSaveChangesBox(const QString& text);

// Asked before the map is replaced (New, Open, a recent map, a map named at start-up):
// when the map differs from its file, "Save changes to NAME?" with Save, Discard and
// Cancel. True when the map may go (it was unchanged, saved, or its changes
// discarded); false for Cancel and for a Save that was cancelled or failed.
bool MayReplaceMap();
// Asked before the frame closes: the same question as MayReplaceMap.
bool MayCloseFrame();
