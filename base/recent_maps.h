// recent_maps.h — the list of maps opened or saved lately, newest first, as File lists
// them and the settings keep them.
#pragma once

#include <string>
#include <vector>

// File lists at most this many recent maps.
constexpr int RECENT_MAP_LIMIT = 8;

// The list with `path` first: an earlier entry of the same path is taken out, the list
// is cut to RECENT_MAP_LIMIT. An empty path, or one holding a line break (it could not
// be kept in the settings), leaves the list as it is.
std::vector<std::string> WithRecentMap(const std::vector<std::string>& list, const std::string& path);

// The list as one settings value (one path a line) and back; reading drops empty lines
// and keeps at most RECENT_MAP_LIMIT paths.
std::string RecentMapsText(const std::vector<std::string>& list);
std::vector<std::string> RecentMapsFromText(const std::string& text);
