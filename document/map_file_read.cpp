// map_file_read.cpp — loading a map file: the whole byte image is read and checked
// into a staging copy first, and only a file that passed every check replaces the
// document and rebuilds the texture library.
#include "document/map_file_read.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/byte_io.h"
#include "base/format_text.h"
#include "base/host.h"
#include "document/map_document.h"
#include "document/map_textures.h"
#include "document/texture_names.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

// Everything a map file holds, read but not yet applied to the document.
struct MapImage {
    int32_t formatVersion = 0;
    WorkPlane workPlane{};
    int32_t TopX = 0, TopY = 0, TopZ = 0;
    double zoom = 0, previewPitch = 0, CamY = 0, cameraSpare = 0;
    double previewX = 0, previewY = 0, previewZ = 0;
    // The four table vectors are sized from the file's counts, and ReadCount has already kept each
    // count within its table's capacity.
    std::vector<MapVertex> vertices;
    std::vector<MapPolygon> floors;
    std::vector<SideVertex> sideVertices;
    std::vector<MapPolygon> walls;
    uint8_t misc1[8]{}, misc2[8]{};
    int32_t RenderMode = 0;
    float moveSpeed = 0;
    double previewYaw = 0;
    std::vector<Entity> entities;
    // These hold one name per floor and one per wall, in polygon order. ApplyMap indexes them by
    // the polygon's index.
    std::vector<std::string> floorNames, wallNames;
};

// Reports the loader's progress steps to the caller's callback, when there is one.
struct Progress {
    // This may be null, in which case progress steps are dropped.
    LoadProgressFn fn;
    void* context;
    void operator()(const char* caption, int advance) const {
        if (fn) fn(context, caption, advance);
    }
};

// Reads a map image field by field with every read bounds-checked. The first problem
// found is kept in `problem` as a sentence naming the field, offset and bad value.
class MapParser {
  public:
    MapParser(const uint8_t* data, size_t size, const Progress& progress)
        : in_(data, size), step_(progress) {}

    std::string problem;

    // Fields are read in the order SerializeMapInto writes them. Parsing stops at the first
    // problem, and on false `m` may be partly filled, so it must not be applied.
    bool Parse(MapImage& m) {
        step_("Reading Version", 1);
        in_.I32(m.formatVersion);
        if (!Ok("formatVersion")) return false;
        step_("Reading WorkPlane details", 1);
        in_.I16(m.workPlane.x), in_.I16(m.workPlane.y), in_.I16(m.workPlane.z), in_.I16(m.workPlane.reserved);
        if (!Ok("workPlane")) return false;

        step_("Reading Camera Location", 1);
        // Each camera value advances the progress by one.
        in_.I32(m.TopX), step_(nullptr, 1);
        in_.I32(m.TopY), step_(nullptr, 1);
        in_.I32(m.TopZ), step_(nullptr, 1);
        in_.F64(m.zoom);
        // The pointers follow the file's order for these six doubles, so their order here must not
        // change.
        double* camera[6] = {&m.previewPitch, &m.CamY, &m.cameraSpare, &m.previewX, &m.previewY, &m.previewZ};
        for (double* value : camera)
            step_(nullptr, 1), in_.F64(*value);
        if (!Ok("the top view and camera values")) return false;

        step_("Reading Vertices", 1);
        // Vertices are read before floors because ReadPolygons checks each floor's corners against
        // the vertex count read here. Side vertices precede walls for the same reason.
        if (!ReadVertices("numVertices", "vertex", MAX_VERTICES, m.vertices)) return false;
        step_("Reading Polygons", 1);
        if (!ReadPolygons("numFloors", "floor polygon", MAX_FLOORS, m.vertices.size(), "vertices", m.floors))
            return false;
        step_("Reading Side Vertices", 1);
        if (!ReadVertices("numSideVertices", "side vertex", MAX_SIDE_VERTICES, m.sideVertices)) return false;
        step_("Reading Walls", 1);
        if (!ReadPolygons("numWalls", "wall", MAX_WALLS, m.sideVertices.size(), "side vertices", m.walls))
            return false;

        step_("Reading Misc", 1);
        in_.Bytes(m.misc1, 8), step_(nullptr, 1), in_.Bytes(m.misc2, 8);
        if (!Ok("misc1 and misc2")) return false;
        step_("Reading Preview settings", 1);
        in_.I32(m.RenderMode), step_(nullptr, 1);
        in_.F32(m.moveSpeed), step_(nullptr, 1);
        in_.F64(m.previewYaw);
        if (!Ok("RenderMode, moveSpeed and previewYaw")) return false;

        // The entity step shows its caption with no advance, then moves by 10 once every entity
        // has been read.
        step_("Reading Entity Data", 0);
        if (!ReadEntities(m.entities)) return false;
        step_(nullptr, 10);

        // The && short-circuits, so wall names are read only after every floor name passed its
        // checks.
        return ReadNames("floor polygon", m.floors.size(), m.floorNames) &&
               ReadNames("wall", m.walls.size(), m.wallNames);
    }

  private:
    ByteReader in_;
    Progress step_;

    // False, with the problem noted, when the last reads ran past the end of the file.
    bool Ok(const char* what) {
        // This is checked after a group of reads rather than after each one. The message gives the
        // offset where reading stopped.
        if (!in_.Failed()) return true;
        problem = FormatText("The file ends early, at offset %zu, while reading %s (the file is %zu bytes long).",
                         in_.Offset(), what, in_.Size());
        return false;
    }

    // Reads a record count and checks it against the table's capacity and the bytes
    // left for its records.
    bool ReadCount(const char* field, const char* record, int32_t capacity, size_t recordSize,
                   int32_t& count) {
        // The offset is taken before the read, so messages point at the count field itself.
        size_t at = in_.Offset();
        in_.I32(count);
        if (!Ok(field)) return false;
        if (count < 0 || count > capacity) {
            problem =
                FormatText("%s at offset %zu is %d; it must be between 0 and %d.", field, at, count, capacity);
            return false;
        }
        // The size check comes before any resize, so a large count in a short file is refused
        // without allocating. For example, a count of 1000 with 8-byte records needs 8000 bytes,
        // and with 5000 bytes remaining the file is refused.
        if (static_cast<size_t>(count) * recordSize > in_.Remaining()) {
            problem =
                FormatText("The file ends early: %s at offset %zu says %d %s records (%zu bytes), but only "
                       "%zu bytes follow.",
                       field, at, count, record, static_cast<size_t>(count) * recordSize, in_.Remaining());
            return false;
        }
        return true;
    }

    bool ReadVertices(const char* field, const char* record, int32_t capacity, std::vector<MapVertex>& out) {
        int32_t count;
        if (!ReadCount(field, record, capacity, MAP_VERTEX_IMAGE_SIZE, count)) return false;
        step_(nullptr, 1);
        // The resize is safe here because the count was checked against both the capacity and the
        // bytes left.
        out.resize(static_cast<size_t>(count));
        for (MapVertex& v : out)
            in_.I16(v.x), in_.I16(v.y), in_.I16(v.z), in_.I16(v.reserved);
        return Ok(field);
    }

    // Reads polygon records; each must have 3 or 4 corners naming existing vertices.
    bool ReadPolygons(const char* field, const char* record, int32_t capacity, size_t cornerCount,
                      const char* cornerTable, std::vector<MapPolygon>& out) {
        int32_t count;
        if (!ReadCount(field, record, capacity, MAP_POLYGON_IMAGE_SIZE, count)) return false;
        step_(nullptr, 1);
        out.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < out.size(); ++i) {
            MapPolygon& p = out[i];
            size_t at = in_.Offset();
            in_.I32(p.vertexCount);
            for (uint16_t& index : p.vertexIndex)
                in_.U16(index);
            in_.Bytes(p.edgeFlags, 4), in_.Bytes(p.colour, 3), in_.U8(p.reserved1);
            in_.I32(p.textureState), in_.I32(p.TexId), in_.I32(p.reserved2);
            for (TexCoord& uv : p.uv)
                in_.F64(uv.u), in_.F64(uv.v);
            if (!Ok(field)) return false;
            // The file's texture id is discarded. ApplyMap's resolver sets it again from the
            // polygon's texture name.
            p.TexId = -1; // found again by name
            if (p.vertexCount != 3 && p.vertexCount != 4) {
                problem = FormatText("vertexCount of %s %zu at offset %zu is %d; a polygon has 3 or 4 corners.",
                                 record, i, at, p.vertexCount);
                return false;
            }
            // Only the first vertexCount indices are checked, so a triangle's fourth index is
            // never tested.
            for (int c = 0; c < p.vertexCount; ++c) {
                if (p.vertexIndex[c] >= cornerCount) {
                    // The offset skips the 4-byte vertexCount and 2 bytes per earlier index. For
                    // example, index 2 of a polygon at offset 100 is reported at 108.
                    problem = FormatText("vertexIndex[%d] of %s %zu at offset %zu is %u; the map has %zu %s.", c,
                                     record, i, at + 4 + 2 * c, p.vertexIndex[c], cornerCount, cornerTable);
                    return false;
                }
            }
        }
        return true;
    }

    bool ReadEntities(std::vector<Entity>& out) {
        int32_t count;
        if (!ReadCount("numEntities", "entity", MAX_ENTITIES, MAP_ENTITY_IMAGE_SIZE, count)) return false;
        out.resize(static_cast<size_t>(count));
        for (Entity& e : out) {
            in_.I32(e.id), in_.Bytes(e.name, sizeof e.name);
            in_.F32(e.x), in_.F32(e.y), in_.F32(e.z), in_.I32(e.lightEnabled);
            in_.F32(e.red), in_.F32(e.green), in_.F32(e.blue), in_.F32(e.intensity);
            // A name is at most 19 characters and its terminator.
            if (!std::memchr(e.name, 0, sizeof e.name)) e.name[sizeof e.name - 1] = '\0';
        }
        // A failed read inside the loop is reported only here, after every entity record has been
        // attempted.
        return Ok("the entity records");
    }

    // One texture name per polygon: an int32 length (0..255) and that many bytes. The
    // name ends at its first NUL byte, if any.
    bool ReadNames(const char* record, size_t count, std::vector<std::string>& out) {
        // `count` is the number of polygons already read, so each table gets exactly one name per
        // polygon.
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            size_t at = in_.Offset();
            int32_t length;
            in_.I32(length);
            if (!Ok("the texture names")) return false;
            // The length is checked before reading, so the read below always fits in `name`.
            if (length < 0 || length > MAX_MAP_NAME_LENGTH) {
                problem =
                    FormatText("The texture name length of %s %zu at offset %zu is %d; it must be between 0 "
                           "and %d.",
                           record, i, at, length, MAX_MAP_NAME_LENGTH);
                return false;
            }
            // The buffer is zero-filled and one byte longer than the longest name, so it always
            // ends in a NUL even at the full length.
            char name[MAX_MAP_NAME_LENGTH + 1] = {};
            in_.Bytes(name, static_cast<size_t>(length));
            if (!Ok("the texture names")) return false;
            out[i] = name;
        }
        return true;
    }
};

// Replaces the document by the checked image, then rebuilds the texture library and
// finds every polygon's texture again.
void ApplyMap(const MapImage& m, const char* mapPath, const Progress& step) {
    // This is called only with an image that passed Parse, so every table count already fits its
    // capacity.
    doc.formatVersion = m.formatVersion;
    doc.workPlane = m.workPlane;
    doc.TopX = m.TopX, doc.TopY = m.TopY, doc.TopZ = m.TopZ;
    // A zoom of zero, below zero or not a number would leave the top view without a
    // projection; such a view starts at the initial zoom instead.
    doc.zoom = std::isfinite(m.zoom) && m.zoom > 0.0 ? m.zoom : 10.0;
    doc.previewPitch = m.previewPitch, doc.CamY = m.CamY, doc.cameraSpare = m.cameraSpare;
    doc.previewX = m.previewX, doc.previewY = m.previewY, doc.previewZ = m.previewZ;

    doc.numVertices = static_cast<int32_t>(m.vertices.size());
    std::copy(m.vertices.begin(), m.vertices.end(), doc.vertices);
    doc.numFloors = static_cast<int32_t>(m.floors.size());
    std::copy(m.floors.begin(), m.floors.end(), doc.floors);
    doc.numSideVertices = static_cast<int32_t>(m.sideVertices.size());
    // Side vertices and walls go into the active bank only. The other bank is not touched.
    std::copy(m.sideVertices.begin(), m.sideVertices.end(), ActiveSideVertices());
    doc.numWalls = static_cast<int32_t>(m.walls.size());
    std::copy(m.walls.begin(), m.walls.end(), ActiveWalls());

    std::memcpy(doc.misc1, m.misc1, sizeof doc.misc1);
    std::memcpy(doc.misc2, m.misc2, sizeof doc.misc2);
    doc.RenderMode = m.RenderMode;
    doc.moveSpeed = m.moveSpeed;
    doc.previewYaw = m.previewYaw;
    // The whole entity table is cleared first, so slots past the new count hold nothing from the
    // previous map.
    std::memset(doc.entities, 0, sizeof doc.entities);
    doc.numEntities = static_cast<int32_t>(m.entities.size());
    std::copy(m.entities.begin(), m.entities.end(), doc.entities);

    step("ReInitialising Texture Memory", 0);
    // The texture count is reset before the directory is scanned again, so the library is rebuilt
    // from scratch.
    TextureCount = 0;
    step(nullptr, 10);
    step("Loading Textures", 0);
    ScanTextureDirectory(TextureDirectory);
    step(nullptr, 20);

    // Kept names are cleared so that only this map's missing names are kept by the resolver.
    std::memset(doc.keptNames, 0, sizeof doc.keptNames);
    doc.numKeptNames = 0;
    // LibraryMapFolder is set before the resolver is built with it, so the map's own folder is
    // searched for this map and not the previous one.
    LibraryMapFolder = MapFolder(mapPath);
    TextureResolver resolver(LibraryMapFolder);
    step("Re-Assigning Textures To Floors", 0);
    for (int32_t i = 0; i < doc.numFloors; ++i)
        resolver.Resolve(m.floorNames[i], doc.floors[i]);
    step(nullptr, 15);
    step("Re-Assigning Textures To Floors", 0);
    for (int32_t i = 0; i < doc.numWalls; ++i)
        resolver.Resolve(m.wallNames[i], ActiveWalls()[i]);
    step(nullptr, 10);
    // Names beyond what can be kept are counted by the resolver and reported once, in a single
    // warning.
    if (resolver.namesNotKept > 0) {
        std::string text = FormatText("%d texture names of the map are missing and more than the %d that can be "
                                  "kept: polygons using them will be saved without a texture name.",
                                  resolver.namesNotKept, MAX_KEPT_NAMES);
        HostMessageBox(text.c_str(), "Missing textures", true, ICON_WARNING);
    }

    step("Load Complete.  Regenerating Map", 0);
    // The selection is cleared because its indices would name polygons of the previous map.
    doc.numSelected = 0;
    step(nullptr, 10);
}

// This is replaced only after a successful load. A refused file leaves the previous map's names in
// place.
std::vector<std::string> loadedNames; // the names of the map loaded last

} // namespace

const std::vector<std::string>& LoadedTextureNames() {
    return loadedNames;
}

void ReportRefusedMap(const char* mapPath, const std::string& problem) {
    // A null mapPath is shown as "(unnamed)".
    std::string text = FormatText("Cannot load the map \"%s\".\n\n", mapPath ? mapPath : "(unnamed)") +
                       problem + "\n\nThe open map has not been changed.";
    HostMessageBox(text.c_str(), nullptr, true, ICON_ERROR);
}

bool LoadMapFromBytes(const uint8_t* data, size_t size, const char* mapPath, LoadProgressFn progress,
                      void* context) {
    Progress step{progress, context};
    // The file is parsed into a fresh image, and the document stays untouched until Parse has
    // succeeded.
    auto image = std::make_unique<MapImage>();
    MapParser parser(data, size, step);
    if (!parser.Parse(*image)) {
        ReportRefusedMap(mapPath, parser.problem);
        return false;
    }
    ApplyMap(*image, mapPath, step);
    // Floor names come first, then wall names, each in polygon order.
    loadedNames = std::move(image->floorNames);
    loadedNames.insert(loadedNames.end(), image->wallNames.begin(), image->wallNames.end());
    return true;
}

std::string MapFileSizeProblem(const std::string& path) {
    struct stat st;
    // A path that cannot be stat'ed, or is not a regular file, yields no problem here, so the
    // later read reports it instead. Only an oversized regular file gets a message.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    // A file of exactly MAX_MAP_FILE_SIZE bytes is accepted.
    if (static_cast<uint64_t>(st.st_size) <= MAX_MAP_FILE_SIZE) return "";
    return FormatText("The file is %lld bytes long; the largest map file is %zu bytes long.",
                      static_cast<long long>(st.st_size), MAX_MAP_FILE_SIZE);
}

bool ReadMapFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    std::string problem = MapFileSizeProblem(path);
    if (!problem.empty()) {
        // On refusal, `bytes` is cleared so the caller never sees a previous file's contents.
        bytes.clear();
        if (error) *error = problem;
        return false;
    }
    return ReadWholeFile(path, bytes, error, MAX_MAP_FILE_SIZE);
}

bool LoadMap(const char* path, LoadProgressFn progress, void* context) {
    // A null path is refused without any message.
    if (!path) return false;
    std::string problem = MapFileSizeProblem(path);
    if (!problem.empty()) {
        ReportRefusedMap(path, problem);
        return false;
    }
    std::vector<uint8_t> bytes;
    // A failed read returns false with no message from here, because no error string is requested.
    if (!ReadWholeFile(path, bytes, nullptr, MAX_MAP_FILE_SIZE)) return false;
    return LoadMapFromBytes(bytes.data(), bytes.size(), path, progress, context);
}

bool ReportMissingTextures(const char* mapPath) {
    std::vector<MissingTexture> missing = FindMissingTextures();
    // It returns true only when a warning was shown.
    if (missing.empty()) return false;
    std::string folders = std::string(TextureDirectory);
    std::string mapFolder = MapFolder(mapPath);
    // The current folder is named so, not as a lone "." against the sentence's end.
    if (!mapFolder.empty())
        folders += " and " + (mapFolder == "." ? std::string(". (the current folder)") : mapFolder);
    // The wording follows the count. One missing texture gives "1 texture that was", while three
    // give "3 textures that were".
    std::string text = FormatText("The map \"%s\" uses %zu texture%s that %s not found: ",
                              mapPath ? mapPath : "(unnamed)", missing.size(), missing.size() == 1 ? "" : "s",
                              missing.size() == 1 ? "was" : "were") +
                       MissingTextureNames(missing) + ".\n\nFolders searched: " + folders +
                       ".\n\nThe polygons keep their texture names; they are saved with them and "
                       "textured again when the map is opened with the textures in place.";
    HostMessageBox(text.c_str(), "Missing textures", true, ICON_WARNING);
    return true;
}
