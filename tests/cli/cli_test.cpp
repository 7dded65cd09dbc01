// cli_test.cpp — runs the built mapedit-cli on small maps and TIM files written by
// the test, and checks its output files, messages and exit status; plus the PNG
// encoder's checksums and blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/png_writer.h"
#include "cli/texture_setting.h"
#include "base/byte_io.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

std::string Text(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// A 16-bit TIM image of w x h pixels (w, h as stored in the file) of one colour.
std::vector<uint8_t> Tim16(int w, int h, uint16_t colour) {
    ByteWriter out;
    out.U32(0x10);
    out.U32(2);
    out.U32(12 + w * h * 2);
    out.I16(320), out.I16(0), out.I16(int16_t(w)), out.I16(int16_t(h));
    for (int i = 0; i < w * h; i++)
        out.U16(colour);
    return out.bytes;
}

// A 4-bit TIM: 16-entry look-up table, file width in 16-bit units (4 pixels each).
std::vector<uint8_t> Tim4(int fileWidth, int h, const std::vector<uint16_t>& clut, uint8_t pixelByte) {
    ByteWriter out;
    out.U32(0x10);
    out.U32(0x8);
    out.U32(12 + 32);
    out.I16(0), out.I16(480), out.I16(16), out.I16(1);
    for (int i = 0; i < 16; i++)
        out.U16(i < int(clut.size()) ? clut[i] : 0);
    out.U32(12 + fileWidth * 2 * h);
    out.I16(640), out.I16(0), out.I16(int16_t(fileWidth)), out.I16(int16_t(h));
    for (int i = 0; i < fileWidth * 2 * h; i++)
        out.U8(pixelByte);
    return out.bytes;
}

// The RGB pixels of a PNG written by EncodePng: walks its chunks and stored blocks.
bool DecodeStoredPng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgb) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return false;
    auto be32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
               png[at + 3];
    };
    std::vector<uint8_t> zlib;
    size_t pos = 8;
    bool ended = false;
    while (pos + 12 <= png.size() && !ended) {
        uint32_t length = be32(pos);
        std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
        if (pos + 12 + length > png.size()) return false;
        EXPECT_EQ(be32(pos + 8 + length), Crc32(&png[pos + 4], length + 4)) << type;
        if (type == "IHDR") {
            width = int(be32(pos + 8));
            height = int(be32(pos + 12));
            EXPECT_EQ(png[pos + 16], 8); // bit depth
            EXPECT_EQ(png[pos + 17], 2); // RGB
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), png.begin() + pos + 8, png.begin() + pos + 8 + length);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + length;
    }
    if (!ended || zlib.size() < 6 || (zlib[0] * 256 + zlib[1]) % 31 != 0) return false;
    std::vector<uint8_t> raw;
    size_t z = 2;
    for (bool last = false; !last;) {
        if (z + 5 > zlib.size() || (zlib[z] & 6) != 0) return false; // stored blocks only
        last = zlib[z] & 1;
        size_t n = zlib[z + 1] | zlib[z + 2] << 8;
        if ((n ^ 0xFFFF) != size_t(zlib[z + 3] | zlib[z + 4] << 8) || z + 5 + n > zlib.size()) return false;
        raw.insert(raw.end(), zlib.begin() + z + 5, zlib.begin() + z + 5 + n);
        z += 5 + n;
    }
    uint32_t adler =
        uint32_t(zlib[z]) << 24 | uint32_t(zlib[z + 1]) << 16 | uint32_t(zlib[z + 2]) << 8 | zlib[z + 3];
    EXPECT_EQ(adler, Adler32(raw.data(), raw.size()));
    size_t row = size_t(width) * 3 + 1;
    if (raw.size() != row * height) return false;
    rgb.clear();
    for (int y = 0; y < height; y++) {
        EXPECT_EQ(raw[y * row], 0) << "filter of row " << y;
        rgb.insert(rgb.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
    }
    return true;
}

class CliTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;
    TempDir dir;
    std::string tims;

    void SetUp() override {
        tims = dir.File("tims");
        ASSERT_EQ(system(("mkdir -p " + Quote(tims)).c_str()), 0);
        ASSERT_TRUE(WriteBytes(tims + "/red.tim", Tim16(16, 16, 0x001F)));
        ASSERT_TRUE(WriteBytes(tims + "/Blue.tim", Tim16(32, 8, 0x7C00)));
        ResetDocument();
        TextureCount = 0;
    }

    // Runs the tool in the test's folder with extra environment assignments.
    RunResult Run(const std::string& args, const std::string& env = "") {
        std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
        std::string command = "cd " + Quote(dir.Path()) + " && env " + env + " " + Quote(MAPEDIT_CLI) + " " +
                              args + " >" + Quote(out) + " 2>" + Quote(err);
        int raw = system(command.c_str());
        RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Text(out), Text(err)};
        return r;
    }

    // Names a library slot by hand, as the map file stores slot names.
    int Slot(const char* name) {
        std::snprintf(Textures[TextureCount].FileName, TEXTURE_NAME_SIZE, "%s", name);
        Textures[TextureCount].TexId = TextureCount;
        return TextureCount++;
    }

    // Adds a floor tile at (x, z), height y, textured with `tex` unless it is -1.
    void Floor(int x, int z, int y, int tex) {
        ASSERT_GE(AddFloorTile({int16_t(x), int16_t(y), int16_t(z), 0}), 0);
        MapPolygon& p = doc.floors[doc.numFloors - 1];
        if (tex >= 0) p.textureState = TEXTURE_STATE_TEXTURED;
        p.TexId = tex >= 0 ? tex : 0;
    }

    std::string SaveTestMap(const char* name) {
        std::string path = dir.File(name);
        std::string error;
        EXPECT_TRUE(SaveMap(path.c_str(), &error)) << error;
        return path;
    }
};

TEST_F(CliTest, HelpAndBadArguments) {
    RunResult help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: mapedit-cli"), std::string::npos);
    EXPECT_NE(help.out.find("regen left out walls that did not fit (OUT is still written"), std::string::npos)
        << help.out;
    EXPECT_EQ(Run("info x.map -h").status, 0);

    struct Row {
        const char* args;
        const char* message;
    } rows[] = {
        {"", "Usage: mapedit-cli"},
        {"frob", "unknown command 'frob'"},
        {"export only.map", "export takes 2 arguments, not 1"},
        {"info a.map b.map", "info takes 1 argument, not 2"},
        {"info a.map --verbose", "unknown option '--verbose'"},
        {"info a.map --textures", "--textures needs a directory"},
        {"check", "check takes 1 argument, not 0"},
        {"info a.map --json", "--json does not go with info"},
    };
    for (const Row& row : rows) {
        RunResult r = Run(row.args);
        EXPECT_EQ(r.status, 2) << row.args;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << row.args << ": " << r.err;
    }
}

TEST_F(CliTest, VersionPrintsTheProjectsVersion) {
    for (const char* args : {"--version", "-V", "info missing.map --version"}) {
        RunResult r = Run(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, std::string("mapedit-cli ") + MAPEDIT_VERSION + "\n") << args;
        EXPECT_EQ(r.err, "") << args;
    }
    EXPECT_NE(Run("--help").out.find("-V, --version"), std::string::npos);
    EXPECT_EQ(Run("-v").status, 2) << "the short option is the capital V";
}

TEST_F(CliTest, ExportWritesMapAndTexturesInUse) {
    int red = Slot("red.tim"), blue = Slot("Blue.tim");
    Floor(0, 0, 0, blue);
    Floor(600, 0, 0, red);
    std::string map = SaveTestMap("level.map");
    RunResult r = Run("export level.map out/level.psx --textures " + Quote(tims), "");
    ASSERT_EQ(system(("mkdir -p " + Quote(dir.File("out"))).c_str()), 0);
    EXPECT_EQ(r.status, 1) << "no out folder yet: the map file cannot be written";
    EXPECT_NE(r.err.find("Could not write PSX Map file"), std::string::npos) << r.err;

    r = Run("export level.map out/level.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Export details.\n\nTextured Floor Quads       2\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    std::vector<uint8_t> psx = ReadBytes(dir.File("out/level.psx"));
    ASSERT_GE(psx.size(), 4u + 2 * 60);
    EXPECT_EQ(psx[0], 2);
    // Texel v of record corner 0 (uv v = 1): 7 on floor 0's 32 x 8 image, 15 on floor 1's 16 x 16.
    EXPECT_EQ(psx[4 + 30], 7);
    EXPECT_EQ(psx[4 + 60 + 30], 15);
    EXPECT_EQ(Text(dir.File("out/level.tui")),
              "FILE " + tims + "//Blue.tim BLUE\r\nFILE " + tims + "//red.tim RED\r\n");
}

TEST_F(CliTest, ExportRefusesUntexturedPolygons) {
    int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, 0, -1);
    SaveTestMap("level.map");
    RunResult r = Run("export level.map level.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Untextured Floor Quads      1"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Could not export to PSX.  Untextured Polygons Present"), std::string::npos)
        << r.err;
    EXPECT_FALSE(FileExists(dir.File("level.psx")));
    EXPECT_FALSE(FileExists(dir.File("level.tui")));
}

TEST_F(CliTest, ExportRefusesTextureMissingFromDirectory) {
    int gone = Slot("gone.tim");
    Floor(0, 0, 0, gone);
    SaveTestMap("level.map");
    RunResult r = Run("export level.map level.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not in the texture library"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("level.psx")));
}

TEST_F(CliTest, ExportNeverWritesOverItsMap) {
    int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    std::string map = SaveTestMap("level.map");
    std::vector<uint8_t> before = ReadBytes(map);
    ASSERT_TRUE(WriteBytes(dir.File("level.tui"), {7}));
    // OUT naming the map itself (also under another spelling), or an OUT whose list is the map.
    for (const char* args :
         {"export level.map level.map", "export level.map ./level.map", "export level.tui level.psx"}) {
        RunResult r = Run(std::string(args) + " --textures " + Quote(tims));
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("over the map file"), std::string::npos) << args << ": " << r.err;
    }
    EXPECT_EQ(ReadBytes(map), before);
    EXPECT_EQ(ReadBytes(dir.File("level.tui")), std::vector<uint8_t>{7});
    EXPECT_FALSE(FileExists(dir.File("level.psx")));
}

TEST_F(CliTest, UnreadableOrInvalidMapIsBadInput) {
    ASSERT_TRUE(WriteBytes(dir.File("short.map"), {1, 0, 0, 0, 5}));
    for (const char* command : {"export short.map o.psx", "regen short.map o.map", "info short.map",
                                "info missing.map", "export missing.map o.psx", "check short.map",
                                "check --json missing.map"}) {
        RunResult r = Run(command);
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_NE(r.err, "") << command;
    }
    EXPECT_FALSE(FileExists(dir.File("o.psx")));
    EXPECT_FALSE(FileExists(dir.File("o.map")));
}

TEST_F(CliTest, RegenBuildsWallsAndSaves) {
    int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, -128, red);
    SaveTestMap("level.map");
    RunResult r = Run("regen level.map walls.map --textures " + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;

    SetTextureDirectory(tims.c_str());
    ResetDocument();
    ASSERT_TRUE(LoadMap(dir.File("walls.map").c_str()));
    EXPECT_EQ(doc.numFloors, 2);
    EXPECT_GT(doc.numWalls, 0);
    EXPECT_GT(doc.numSideVertices, 0);

    EXPECT_EQ(Run("regen level.map nofolder/walls.map --textures " + Quote(tims)).status, 1);
}

TEST_F(CliTest, InfoPrintsTitleVersionAndTextures) {
    int red = Slot("red.tim"), gone = Slot("gone.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, 0, gone);
    Floor(1200, 0, 0, red);
    Entity e{};
    std::strcpy(e.name, "start");
    doc.entities[0] = e;
    doc.numEntities = 1;
    doc.formatVersion = 3;
    SaveTestMap("level.map");
    RunResult r = Run("info level.map --textures=" + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Polys[3] Sides[0] Selected[0] Textured[-1] Total[3] Entities[1] SideVerts[0]");
    EXPECT_NE(r.out.find("Format version 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Texture red.tim found\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Texture gone.tim missing\n"), std::string::npos) << r.out;
    EXPECT_LT(r.out.find("red.tim"), r.out.find("gone.tim"));
}

// Each row: a map, the exit status of check and a line its output holds.
TEST_F(CliTest, CheckExitsOnErrorsOnly) {
    struct Row {
        const char* name;
        std::function<void()> build;
        int status;
        const char* line;
    } rows[] = {
        {"clean", [this] { Floor(0, 0, 0, Slot("red.tim")); }, 0,
         "4 of 8000 PlayStation vertices, 1 of 65535 visible-set places; 0 errors, 0 warnings\n"},
        {"untextured floor", [this] { Floor(0, 0, 0, -1); }, 1,
         "error untextured: 1 polygon has no texture: floor 0\n"},
        {"texture missing, named as the map names it",
         [this] {
             Floor(0, 0, 0, Slot("red.tim"));
             Floor(600, 0, 0, Slot("gone.tim"));
         },
         1, "error texture-missing: Texture \"gone.tim\" is not in the texture library; 1 polygon uses it: floor 1\n"},
        {"two images in one place", // both test textures lie at (320, 0)
         [this] {
             Floor(0, 0, 0, Slot("red.tim"));
             Floor(600, 0, 0, Slot("Blue.tim"));
         },
         1, "error image-overlap: The images of \"Blue.tim\" at (320, 0) 32 x 8 and \"red.tim\" at (320, 0) 16 x 16 "
            "overlap in video memory\n"},
        {"a warning only",
         [this] {
             Floor(0, 0, 0, Slot("red.tim"));
             Entity e{};
             std::strcpy(e.name, "lost");
             e.x = 5000;
             doc.entities[0] = e;
             doc.numEntities = 1;
         },
         0, "warning entity-off-floors: Entity 0 \"lost\" at (5000, 0) stands over no floor\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetDocument();
        TextureCount = 0;
        row.build();
        SaveTestMap("level.map");
        RunResult r = Run("check level.map --textures " + Quote(tims));
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_NE(r.out.find(row.line), std::string::npos) << r.out;
    }
}

// The frame buffers the check keeps textures out of: the option, else the editor's
// DisplayAreas setting, else two 320 x 240 buffers (red.tim lies at (320, 0)).
TEST_F(CliTest, CheckDisplayAreasFromOptionOrSetting) {
    Floor(0, 0, 0, Slot("red.tim"));
    SaveTestMap("level.map");
    std::string config = dir.File("areas-config");
    ASSERT_EQ(system(("mkdir -p " + Quote(config)).c_str()), 0);
    std::string settings = "[General]\nDisplayAreas=0,0,330,240;0,240,320,240\n";
    ASSERT_TRUE(WriteBytes(config + "/Tarnwick.conf", std::vector<uint8_t>(settings.begin(), settings.end())));
    const std::string withSetting = "XDG_CONFIG_HOME=" + Quote(config) + " XDG_CONFIG_DIRS=/nonexistent";
    const std::string noSetting = "XDG_CONFIG_HOME=" + Quote(dir.File("none")) + " XDG_CONFIG_DIRS=/nonexistent";
    struct Row {
        const char* what;
        std::string options, env;
        int status;
        bool inDisplayArea;
    } rows[] = {
        {"default buffers", "", noSetting, 0, false},
        {"the setting", "", withSetting, 1, true},
        {"the option over the setting", " --display-areas none", withSetting, 0, false},
        {"the option alone", " --display-areas '320,0,1,1'", noSetting, 1, true},
        {"an option that is no rectangle", " --display-areas 0,0,320", noSetting, 2, false},
        {"an area outside video memory", " --display-areas 1000,0,320,240", noSetting, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RunResult r = Run("check level.map --textures " + Quote(tims) + row.options, row.env);
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_EQ(r.out.find("in-display-area") != std::string::npos, row.inDisplayArea) << r.out;
        if (row.status == 2) {
            EXPECT_NE(r.err.find("--display-areas"), std::string::npos) << r.err;
        }
    }
    // The option belongs to check alone.
    EXPECT_EQ(Run("info level.map --display-areas none").status, 2);
}

// Two rooms of 3 x 3 tiles behind a wall block 384 high, everything textured.
TEST_F(CliTest, ExportAndCheckTakeTheVisibleSetsToUse) {
    const int red = Slot("red.tim");
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 7; col++)
            Floor(col * 600, row * 600, col == 3 ? -384 : 0, red);
    RegenerateWalls();
    for (int w = 0; w < doc.numWalls; w++) {
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = red;
    }
    SaveTestMap("rooms.map");
    const std::string textures = " --textures " + Quote(tims);

    auto places = [&](const std::string& options) {
        RunResult r = Run("check --json rooms.map" + textures + options);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "") << "no progress line on a standard error that is no terminal";
        return nlohmann::json::parse(r.out).at("budget");
    };
    const nlohmann::json nearby = places(""), sight = places(" --sets sight"),
                         thorough = places(" --sets sight --thorough");
    EXPECT_EQ(places(" --sets nearby"), nearby);
    EXPECT_EQ(nearby.at("visibleSets"), "Nearby");
    EXPECT_EQ(sight.at("visibleSets"), "Nearby and in sight");
    EXPECT_EQ(thorough.at("thorough"), true);
    EXPECT_LT(sight.at("setPlaces").get<int>(), nearby.at("setPlaces").get<int>());
    EXPECT_GE(thorough.at("setPlaces").get<int>(), sight.at("setPlaces").get<int>());
    RunResult line = Run("check rooms.map --sets=sight" + textures);
    EXPECT_NE(line.out.find(std::to_string(sight.at("setPlaces").get<int>()) +
                            " of 65535 visible-set places (sets in sight); 0 errors"),
              std::string::npos)
        << line.out;

    // The export's list shrinks by the places the check counts.
    ASSERT_EQ(Run("export rooms.map plain.psx" + textures).status, 0);
    ASSERT_EQ(Run("export rooms.map --sets nearby nearby.psx" + textures).status, 0);
    RunResult inSight = Run("export rooms.map --sets sight sight.psx" + textures);
    ASSERT_EQ(inSight.status, 0) << inSight.err;
    EXPECT_EQ(inSight.err, "");
    EXPECT_EQ(ReadBytes(dir.File("nearby.psx")), ReadBytes(dir.File("plain.psx")));
    EXPECT_EQ(ReadBytes(dir.File("nearby.psx")).size() - ReadBytes(dir.File("sight.psx")).size(),
              2u * (nearby.at("setPlaces").get<size_t>() - sight.at("setPlaces").get<size_t>()));

    // The editor's settings choose when the option does not; a value that cannot be read
    // is bad input.
    const std::string config = dir.File("sets-config");
    ASSERT_EQ(system(("mkdir -p " + Quote(config)).c_str()), 0);
    auto settings = [&](const std::string& text) {
        ASSERT_TRUE(WriteBytes(config + "/Tarnwick.conf", std::vector<uint8_t>(text.begin(), text.end())));
    };
    const std::string env = "XDG_CONFIG_HOME=" + Quote(config) + " XDG_CONFIG_DIRS=/nonexistent";
    settings("[General]\nVisibleSets=Nearby and in sight\nVisibleSetsThorough=1\n");
    RunResult fromSettings = Run("check --json rooms.map" + textures, env);
    ASSERT_EQ(fromSettings.status, 0) << fromSettings.err;
    EXPECT_EQ(nlohmann::json::parse(fromSettings.out).at("budget"), thorough);
    RunResult optionOver = Run("check --json rooms.map --sets nearby" + textures, env);
    EXPECT_EQ(nlohmann::json::parse(optionOver.out).at("budget"), nearby);
    settings("[General]\nVisibleSets=far\n");
    RunResult broken = Run("export rooms.map out.psx" + textures, env);
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("the settings: VisibleSets is \"far\""), std::string::npos) << broken.err;

    struct Row {
        const char* args;
        const char* message;
    } rows[] = {
        {"export rooms.map out.psx --sets far", "--sets takes nearby or sight, not 'far'"},
        {"export rooms.map out.psx --sets", "--sets needs nearby or sight"},
        {"check rooms.map --thorough", "--thorough goes only with the sets in sight"},
        {"info rooms.map --sets sight", "--sets does not go with info"},
        {"regen rooms.map out.map --thorough", "--thorough does not go with regen"},
    };
    for (const Row& row : rows) {
        RunResult r = Run(row.args);
        EXPECT_EQ(r.status, 2) << row.args;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << row.args << ": " << r.err;
    }
}

TEST_F(CliTest, CheckWritesOneJsonDocument) {
    int red = Slot("red.tim"), blue = Slot("Blue.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, 0, -1);
    Floor(1200, 0, 0, blue);
    SaveTestMap("level.map");
    RunResult r = Run("check --json level.map --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1) << r.err;
    const nlohmann::json report = nlohmann::json::parse(r.out); // throws (and fails) unless it parses
    EXPECT_EQ(report.at("map"), "level.map");
    EXPECT_EQ(report.at("textureDirectory"), tims + "/"); // as the library is read from it
    EXPECT_EQ(report.at("errors"), 2);
    EXPECT_EQ(report.at("warnings"), 0);
    const nlohmann::json& budget = report.at("budget");
    EXPECT_EQ(budget.at("vertices"), 8); // the three tiles share two corner pairs
    EXPECT_EQ(budget.at("vertexLimit"), 8000);
    EXPECT_EQ(budget.at("setPlaces"), 9);
    EXPECT_EQ(budget.at("setPlaceLimit"), 65535);
    EXPECT_EQ(budget.at("setsOver"), false);
    const nlohmann::json& findings = report.at("findings");
    ASSERT_EQ(findings.size(), 2u);
    const nlohmann::json& untextured = findings[0];
    EXPECT_EQ(untextured.at("kind"), "untextured");
    EXPECT_EQ(untextured.at("severity"), "error");
    EXPECT_EQ(untextured.at("message"), "1 polygon has no texture: floor 1");
    EXPECT_EQ(untextured.at("floors"), nlohmann::json::array({1}));
    EXPECT_EQ(untextured.at("walls"), nlohmann::json::array());
    EXPECT_EQ(untextured.at("entities"), nlohmann::json::array());
    EXPECT_EQ(untextured.at("textures"), nlohmann::json::array());
    EXPECT_EQ(untextured.at("numbers").at("polygons"), 1);
    const nlohmann::json& overlap = findings[1];
    EXPECT_EQ(overlap.at("kind"), "image-overlap");
    EXPECT_EQ(overlap.at("textures"), nlohmann::json::array({"Blue.tim", "red.tim"})); // library order
    EXPECT_EQ(overlap.at("floors"), nlohmann::json::array({0, 2}));
    EXPECT_EQ(overlap.at("numbers").at("firstImageWidth"), 32);
}

TEST_F(CliTest, TextureDirectoryFromSettingsOrDefault) {
    int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    SaveTestMap("level.map");
    // Without --textures: the editor's setting...
    std::string config = dir.File("config");
    ASSERT_EQ(system(("mkdir -p " + Quote(config)).c_str()), 0);
    std::string settings = "[General]\nTexturePath=" + tims + "/\n";
    ASSERT_TRUE(
        WriteBytes(config + "/Tarnwick.conf", std::vector<uint8_t>(settings.begin(), settings.end())));
    RunResult r = Run("info level.map", "XDG_CONFIG_HOME=" + Quote(config) + " XDG_CONFIG_DIRS=/nonexistent");
    EXPECT_NE(r.out.find("Texture red.tim found"), std::string::npos) << r.out << r.err;
    // ...or, without one, "tims" in the current directory (the test's folder).
    r = Run("info level.map", "XDG_CONFIG_HOME=" + Quote(dir.File("none")) + " XDG_CONFIG_DIRS=/nonexistent");
    EXPECT_NE(r.out.find("Texture directory " + dir.Path() + "/tims/\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Texture red.tim found"), std::string::npos) << r.out;
    // An explicit folder wins over both.
    r = Run("info level.map --textures " + Quote(dir.File("none")), "XDG_CONFIG_HOME=" + Quote(config));
    EXPECT_NE(r.out.find("Texture red.tim missing"), std::string::npos) << r.out;

    // The setting is used as the editor uses it: no separator added, so the export's
    // ".tui" lines come out as the editor writes them; a value too long for the
    // directory counts as missing, as in the editor, and the default is used.
    struct Row {
        std::string value, directory, tuiPath;
    } rows[] = {
        {tims, tims, tims + "/red.tim"},
        {tims + "/", tims + "/", tims + "//red.tim"},
        {"/" + std::string(300, 'x') + "/", dir.Path() + "/tims/", dir.Path() + "/tims//red.tim"},
    };
    for (const Row& row : rows) {
        settings = "[General]\nTexturePath=" + row.value + "\n";
        ASSERT_TRUE(
            WriteBytes(config + "/Tarnwick.conf", std::vector<uint8_t>(settings.begin(), settings.end())));
        std::string env = "XDG_CONFIG_HOME=" + Quote(config) + " XDG_CONFIG_DIRS=/nonexistent";
        r = Run("info level.map", env);
        EXPECT_EQ(r.status, 0) << row.value << ": " << r.err;
        EXPECT_NE(r.out.find("Texture directory " + row.directory + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Texture red.tim found"), std::string::npos) << r.out;
        r = Run("export level.map level.psx", env);
        EXPECT_EQ(r.status, 0) << row.value << ": " << r.err;
        EXPECT_EQ(Text(dir.File("level.tui")), "FILE " + row.tuiPath + " RED\r\n") << row.value;
    }
}

TEST(TextureSetting, ReadsTheGeneralSectionsValue) {
    struct Row {
        const char* text;
        bool found;
        const char* value;
    } rows[] = {
        {"[General]\nTexturePath=/data/tims/\n", true, "/data/tims/"},
        {"TexturePath = /data/tims/\r\n", true, "/data/tims/"},
        {"[General]\nTexturePath=\"/data/my tims, new/\"\n", true, "/data/my tims, new/"},
        {"[General]\nTexturePath=C:\\\\tims\\\\\n", true, "C:\\tims\\"},
        {"[Other]\nTexturePath=/x/\n", false, ""},
        {"[General]\nExportPath=/x.psx\n", false, ""},
    };
    for (const Row& row : rows) {
        std::string value;
        EXPECT_EQ(TexturePathFromSettingsText(row.text, value), row.found) << row.text;
        if (row.found) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

TEST_F(CliTest, Tim2PngDecodesAsTheLibraryDoes) {
    // 4-bit: byte 0x21 gives the left pixel entry 1 (red) and the right one entry 2 (blue).
    ASSERT_TRUE(WriteBytes(dir.File("four.tim"), Tim4(2, 4, {0, 0x001F, 0x7C00}, 0x21)));
    RunResult r = Run("tim2png four.tim four.png");
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodeStoredPng(ReadBytes(dir.File("four.png")), w, h, rgb));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    const std::vector<uint8_t> firstTwo = {248, 0, 0, 0, 0, 248};
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6), firstTwo);

    // A TIM deep in a long folder path: the path is no texture name, whatever its length.
    std::string deep = dir.File(std::string(70, 'd') + "/" + std::string(70, 'e'));
    ASSERT_EQ(system(("mkdir -p " + Quote(deep)).c_str()), 0);
    ASSERT_TRUE(WriteBytes(deep + "/four.tim", Tim4(2, 4, {0, 0x001F, 0x7C00}, 0x21)));
    r = Run("tim2png " + Quote(deep + "/four.tim") + " " + Quote(deep + "/four.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(DecodeStoredPng(ReadBytes(deep + "/four.png"), w, h, rgb));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6), firstTwo);

    // Larger than one stored block: 256 x 128 x 3 bytes.
    ASSERT_TRUE(WriteBytes(dir.File("big.tim"), Tim16(256, 128, 0x7FFF)));
    ASSERT_EQ(Run("tim2png big.tim big.png").status, 0);
    ASSERT_TRUE(DecodeStoredPng(ReadBytes(dir.File("big.png")), w, h, rgb));
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_EQ(rgb, std::vector<uint8_t>(256 * 128 * 3, 248));
}

TEST_F(CliTest, Tim2PngRejectsBadImages) {
    std::vector<uint8_t> deep = Tim16(16, 16, 0);
    deep[4] = 3; // 24-bit
    ASSERT_TRUE(WriteBytes(dir.File("odd.tim"), Tim16(24, 16, 0)));
    ASSERT_TRUE(WriteBytes(dir.File("deep.tim"), deep));
    ASSERT_TRUE(WriteBytes(dir.File("empty.tim"), Tim16(0, 16, 0)));
    ASSERT_TRUE(WriteBytes(dir.File("short.tim"), {0x10, 0, 0}));
    for (const char* name : {"odd.tim", "deep.tim", "empty.tim", "short.tim", "missing.tim"}) {
        RunResult r = Run(std::string("tim2png ") + name + " out.png");
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find(name), std::string::npos) << name << ": " << r.err;
    }
    EXPECT_FALSE(FileExists(dir.File("out.png")));
}

TEST_F(CliTest, MissingTexturesKeepTheirNamesAndAreListed) {
    int red = Slot("red.tim"), blue = Slot("Blue.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, 0, blue);
    SaveTestMap("level.map");
    // The wrong texture folder: regen says what is missing and keeps every name.
    std::string wrong = dir.File("wrong");
    ASSERT_EQ(system(("mkdir -p " + Quote(wrong)).c_str()), 0);
    RunResult r = Run("regen level.map out.map --textures " + Quote(wrong));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("red.tim, Blue.tim"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Folders searched: " + wrong + "/ and ."), std::string::npos) << r.err;
    r = Run("export out.map out.psx --textures " + Quote(wrong));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not in the texture library: red.tim, Blue.tim"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no statistics before the refusal";
    EXPECT_FALSE(FileExists(dir.File("out.psx")));
    // With the right folder the regenerated map is textured as before.
    r = Run("export out.map out.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Textured Floor Quads       2\nUntextured Floor Quads      0"), std::string::npos)
        << r.out;
    EXPECT_EQ(Text(dir.File("out.tui")),
              "FILE " + tims + "//red.tim RED\r\nFILE " + tims + "//Blue.tim BLUE\r\n");
}

TEST_F(CliTest, SpecialFilesAreRefusedAsInputAndWrittenDirectlyAsOutput) {
    int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    SaveTestMap("level.map");
    ASSERT_TRUE(WriteBytes(dir.File("red.tim"), Tim16(16, 16, 0x001F)));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // Each would wait forever on a FIFO nobody writes: refused at once, exit 2.
    for (const char* command : {"export fifo o.psx", "regen fifo o.map", "info fifo", "tim2png fifo o.png"}) {
        RunResult r = Run(std::string(command) + " --textures " + Quote(tims), "timeout 20");
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_NE(r.err.find("not a regular file (a FIFO)"), std::string::npos) << command << ": " << r.err;
    }
    // A device as output is written into, not replaced. The test makes its own null
    // device (when it may), so that a tool that replaced its output would not replace
    // the system's /dev/null.
    std::string null = dir.File("null");
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        for (const std::string& command : {"regen level.map " + null, "tim2png red.tim " + null}) {
            RunResult r = Run(command + " --textures " + Quote(tims));
            EXPECT_EQ(r.status, 0) << command << ": " << r.err;
            struct stat st;
            ASSERT_EQ(stat(null.c_str(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << command;
        }
    }
    // A settings file that is a FIFO counts as absent: the default folder is used.
    std::string config = dir.File("config");
    ASSERT_EQ(system(("mkdir -p " + Quote(config)).c_str()), 0);
    ASSERT_EQ(mkfifo((config + "/Tarnwick.conf").c_str(), 0600), 0);
    RunResult r =
        Run("info level.map", "XDG_CONFIG_HOME=" + Quote(config) + " XDG_CONFIG_DIRS=/nonexistent timeout 20");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Texture directory " + dir.Path() + "/tims/\n"), std::string::npos) << r.out;
    // An unreadable map says why.
    r = Run("info absent.map");
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

TEST_F(CliTest, RegenFailsWhenWallsWereLeftOutButWritesTheMap) {
    // A checkerboard of heights: every shared edge is a step, more walls than a bank holds.
    for (int i = 0; i < 45 * 44; i++)
        Floor((i % 45) * 600, (i / 45) * 600, ((i % 45 + i / 45) % 2) * -128, -1);
    SaveTestMap("level.map");
    RunResult r = Run("regen level.map walls.map --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Too many walls"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("without the walls that did not fit"), std::string::npos) << r.err;
    ResetDocument();
    ASSERT_TRUE(LoadMap(dir.File("walls.map").c_str()));
    EXPECT_EQ(doc.numWalls, MAX_WALLS);
}

TEST_F(CliTest, InfoEscapesBytesThatAreNotPrintable) {
    struct Row {
        const char* name;
        const char* printed;
    } rows[] = {
        {"evil\nTexture red.tim found", "evil\\x0ATexture red.tim found"},
        {"tab\there.tim", "tab\\x09here.tim"},
        {"back\\slash.tim", "back\\x5Cslash.tim"},
        {"caf\xC3\xA9.tim", "caf\\xC3\\xA9.tim"},
    };
    for (const Row& row : rows) {
        ResetDocument();
        TextureCount = 0;
        Floor(0, 0, 0, Slot(row.name));
        SaveTestMap("level.map");
        RunResult r = Run("info level.map --textures " + Quote(tims));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("Texture ") + row.printed + " missing\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\nTexture red.tim found"), std::string::npos) << r.out;
    }
}

TEST_F(CliTest, EmptyTimIsNotTakenIntoTheLibrary) {
    ASSERT_TRUE(WriteBytes(tims + "/empty.tim", std::vector<uint8_t>(20, 0)));
    Floor(0, 0, 0, Slot("empty.tim"));
    SaveTestMap("level.map");
    RunResult r = Run("export level.map level.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Width of 0 is invalid"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not in the texture library: empty.tim"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("level.psx")));
}

TEST(PngWriter, ChecksumsMatchTheirStandardValues) {
    const char* digits = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(digits), 9), 0xCBF43926u);
    EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>("Wikipedia"), 9), 0x11E60398u);
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
    // The empty IEND chunk always ends with the same CRC.
    std::vector<uint8_t> png = EncodePng(1, 1, std::vector<uint8_t>{1, 2, 3}.data());
    const std::vector<uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    ASSERT_GE(png.size(), iend.size());
    EXPECT_EQ(std::vector<uint8_t>(png.end() - 12, png.end()), iend);
}

TEST(PngWriter, RowsSplitAcrossStoredBlocks) {
    // 65535 bytes fill one block exactly; one more row needs a second.
    struct Row {
        int w, h;
    } rows[] = {{1, 1}, {21845, 1}, {21844, 1}, {100, 300}};
    for (const Row& row : rows) {
        std::vector<uint8_t> rgb(size_t(row.w) * row.h * 3);
        for (size_t i = 0; i < rgb.size(); i++)
            rgb[i] = uint8_t(i * 7);
        int w = 0, h = 0;
        std::vector<uint8_t> back;
        ASSERT_TRUE(DecodeStoredPng(EncodePng(row.w, row.h, rgb.data()), w, h, back)) << row.w;
        EXPECT_EQ(w, row.w);
        EXPECT_EQ(h, row.h);
        EXPECT_EQ(back, rgb) << row.w << " x " << row.h;
    }
}

} // namespace
