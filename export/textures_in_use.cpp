// textures_in_use.cpp — the ".tui" list of the TIM files a PlayStation map needs.
#include "export/textures_in_use.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/format_text.h"
#include "base/host.h"
#include "document/map_document.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

// The file name in capitals (a-z only) without its extension; whole when it has none.
std::string UpperStem(const std::string& name) {
    std::string stem = name.substr(0, name.find_last_of('.'));
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return stem;
}

// The path the list gives for library slot `id`. TextureDirectory ends with its
// separator, so the path holds two in a row. A texture found beside the map is named
// where it was found.
std::string ListedPath(int id) {
    const char* raw = Textures[id].FileName;
    std::string name(raw, strnlen(raw, sizeof Textures[id].FileName));
    const char* source = TextureSourcePath(id);
    return *source ? std::string(source) : std::string(TextureDirectory) + "/" + name;
}

} // namespace

std::string TexturesInUsePath(const char* mapPath) {
    std::string path = mapPath;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // Only a dot in the file name itself starts an extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".tui";
}

std::vector<int> TexturesInUseOrder() {
    std::vector<bool> used(MAX_TEXTURES, false);
    std::vector<int> order;
    auto note = [&](int32_t id) {
        if (id < 0 || id >= TextureCount || used[id]) return;
        used[id] = true;
        order.push_back(id);
    };
    for (int f = 0; f < doc.numFloors; f++)
        note(doc.floors[f].TexId);
    const MapPolygon* walls = ActiveWalls();
    for (int w = 0; w < doc.numWalls; w++)
        note(walls[w].TexId);
    return order;
}

std::string TexturesInUseText() {
    std::string text;
    for (int id : TexturesInUseOrder()) {
        const char* raw = Textures[id].FileName;
        std::string name(raw, strnlen(raw, sizeof Textures[id].FileName));
        text += "FILE " + ListedPath(id) + " " + UpperStem(name) + "\r\n";
    }
    return text;
}

std::string TexturesInUseProblem() {
    for (int id : TexturesInUseOrder()) {
        // A line ends at a line break, and its last space is the one before the name:
        // the path may hold no control character, the file's name no space either.
        const std::string path = ListedPath(id);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        const char* what = nullptr;
        for (unsigned char c : path)
            if (c < 0x20 || c == 0x7F) what = c == '\n' || c == '\r' ? "a line break" : "a control character";
        if (!what)
            for (unsigned char c : name)
                if (c == ' ') what = "a space in the file's name";
        if (what)
            return "The textures-in-use list gives one path per line, followed by a space and the "
                   "texture's name, but the texture " +
                   PrintableText(Textures[id].FileName, true) + " would be listed as \"" +
                   PrintableText(path, false) + "\", which holds " + what +
                   ".\nRename the file.\nNothing was written.";
    }
    return "";
}

bool WriteTexturesInUse(const char* mapPath) {
    return WriteTexturesInUse(mapPath, TexturesInUseText());
}

bool WriteTexturesInUse(const char* mapPath, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::string error;
    if (!WriteFileAtomically(TexturesInUsePath(mapPath), bytes, &error)) {
        HostMessageBox(error.c_str(), TEXTURES_IN_USE_FAILED_CAPTION, false, ICON_NONE);
        return false;
    }
    return true;
}
