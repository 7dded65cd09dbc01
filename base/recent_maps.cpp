// recent_maps.cpp — the recent maps list.
#include "base/recent_maps.h"

#include <algorithm>
#include <sstream>

// Rebuilt from scratch: path first, then the old entries without it, until the limit. Adding a new
// path to a full list of 8 keeps it and the first 7, dropping the oldest.
std::vector<std::string> WithRecentMap(const std::vector<std::string>& list, const std::string& path) {
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return list;
    std::vector<std::string> out{path};
    for (const std::string& entry : list)
        if (entry != path && static_cast<int>(out.size()) < RECENT_MAP_LIMIT) out.push_back(entry);
    return out;
}

std::string RecentMapsText(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& path : list)
        text += (text.empty() ? "" : "\n") + path;
    return text;
}

std::vector<std::string> RecentMapsFromText(const std::string& text) {
    std::vector<std::string> list;
    std::istringstream lines(text);
    std::string line;
    // Empty lines and repeated paths are skipped without counting toward the limit.
    while (std::getline(lines, line) && static_cast<int>(list.size()) < RECENT_MAP_LIMIT)
        if (!line.empty() && std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
    return list;
}
