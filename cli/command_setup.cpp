// command_setup.cpp — the visible sets, display areas and texture folder a command of
// mapedit-cli runs with, and import-image's options.
#include "cli/command_setup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/settings_keys.h"
#include "cli/texture_setting.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"
#include "textures/vram.h"

// Sets and display areas are applied only for commands that take those options, while the texture
// folder is set for every command; the first problem found fills *problem and returns false.
bool SetUpCommand(const ParsedArguments& parsed, std::string* problem) {
    const CliCommand& command = *parsed.command;
    // The visible sets: the option, else the editor's VisibleSets setting (with its camera
    // heights and thoroughness), else the nearby sets.
    if (CommandTakes(command, OPT_SETS)) {
        std::string why;
        // The settings are read first, so the option given next overrides the builder they chose;
        // a settings file that cannot be read stops the command.
        if (!ReadVisibleSetsSettings(SettingsFiles(), &why)) {
            *problem = "the settings: " + why;
            return false;
        }
        // Any value other than "sight" chooses the nearby sets.
        if (OptionGiven(parsed, OPT_SETS))
            VisibleSetsBuilder =
                OptionValue(parsed, OPT_SETS) == "sight" ? PVS_BUILDER_SIGHT : PVS_BUILDER_NEARBY;
        const bool thorough = OptionGiven(parsed, OPT_THOROUGH);
        // The test comes after the builder is known, so --thorough is accepted when the setting
        // alone chose the sets in sight.
        if (thorough && VisibleSetsBuilder != PVS_BUILDER_SIGHT) {
            *problem = "--thorough goes only with the sets in sight (--sets sight)";
            return false;
        }
        // The option can only switch thoroughness on; a setting that is already thorough stays
        // thorough without it.
        VisibleSetsSight.thorough = VisibleSetsSight.thorough || thorough;
    }
    // The frame buffers textures are kept out of: the option, else the editor's
    // DisplayAreas setting, else the default two buffers.
    if (CommandTakes(command, OPT_DISPLAY_AREAS)) {
        // The source stays empty when neither the option nor the setting gives a value;
        // DisplayAreas is then left as it is.
        std::string areas, source;
        if (OptionGiven(parsed, OPT_DISPLAY_AREAS)) {
            areas = OptionValue(parsed, OPT_DISPLAY_AREAS);
            source = "--display-areas";
        } else if (ReadSetting(SETTING_DISPLAY_AREAS, areas)) {
            source = "the DisplayAreas setting";
        }
        std::string why;
        if (!source.empty() && !ParseDisplayAreas(areas, &DisplayAreas, &why)) {
            *problem = source + ": " + why;
            return false;
        }
    }
    if (OptionGiven(parsed, OPT_TEXTURES)) {
        const std::string textures = OptionValue(parsed, OPT_TEXTURES);
        if (textures.empty()) {
            *problem = "--textures needs a directory";
            return false;
        }
        if (!SetTextureDirectory(textures.c_str())) {
            *problem = "the texture directory \"" + textures + "\" is longer than " +
                       std::to_string(TEXTURE_DIRECTORY_SIZE - 2) + " characters";
            return false;
        }
    } else {
        // The configured directory is used as the editor uses it, without a separator
        // added, so that both write the same ".tui" lines.
        const std::string dir = ConfiguredTextureDirectory();
        // The copy includes the terminating null.
        std::memcpy(TextureDirectory, dir.c_str(), dir.size() + 1);
    }
    return true;
}

ImportArguments ImportArgumentsFrom(const ParsedArguments& parsed) {
    ImportArguments arguments;
    const std::string depth = OptionValue(parsed, OPT_DEPTH); // "", "4", "8" or "16"
    // An empty value, or any value other than these three, gives depth 0.
    arguments.depth = depth == "4" ? 4 : depth == "8" ? 8 : depth == "16" ? 16 : 0;
    arguments.atGiven = OptionGiven(parsed, OPT_AT);
    if (arguments.atGiven) ReadVramPlace(OptionValue(parsed, OPT_AT), &arguments.atX, &arguments.atY);
    arguments.clutGiven = OptionGiven(parsed, OPT_CLUT);
    if (arguments.clutGiven) ReadVramPlace(OptionValue(parsed, OPT_CLUT), &arguments.clutX, &arguments.clutY);
    arguments.fit = OptionGiven(parsed, OPT_FIT);
    // Dithering is on unless --no-dither is given.
    arguments.dither = !OptionGiven(parsed, OPT_NO_DITHER);
    arguments.semiTransparent = OptionGiven(parsed, OPT_SEMI_TRANSPARENT);
    arguments.placeAgainstLibrary = OptionGiven(parsed, OPT_TEXTURES);
    return arguments;
}

namespace {

// Whole numbers separated by `separator`, each within [low, high]; false when any is not.
bool ReadNumbers(const std::string& text, char separator, size_t count, double low, double high,
                 std::vector<double>* out, bool whole) {
    out->clear();
    size_t start = 0;
    // The text is split at each separator: "1,2,3" gives the pieces "1", "2" and "3"; "1,,3" and
    // "1," fail on their empty piece.
    while (true) {
        const size_t end = text.find(separator, start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* stop = nullptr;
        errno = 0;
        const double value = std::strtod(piece.c_str(), &stop);
        // The piece is refused when strtod leaves characters unread, reports a range error, or
        // gives a value outside [low, high]; written as a negated range test, the check also
        // refuses NaN.
        if (piece.empty() || *stop != '\0' || errno != 0 || !(value >= low && value <= high)) return false;
        // For whole numbers the value must survive a round trip through long long: "2.5" is
        // refused, while "2.0" is accepted as 2.
        if (whole && value != static_cast<double>(static_cast<long long>(value))) return false;
        out->push_back(value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The count must match exactly: four or six numbers for --camera fail.
    return out->size() == count;
}

} // namespace

// All the number options are parsed before the view conflicts are checked, so a malformed number
// is reported first.
bool RenderOptionsFrom(const ParsedArguments& parsed, RenderOptions* options, std::string* problem) {
    // Any view other than "plan" is the PlayStation view.
    options->plan = OptionValue(parsed, OPT_VIEW) == "plan";
    options->heights = OptionGiven(parsed, OPT_HEIGHTS);
    options->stats = OptionGiven(parsed, OPT_STATS);
    options->json = OptionGiven(parsed, OPT_JSON);
    options->strict = OptionGiven(parsed, OPT_STRICT);
    std::vector<double> n;
    if (OptionGiven(parsed, OPT_CAMERA)) {
        // Camera values may have fractions, within plus or minus a million.
        if (!ReadNumbers(OptionValue(parsed, OPT_CAMERA), ',', 5, -1e6, 1e6, &n, false)) {
            *problem = "--camera takes X,Y,Z,YAW,PITCH (five numbers), not '" + OptionValue(parsed, OPT_CAMERA) + "'";
            return false;
        }
        options->haveCamera = true;
        for (int i = 0; i < 5; ++i)
            options->camera[i] = n[i];
    }
    if (OptionGiven(parsed, OPT_SCALE)) {
        if (!ReadNumbers(OptionValue(parsed, OPT_SCALE), ',', 1, 1, 8, &n, true)) {
            *problem = "--scale takes a whole number from 1 to 8, not '" + OptionValue(parsed, OPT_SCALE) + "'";
            return false;
        }
        options->scale = static_cast<int>(n[0]);
    }
    if (OptionGiven(parsed, OPT_SIZE)) {
        const std::string size = OptionValue(parsed, OPT_SIZE);
        // "640" sets only the width and leaves the height 0; "640x480" sets both; "640x" fails on
        // its empty piece.
        const bool both = size.find('x') != std::string::npos;
        if (!ReadNumbers(size, 'x', both ? 2 : 1, 1, 16384, &n, true)) {
            *problem = "--size takes W or WxH, each from 1 to 16384 pixels, not '" + size + "'";
            return false;
        }
        options->width = static_cast<int>(n[0]);
        options->height = both ? static_cast<int>(n[1]) : 0;
    }
    // When both --heights and --size are given without the plan view, the message names --heights.
    if (!options->plan && (OptionGiven(parsed, OPT_SIZE) || options->heights)) {
        *problem = std::string(options->heights ? "--heights" : "--size") + " goes only with --view plan";
        return false;
    }
    if (options->plan && (OptionGiven(parsed, OPT_CAMERA) || OptionGiven(parsed, OPT_SCALE))) {
        *problem = std::string(OptionGiven(parsed, OPT_CAMERA) ? "--camera" : "--scale") + " goes only with --view psx";
        return false;
    }
    return true;
}

// The names given to --fix are split at commas with empty names dropped, so "a,,b," gives a and b;
// nothing is validated here, as RunCheckAndFix checks each name.
CheckFixes CheckFixesFrom(const ParsedArguments& parsed) {
    CheckFixes fixes;
    const std::string kinds = OptionValue(parsed, OPT_FIX);
    size_t start = 0;
    while (start <= kinds.size()) {
        const size_t end = kinds.find(',', start);
        const std::string kind = kinds.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!kind.empty()) fixes.kinds.push_back(kind);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The output path is the second argument; without one it stays empty.
    if (parsed.arguments.size() > 1) fixes.outPath = parsed.arguments[1];
    fixes.texture = OptionValue(parsed, OPT_TEXTURE);
    fixes.deleteLights = OptionGiven(parsed, OPT_DELETE_LIGHTS);
    return fixes;
}

// The seed is -1 when --seed is not given; a given seed must be one whole number from 0 to
// 4294967295, so "1,2" fails the count.
bool SeedFrom(const ParsedArguments& parsed, long* seed, std::string* problem) {
    *seed = -1;
    if (!OptionGiven(parsed, OPT_SEED)) return true;
    std::vector<double> n;
    if (!ReadNumbers(OptionValue(parsed, OPT_SEED), ',', 1, 0, 4294967295.0, &n, true)) {
        *problem = "--seed takes a whole number from 0 to 4294967295, not '" + OptionValue(parsed, OPT_SEED) + "'";
        return false;
    }
    *seed = static_cast<long>(n[0]);
    return true;
}
