// walk_settings.cpp — reading and writing the walk's settings.
#include "shell/walk_settings.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/host.h"
#include "base/settings_keys.h"
#include "preview/walk_mode.h"
#include "shell/settings.h"

namespace {

// Ties a settings key to the WalkRules member it fills and the range that member may take.
// ReadWalkSettings goes through the rows in order, and ApplyWalkSettings reads them by index 0..2,
// so the rows must stay in the order eye height, step limit, body radius.
struct WalkValue {
    SettingKey key;
    double WalkRules::*field;
    int low, high;
};
const WalkValue WALK_VALUES[] = {
    {SETTING_WALK_EYE_HEIGHT, &WalkRules::eyeHeight, WALK_EYE_HEIGHT_MIN, WALK_EYE_HEIGHT_MAX},
    {SETTING_WALK_STEP_LIMIT, &WalkRules::stepLimit, WALK_STEP_LIMIT_MIN, WALK_STEP_LIMIT_MAX},
    {SETTING_WALK_BODY_RADIUS, &WalkRules::bodyRadius, WALK_BODY_RADIUS_MIN, WALK_BODY_RADIUS_MAX},
};

// The whole number `text` holds when it lies in low..high.
bool WholeNumberIn(const std::string& text, int low, int high, int* value) {
    if (text.empty()) return false;
    // strtol sets errno only on overflow and never clears it, so it is reset first; a leftover
    // error from earlier code would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // If end stops on any byte but the terminator, trailing text follows, so "12px" fails; strtol
    // skips leading blanks. For eye height, "4001" fails as above 4000 and "0" as below 1.
    if (errno || *end || v < low || v > high) return false;
    *value = static_cast<int>(v);
    return true;
}

} // namespace

void ReadWalkSettings(bool tell) {
    for (const WalkValue& w : WALK_VALUES) {
        const std::string text = SettingOrDefault(EditorSettingsFiles(), w.key);
        int value = 0;
        if (!WholeNumberIn(text, w.low, w.high, &value)) {
            const SettingKeyInfo& info = SETTING_KEYS[w.key];
            const std::string message = std::string("The ") + info.label + " setting \"" + text + "\" in \"" +
                                        UserSettingsFile() + "\" is not a whole number from " +
                                        std::to_string(w.low) + " to " + std::to_string(w.high) + ".\n" +
                                        info.defaultValue + " is used.";
            if (tell) HostMessageBox(message.c_str(), "Settings", true, ICON_WARNING);
            // The default text goes through the same parse to become the number that is stored.
            WholeNumberIn(info.defaultValue, w.low, w.high, &value);
        }
        WalkRulesInUse.*w.field = value;
    }
}

bool ApplyWalkSettings(int eyeHeight, int stepLimit, int bodyRadius) {
    const int values[] = {eyeHeight, stepLimit, bodyRadius};
    bool written = true;
    for (int i = 0; i < 3; ++i) {
        const WalkValue& w = WALK_VALUES[i];
        // Only values that differ from those in use are written, so an unchanged value never
        // touches the settings file.
        if (WalkRulesInUse.*w.field == values[i]) continue;
        if (!WriteSetting(w.key, std::to_string(values[i]))) {
            TellSettingNotWritten(w.key, SETTING_NOT_CHANGED, ICON_ERROR);
            written = false;
            // After a failed write the member keeps its old value and the loop goes on, so one
            // failure does not stop the other values from being written.
            continue;
        }
        WalkRulesInUse.*w.field = values[i];
    }
    return written;
}
