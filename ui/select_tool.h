// select_tool.h — the top view's select tool and the block a Paste or Duplicate is
// placing, shared by the frame (menu, settings, clipboard) and the top view.
#pragma once

#include <optional>

#include "base/settings_keys.h"
#include "document/block.h"

// True while Edit > Select Tool is checked: in the top view a left click selects the
// tile under the pointer, a left drag selects as Shift + drag does and a drag on an
// entity's marker moves the entity; no tile is added. A switch setting, off by default.
inline bool& SelectToolOn = SettingSwitches[SETTING_SELECT_TOOL];

// The block being placed: its outline follows the pointer in the top view until a left
// click places it as one step named PlacingStep ("Paste" or "Duplicate"), or Escape or
// the right button cancels it. Empty when nothing is being placed.
inline std::optional<Block> PlacingBlock;
inline const char* PlacingStep = "Paste";
