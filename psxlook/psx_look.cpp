// psx_look.cpp — one console-look frame: the export's records, the visible set of the
// floor under the camera, projection to whole pixels, ordering by average depth and
// drawing back to front.
//
// Polygons with a corner behind the near plane are left out whole rather than clipped:
// the geometry unit only projects points in front of the eye, and a typical game drops
// such a polygon from its ordering table instead of spending processor time clipping
// it, so polygons close to the camera vanish on the console as they do here.
#include "psxlook/psx_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/host.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "export/psx_export.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

constexpr double PI = 3.14159265358979323846;
// Screen positions the geometry unit can hold; it saturates beyond them.
constexpr int GTE_SCREEN_MIN = -1024;
constexpr int GTE_SCREEN_MAX = 1023;

// Takes the messages of the export's building step: the look never shows a box.
class QuietHost : public Host {
  public:
    QuietHost() : previous_(SetHost(this)) {}
    ~QuietHost() override { SetHost(previous_); }
    int MessageBox(const char*, const char*, bool, HostIcon, HostButtons) override { return ANSWER_OK; }
    void Beep(HostBeep) override {}

  private:
    Host* previous_;
};

// The preview's camera transform as GL builds it from the document: the world moved
// by (previewX, previewY, previewZ), turned by the yaw about y and the pitch about x
// (angles in single precision, as glRotatef takes them), turned half round about z and
// lifted by CamY, then seen through a 45 degree perspective at the 4:3 screen.
struct Camera {
    double m[3][3];
    double focal; // pixels per unit of x / depth (and y / depth): square pixels at 4:3

    Camera() {
        const double yaw = static_cast<float>(doc.previewYaw) * PI / 180.0;
        const double pitch = static_cast<float>(doc.previewPitch) * PI / 180.0;
        const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
        // Rz(180) . Rx(pitch) . Ry(yaw)
        const double rows[3][3] = {
            {-cy, 0.0, -sy},
            {-sp * sy, -cp, sp * cy},
            {-cp * sy, sp, cp * cy},
        };
        std::memcpy(m, rows, sizeof m);
        const double f = 1.0 / std::tan(PSX_LOOK_FIELD_OF_VIEW / 2.0 * PI / 180.0);
        const double aspect = static_cast<double>(PSX_LOOK_WIDTH) / PSX_LOOK_HEIGHT;
        focal = f / aspect * (PSX_LOOK_WIDTH / 2.0);
    }

    // Window position (x from the left, y from the top) and depth of a world point;
    // false when it is not in front of the eye.
    bool Project(double wx, double wy, double wz, double& x, double& y, double& depth) const {
        const double px = wx + doc.previewX, py = wy + doc.previewY, pz = wz + doc.previewZ;
        const double ex = m[0][0] * px + m[0][1] * py + m[0][2] * pz;
        const double ey = m[1][0] * px + m[1][1] * py + m[1][2] * pz + doc.CamY;
        const double ez = m[2][0] * px + m[2][1] * py + m[2][2] * pz;
        depth = -ez;
        if (!(depth > 0.0)) return false;
        x = PSX_LOOK_WIDTH / 2.0 + focal * ex / depth;
        y = PSX_LOOK_HEIGHT / 2.0 - focal * ey / depth;
        return true;
    }
};

// A window position snapped to the whole pixel it falls in, held to the range the
// geometry unit saturates to.
int SnapToPixel(double value) {
    if (!(value > GTE_SCREEN_MIN)) return GTE_SCREEN_MIN;
    if (value >= GTE_SCREEN_MAX) return GTE_SCREEN_MAX;
    return static_cast<int>(std::floor(value));
}

// A polygon ready to draw, with its ordering depth.
struct DrawItem {
    int depth;      // average of the corners' whole depths
    int place;      // place in the list of polygons considered
    int corners;    // 3 or 4
    PsxCorner c[4]; // in record order
    PsxTexturePage page;
};

// The texture page a record's image lies in and its texel offset there.
PsxTexturePage PageOf(const PsxPolygon& r, int& uOffset, int& vOffset) {
    PsxTexturePage page{};
    const int depthBits = r.flags & PSX_FLAG_DEPTH_4BIT;
    page.depth = depthBits == PSX_FLAG_DEPTH_4BIT   ? TIM_MODE_4BIT
                 : depthBits == PSX_FLAG_DEPTH_8BIT ? TIM_MODE_8BIT
                                                    : TIM_MODE_16BIT;
    const int x = r.textureX & (VRAM_WIDTH - 1), y = r.textureY & (VRAM_HEIGHT - 1);
    page.pageX = PageBaseX(x);
    page.pageY = PageBaseY(y);
    uOffset = (x - page.pageX) * TexelsPerUnit(page.depth);
    vOffset = y - page.pageY;
    page.clutX = r.clutX;
    page.clutY = r.clutY;
    return page;
}

// True when polygon number `k` (floors, then the current walls) has a record the
// console could draw: textured from a texture in the library, with three or four corners.
bool Drawable(int k, const PsxPolygon& r) {
    const MapPolygon& p = k < doc.numFloors ? doc.floors[k] : ActiveWalls()[k - doc.numFloors];
    if (p.textureState != TEXTURE_STATE_TEXTURED || p.TexId < 0 || p.TexId >= TextureCount) return false;
    if ((r.flags & (PSX_FLAG_QUAD | PSX_FLAG_TRIANGLE)) == 0) return false;
    return (r.flags & PSX_FLAG_DEPTH_4BIT) != 0;
}

// The set in sight of `floor`, sorted and cut as the export's would be: its nearby set
// gathered whole, those in sight kept, ordered by the records' first corners.
void CameraFloorSightSet(const std::vector<PsxPolygon>& records, int floor, std::vector<uint16_t>& set) {
    const int numPolygons = static_cast<int>(records.size());
    set.resize(static_cast<size_t>(numPolygons));
    int n = PvsGatherSet(doc.vertices[doc.floors[floor].vertexIndex[0]], set.data(), numPolygons);
    n = FilterRunInSight(floor, set.data(), n, VisibleSetsSight);
    static std::vector<MapVertex> measuringPoints;
    measuringPoints.resize(static_cast<size_t>(numPolygons));
    for (int k = 0; k < numPolygons; k++)
        measuringPoints[k] = PsxVertices[records[k].corners[0]];
    PvsSortRun(set.data(), n, measuringPoints[floor], measuringPoints.data());
    set.resize(static_cast<size_t>(std::min(n, PVS_MAX_VISIBLE)));
}

} // namespace

bool PsxLookProject(double wx, double wy, double wz, double& x, double& y, double& depth) {
    return Camera().Project(wx, wy, wz, x, y, depth);
}

int PsxLookFloorUnder(double x, double z) {
    for (int f = 0; f < doc.numFloors; f++) {
        const GroundBox b = FloorGroundBox(doc.floors[f]);
        if (b.x0 <= x && x < b.x1 && b.z0 <= z && z < b.z1) return f;
    }
    return -1;
}

void LoadPsxLookVram(PsxVram& vram) {
    std::memset(&vram, 0, sizeof vram);
    for (int id : TexturesInUseOrder()) {
        const TextureSlot& s = Textures[id];
        const TexelDepth mode = DepthOfFlags(s.TimFlags);
        if (mode == TIM_MODE_24BIT) continue;
        const int rowWords = SlotRowWords(s);
        for (int row = 0; row < s.p.h; row++)
            for (int col = 0; col < rowWords; col++)
                vram.words[(s.p.y + row) & (VRAM_HEIGHT - 1)][(s.p.x + col) & (VRAM_WIDTH - 1)] =
                    s.words[row * rowWords + col];
        if (mode == TIM_MODE_16BIT) continue;
        // The table's first row, as far as the slot holds it.
        const int entries = std::min(static_cast<int>(s.ClutRect.w), ClutEntries(mode));
        for (int i = 0; i < entries; i++)
            vram.words[s.ClutRect.y & (VRAM_HEIGHT - 1)][(s.ClutRect.x + i) & (VRAM_WIDTH - 1)] = s.Clut[i];
    }
}

bool RenderPsxLook(uint16_t* frame, PsxLookStats* stats) {
    PsxLookStats local{-1, 0, 0, 0};
    std::fill(frame, frame + PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT, uint16_t{0});

    // The export's records and sets, and the polygons to consider: the camera floor's
    // visible set, or every polygon when the camera is over no floor.
    static std::vector<PsxPolygon> records;
    static std::vector<uint16_t> considered;
    considered.clear();
    bool built;
    {
        QuietHost quiet;
        // Sets in sight already built for the map as it is are used whole; otherwise the
        // camera floor's set is found from its nearby set, as the export would find it.
        const bool inSight = VisibleSetsBuilder == PVS_BUILDER_SIGHT;
        const PvsSightSets* sight = inSight ? BuiltSightSets(VisibleSetsSight) : nullptr;
        built = BuildPsxRecords(records, true, sight);
        if (built) {
            local.cameraFloor = PsxLookFloorUnder(-doc.previewX, -doc.previewZ);
            if (local.cameraFloor >= 0 && inSight && !sight) {
                CameraFloorSightSet(records, local.cameraFloor, considered);
            } else if (local.cameraFloor >= 0) {
                const PvsEntry& e = PvsEntries[records[local.cameraFloor].pvsEntry];
                considered.assign(PvsList + e.Start, PvsList + e.Start + e.Count);
            } else {
                for (size_t k = 0; k < records.size(); k++)
                    considered.push_back(static_cast<uint16_t>(k));
            }
        }
        PvsEnd();
    }
    if (!built) {
        if (stats) *stats = local;
        return false;
    }
    local.considered = static_cast<int>(considered.size());

    static PsxVram vram;
    LoadPsxLookVram(vram);

    const Camera camera;
    static std::vector<DrawItem> items;
    items.clear();
    for (size_t place = 0; place < considered.size(); place++) {
        const int k = considered[place];
        const PsxPolygon& r = records[k];
        if (!Drawable(k, r)) continue;
        DrawItem item{};
        item.place = static_cast<int>(place);
        item.corners = (r.flags & PSX_FLAG_QUAD) ? 4 : 3;
        int uOffset = 0, vOffset = 0;
        item.page = PageOf(r, uOffset, vOffset);
        bool inFront = true;
        int depthSum = 0;
        for (int i = 0; i < item.corners && inFront; i++) {
            const MapVertex& v = PsxVertices[r.corners[i]];
            double x, y, depth;
            inFront = camera.Project(v.x, v.y, v.z, x, y, depth) && depth >= PSX_LOOK_NEAR;
            if (!inFront) break;
            const PsxVertexColour& colour = PsxVertexColours[r.corners[i]];
            item.c[i] = {SnapToPixel(x),
                         SnapToPixel(y),
                         (uOffset + r.uv[i][0]) & 0xFF,
                         (vOffset + r.uv[i][1]) & 0xFF,
                         colour.r,
                         colour.g,
                         colour.b};
            depthSum += static_cast<int>(std::min(depth, 65535.0));
        }
        item.depth = inFront ? depthSum / item.corners : 0;
        if (!inFront || item.depth >= PSX_LOOK_FAR) {
            local.dropped++;
            continue;
        }
        items.push_back(item);
    }
    // Far to near; at equal depth the polygon later in the list first, as an ordering
    // table whose buckets take each new polygon at their head draws them.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.place > b.place;
    });
    for (const DrawItem& item : items) {
        PsxDrawTriangle(frame, vram, item.page, item.c[0], item.c[1], item.c[2]);
        if (item.corners == 4) PsxDrawTriangle(frame, vram, item.page, item.c[1], item.c[2], item.c[3]);
    }
    local.drawn = static_cast<int>(items.size());
    if (stats) *stats = local;
    return true;
}

void PsxLookToArgb(const uint16_t* frame, uint32_t* argb) {
    for (int i = 0; i < PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT; i++) {
        uint8_t rgb[3];
        PsxColourToRgb(frame[i], rgb);
        argb[i] =
            0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
    }
}

void PsxLookToRgb(const uint16_t* frame, uint8_t* rgb) {
    for (int i = 0; i < PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT; i++)
        PsxColourToRgb(frame[i], rgb + 3 * i);
}
