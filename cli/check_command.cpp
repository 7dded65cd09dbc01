// check_command.cpp — mapedit-cli check: the level check's findings as lines or as one
// JSON document, and an exit status a build script can stop on.
#include "cli/check_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/format_text.h"
#include "cli/cli_commands.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "export/level_check.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"

namespace {

nlohmann::json FindingJson(const LevelCheckFinding& f) {
    nlohmann::json numbers = nlohmann::json::object();
    for (const LevelCheckNumber& n : f.numbers)
        numbers[n.name] = n.value;
    return {{"kind", LevelCheckKindName(f.kind)},
            {"severity", LevelCheckSeverityName(f.severity)},
            {"message", f.message},
            {"floors", f.floors},
            {"walls", f.walls},
            {"entities", f.entities},
            {"textures", f.textures},
            {"numbers", numbers}};
}

} // namespace

int RunCheck(const std::string& mapPath, bool json) {
    std::vector<uint8_t> bytes;
    if (!ReadMapForCommand(mapPath, bytes)) return EXIT_BAD_INPUT;
    // Loaded as File > Open loads it, textures beside the map included.
    ResetDocument();
    if (!LoadMapFromBytes(bytes.data(), bytes.size(), mapPath.c_str(), nullptr, nullptr)) {
        Fail("could not load the map file \"" + mapPath + "\"");
        return EXIT_BAD_INPUT;
    }
    // The names of textures missing from the library are the ones the polygons kept
    // from the map file.
    const std::vector<LevelCheckFinding> findings = CheckLevel();
    const LevelBudget budget = LevelCheckBudget();
    int errors = 0;
    for (const LevelCheckFinding& f : findings)
        errors += f.severity == CHECK_ERROR;
    const int warnings = static_cast<int>(findings.size()) - errors;

    if (json) {
        nlohmann::json document = {
            {"map", mapPath},
            {"textureDirectory", TextureDirectory},
            {"errors", errors},
            {"warnings", warnings},
            {"budget",
             {{"vertices", budget.vertices},
              {"vertexLimit", budget.vertexLimit},
              {"setPlaces", budget.setPlaces},
              {"setPlaceLimit", budget.setPlaceLimit},
              {"setsOver", budget.setsOver},
              {"visibleSets", PvsBuilderName(VisibleSetsBuilder)},
              {"thorough", VisibleSetsBuilder == PVS_BUILDER_SIGHT && VisibleSetsSight.thorough}}},
            {"findings", nlohmann::json::array()},
        };
        for (const LevelCheckFinding& f : findings)
            document["findings"].push_back(FindingJson(f));
        // Names come from files and may hold any bytes: show what is not UTF-8 as U+FFFD.
        std::puts(document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
        for (const LevelCheckFinding& f : findings)
            std::puts(PrintableText(LevelCheckLine(f), false).c_str());
        std::printf(
            "%d of %d PlayStation vertices, %ld of %ld visible-set places%s; %d error%s, %d warning%s\n",
            budget.vertices, budget.vertexLimit, budget.setPlaces, budget.setPlaceLimit,
            VisibleSetsBuilder == PVS_BUILDER_SIGHT ? " (sets in sight)" : "", errors, errors == 1 ? "" : "s",
            warnings, warnings == 1 ? "" : "s");
    }
    return errors > 0 ? EXIT_REFUSED : EXIT_DONE;
}
