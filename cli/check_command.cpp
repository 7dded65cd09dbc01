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
#include "export/level_check_fix.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"

namespace {

// Each finding becomes one JSON object: its kind and severity by name, its message, the floors,
// walls, entities and textures it names, and its numbers gathered into one object keyed by their
// names.
nlohmann::json FindingJson(const LevelCheckFinding& f) {
    nlohmann::json numbers = nlohmann::json::object();
    // Each number becomes a member named after it; when two numbers share a name, the later value
    // overwrites the earlier one.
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

namespace {

// Loaded as File > Open loads it, textures beside the map included.
bool LoadForCheck(const std::string& mapPath) {
    std::vector<uint8_t> bytes;
    if (!ReadMapForCommand(mapPath, bytes)) return false;
    // The document is reset only after the file was read, so a read failure returns with the
    // document as it was.
    ResetDocument();
    if (!LoadMapFromBytes(bytes.data(), bytes.size(), mapPath.c_str(), nullptr, nullptr)) {
        Fail("could not load the map file \"" + mapPath + "\"");
        return false;
    }
    return true;
}

// One line of the report for each kind that was fixed: the kind's name and how many of its
// findings were handed to the fix.
struct Fixed {
    std::string kind;
    int findings;
};

// Declared here so that RunCheck and RunCheckAndFix, defined above it, can call it.
int Report(const std::string& mapPath, bool json, const std::vector<Fixed>* fixed);

} // namespace

// A load failure gives status 2; otherwise Report decides the status, with no list of fixes.
int RunCheck(const std::string& mapPath, bool json) {
    if (!LoadForCheck(mapPath)) return EXIT_BAD_INPUT;
    return Report(mapPath, json, nullptr);
}

int RunCheckAndFix(const std::string& mapPath, bool json, const CheckFixes& fixes) {
    // Every kind name is resolved before the map is loaded, so a wrong or unfixable name fails
    // with status 2 before the document is touched.
    std::vector<LevelCheckKind> kinds;
    for (const std::string& name : fixes.kinds) {
        int found = -1;
        // Each name is compared with the name of every kind; found stays -1 when none matches.
        for (int k = 0; k < CHECK_KIND_COUNT; ++k)
            if (name == LevelCheckKindName(static_cast<LevelCheckKind>(k))) found = k;
        if (found < 0) {
            Fail("there is no finding of the kind \"" + PrintableText(name, true) + "\"");
            return EXIT_BAD_INPUT;
        }
        if (!LevelCheckKindFixable(static_cast<LevelCheckKind>(found))) {
            Fail("findings of the kind " + name + " have no quick fix (arrange video memory for them)");
            return EXIT_BAD_INPUT;
        }
        // A kind named twice is kept twice, and on its second turn the level is checked for it
        // again.
        kinds.push_back(static_cast<LevelCheckKind>(found));
    }
    if (!LoadForCheck(mapPath)) return EXIT_BAD_INPUT;
    LevelCheckFixChoice choice;
    choice.deleteLight = fixes.deleteLights;
    // The texture is looked up only when --texture was given; a name not in the library is refused
    // before any fix runs.
    if (!fixes.texture.empty()) {
        choice.texture = FindTexture(fixes.texture.c_str());
        if (choice.texture < 0) {
            Fail("the texture \"" + PrintableText(fixes.texture, true) + "\" is not in the texture library");
            return EXIT_BAD_INPUT;
        }
    }
    std::vector<Fixed> fixed;
    // Kinds are fixed one at a time in the order given, and the level is checked again before each
    // one, so every fix sees what the earlier fixes left; "--fix a,b" checks, fixes a, checks
    // again, then fixes b.
    for (LevelCheckKind kind : kinds) {
        // The texture requirement is tested per kind, so earlier kinds may already be fixed in
        // memory when a later one is refused; the return comes before SaveMap, so nothing is
        // written.
        if (LevelCheckFixNeedsTexture(kind) && choice.texture < 0) {
            Fail(std::string("fixing ") + LevelCheckKindName(kind) + " needs --texture NAME");
            return EXIT_BAD_INPUT;
        }
        std::vector<LevelCheckFinding> ofKind;
        for (const LevelCheckFinding& f : CheckLevel())
            if (f.kind == kind) ofKind.push_back(f);
        // A kind with no findings is left out of the fixed list rather than listed with zero.
        if (ofKind.empty()) continue;
        std::string refusal;
        // A refused fix returns status 1 with the fix's reason, before the map is saved.
        if (!FixLevelCheckFindings(ofKind, choice, LevelCheckStamp(), &refusal)) {
            Fail(std::string("could not fix ") + LevelCheckKindName(kind) + ": " + refusal);
            return EXIT_REFUSED;
        }
        fixed.push_back({LevelCheckKindName(kind), static_cast<int>(ofKind.size())});
    }
    std::string error;
    // The map is written even when no kind had any findings to fix.
    if (!SaveMap(fixes.outPath.c_str(), &error)) {
        Fail("could not write \"" + PrintableText(fixes.outPath, true) + "\": " + error);
        return EXIT_REFUSED;
    }
    // Report runs the check again on the fixed document, so the findings it prints are those left
    // after the fixes.
    return Report(mapPath, json, &fixed);
}

namespace {

// Runs the level check, counts its findings, and prints them either as one JSON document or as
// lines followed by a summary line.
int Report(const std::string& mapPath, bool json, const std::vector<Fixed>* fixed) {
    // The names of textures missing from the library are the ones the polygons kept
    // from the map file.
    const std::vector<LevelCheckFinding> findings = CheckLevel();
    const LevelBudget budget = LevelCheckBudget();
    int errors = 0;
    for (const LevelCheckFinding& f : findings)
        errors += f.severity == CHECK_ERROR;
    // Every finding that is not an error counts as a warning: 5 findings with 2 errors give 3
    // warnings.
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
        // The "fixed" member is present only for check --fix, so the plain check's JSON has no
        // such key.
        if (fixed) {
            document["fixed"] = nlohmann::json::array();
            for (const Fixed& x : *fixed)
                document["fixed"].push_back({{"kind", x.kind}, {"findings", x.findings}});
        }
        // Names come from files and may hold any bytes: show what is not UTF-8 as U+FFFD.
        std::puts(document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
        // In the text form, lines for the fixes come first, then each finding made printable, then
        // the summary; "s" is dropped for a count of 1, as in "fixed duplicate-tile: 1 finding".
        if (fixed)
            for (const Fixed& x : *fixed)
                std::printf("fixed %s: %d finding%s\n", x.kind.c_str(), x.findings, x.findings == 1 ? "" : "s");
        for (const LevelCheckFinding& f : findings)
            std::puts(PrintableText(LevelCheckLine(f), false).c_str());
        std::printf(
            "%d of %d PlayStation vertices, %ld of %ld visible-set places%s; %d error%s, %d warning%s\n",
            budget.vertices, budget.vertexLimit, budget.setPlaces, budget.setPlaceLimit,
            VisibleSetsBuilder == PVS_BUILDER_SIGHT ? " (sets in sight)" : "", errors, errors == 1 ? "" : "s",
            warnings, warnings == 1 ? "" : "s");
    }
    // Only errors make the status 1; warnings alone still give 0.
    return errors > 0 ? EXIT_REFUSED : EXIT_DONE;
}

} // namespace
