// export_refusal.cpp — the level check's errors as the status line names them after a
// refused export.
#include "export/export_refusal.h"

#include "document/map_document.h"

namespace {

// "N what" with the plural's "s" when N is not 1.
std::string Counted(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "floor quad", "wall triangle" ... by the polygon's corners.
const char* Shape(const MapPolygon& p) {
    return p.vertexCount == 4 ? "quad" : p.vertexCount == 3 ? "triangle" : "polygon";
}

// The untextured polygons of `f` counted by kind and shape, in a fixed order.
std::string UntexturedText(const LevelCheckFinding& f) {
    static const char* const SHAPES[] = {"quad", "triangle", "polygon"};
    std::vector<std::string> parts;
    size_t total = 0;
    const MapPolygon* walls = ActiveWalls();
    for (const char* kind : {"floor", "wall"}) {
        const bool isFloor = kind[0] == 'f';
        const std::vector<int>& indices = isFloor ? f.floors : f.walls;
        for (const char* shape : SHAPES) {
            size_t n = 0;
            for (int i : indices) {
                const bool inTable = isFloor ? i >= 0 && i < doc.numFloors : i >= 0 && i < doc.numWalls;
                if (inTable && std::string(Shape(isFloor ? doc.floors[i] : walls[i])) == shape) ++n;
            }
            if (n == 0) continue;
            parts.push_back(Counted(n, (std::string(kind) + " " + shape).c_str()));
            total += n;
        }
    }
    if (parts.empty()) return f.message;
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text + (total == 1 ? " has no texture" : " have no texture");
}

// A finding's message without the list of what it concerns (after ": ").
std::string Headline(const LevelCheckFinding& f) {
    const size_t colon = f.message.find(": ");
    return colon == std::string::npos ? f.message : f.message.substr(0, colon);
}

} // namespace

bool RefusesExport(LevelCheckKind kind) {
    switch (kind) {
    case CHECK_UNTEXTURED:
    case CHECK_TEXTURE_MISSING:
    case CHECK_TOO_MANY_VERTICES:
    case CHECK_SET_UNADDRESSABLE:
    case CHECK_SET_LIST_FULL:
        return true;
    default:
        return false;
    }
}

std::string ExportRefusalText(const std::vector<LevelCheckFinding>& findings) {
    std::string text;
    for (const LevelCheckFinding& f : findings) {
        if (!RefusesExport(f.kind)) continue;
        if (!text.empty()) text += "; ";
        text += f.kind == CHECK_UNTEXTURED ? UntexturedText(f) : Headline(f);
    }
    return text;
}

int FirstErrorFinding(const std::vector<LevelCheckFinding>& findings) {
    for (size_t i = 0; i < findings.size(); ++i)
        if (RefusesExport(findings[i].kind)) return static_cast<int>(i);
    return -1;
}
