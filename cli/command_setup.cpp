// command_setup.cpp — the visible sets, display areas and texture folder a command of
// mapedit-cli runs with, and import-image's options.
#include "cli/command_setup.h"

#include <cstring>

#include "base/settings_keys.h"
#include "cli/texture_setting.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"
#include "textures/vram.h"

bool SetUpCommand(const ParsedArguments& parsed, std::string* problem) {
    const CliCommand& command = *parsed.command;
    // The visible sets: the option, else the editor's VisibleSets setting (with its camera
    // heights and thoroughness), else the nearby sets.
    if (CommandTakes(command, OPT_SETS)) {
        std::string why;
        if (!ReadVisibleSetsSettings(SettingsFiles(), &why)) {
            *problem = "the settings: " + why;
            return false;
        }
        if (OptionGiven(parsed, OPT_SETS))
            VisibleSetsBuilder =
                OptionValue(parsed, OPT_SETS) == "sight" ? PVS_BUILDER_SIGHT : PVS_BUILDER_NEARBY;
        const bool thorough = OptionGiven(parsed, OPT_THOROUGH);
        if (thorough && VisibleSetsBuilder != PVS_BUILDER_SIGHT) {
            *problem = "--thorough goes only with the sets in sight (--sets sight)";
            return false;
        }
        VisibleSetsSight.thorough = VisibleSetsSight.thorough || thorough;
    }
    // The frame buffers textures are kept out of: the option, else the editor's
    // DisplayAreas setting, else the default two buffers.
    if (CommandTakes(command, OPT_DISPLAY_AREAS)) {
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
        std::memcpy(TextureDirectory, dir.c_str(), dir.size() + 1);
    }
    return true;
}

ImportArguments ImportArgumentsFrom(const ParsedArguments& parsed) {
    ImportArguments arguments;
    const std::string depth = OptionValue(parsed, OPT_DEPTH); // "", "4", "8" or "16"
    arguments.depth = depth == "4" ? 4 : depth == "8" ? 8 : depth == "16" ? 16 : 0;
    arguments.atGiven = OptionGiven(parsed, OPT_AT);
    if (arguments.atGiven) ReadVramPlace(OptionValue(parsed, OPT_AT), &arguments.atX, &arguments.atY);
    arguments.clutGiven = OptionGiven(parsed, OPT_CLUT);
    if (arguments.clutGiven) ReadVramPlace(OptionValue(parsed, OPT_CLUT), &arguments.clutX, &arguments.clutY);
    arguments.fit = OptionGiven(parsed, OPT_FIT);
    arguments.dither = !OptionGiven(parsed, OPT_NO_DITHER);
    arguments.semiTransparent = OptionGiven(parsed, OPT_SEMI_TRANSPARENT);
    arguments.placeAgainstLibrary = OptionGiven(parsed, OPT_TEXTURES);
    return arguments;
}
