// undo_bench.h — the commands the undo benchmarks wrap, for the table of results.
#pragma once

struct UndoScenario {
    const char* key;   // benchmark names end in it: BM_UndoRecord_<key> and so on
    const char* label; // the table's row
    int islands;       // the map it runs on
    void (*prepare)(); // the selection the command works on
    void (*command)();
};

extern const UndoScenario UNDO_SCENARIOS[];
extern const int UNDO_SCENARIO_COUNT;
