// map_json.h — the map as JSON (dump) and a list of the editor's own edits run on a map
// (apply). docs/map-json.md describes both formats.
#pragma once

#include <string>

// Loads MAP as File > Open does and writes it to standard output as one JSON object:
// the document's values, then every table with its count.
int RunDump(const std::string& mapPath);

// Loads MAP, runs the edits of OPS (a JSON array, or an object holding "ops") in order,
// each one of the editor's own steps with its walls and lighting, and saves the result
// to OUT. A bad op is refused with its index and reason (exit 1) and nothing is written.
// seed >= 0 seeds the colours new tiles and walls get, so that a run can be repeated.
int RunApply(const std::string& mapPath, const std::string& opsPath, const std::string& outPath, long seed);
