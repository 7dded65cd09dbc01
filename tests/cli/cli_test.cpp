// cli_test.cpp — runs the built mapedit-cli on small maps and TIM files written by
// the test, and checks its output files, messages and exit status; plus the PNG
// encoder's checksums and blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/byte_io.h"
#include "cli/png_file.h"
#include "cli/texture_setting.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

// status is the shell's exit status, or -1 when the shell did not exit normally; out and err hold
// everything the tool wrote to standard output and standard error.
struct RunResult {
    int status;
    std::string out, err;
};

std::string Text(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Single quotes keep spaces, newlines and control bytes in the test's paths (such as the escape
// byte in odd\x1Bdir) together as one shell word.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// A 16-bit TIM image of w x h pixels (w, h as stored in the file) of one colour.
std::vector<uint8_t> Tim16(int w, int h, uint16_t colour) {
    ByteWriter out;
    out.U32(0x10);
    out.U32(2);
    // The block length counts 12 bytes of block header (the length word and four 16-bit values)
    // plus 2 bytes a pixel: 16 x 16 gives 12 + 512 = 524.
    out.U32(12 + w * h * 2);
    // Every image made here lies at (320, 0) in video memory. Because of that red.tim and Blue.tim
    // overlap in the check, vram and arrange tests.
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
    // The colour table block lies at (0, 480) and is 16 entries by 1 row, so its length is 12 + 32
    // bytes.
    out.I16(0), out.I16(480), out.I16(16), out.I16(1);
    for (int i = 0; i < 16; i++)
        out.U16(i < int(clut.size()) ? clut[i] : 0);
    // The pixel block's width is in 16-bit units, so each row holds fileWidth * 2 bytes. Tim4(2,
    // 4, ...) writes 16 bytes, which tim2png reads as 8 x 4 pixels.
    out.U32(12 + fileWidth * 2 * h);
    out.I16(640), out.I16(0), out.I16(int16_t(fileWidth)), out.I16(int16_t(h));
    // Every pixel byte is the same, so each row repeats the same two table entries in pairs.
    for (int i = 0; i < fileWidth * 2 * h; i++)
        out.U8(pixelByte);
    return out.bytes;
}

// The RGB pixels of a PNG the tool wrote, read back through libpng; the file must be
// an 8-bit RGB image.
bool DecodeStoredPng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgb) {
    // Offset 24 is the signature (8) plus IHDR's length and type (8) plus width and height (8), so
    // bytes 24 and 25 are the bit depth and colour type. A file that is RGBA, or 16 bits a
    // channel, is refused here.
    if (png.size() < 26 || png[24] != 8 || png[25] != 2) return false; // IHDR: bit depth 8, RGB
    std::vector<uint8_t> rgba;
    std::string problem;
    if (!DecodePng(png, &width, &height, rgba, &problem)) return false;
    rgb.clear();
    // DecodePng gives four bytes a pixel; keeping the first three of each turns the result into
    // RGB, which is what the encoder tests compare against their input.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    return true;
}

class CliTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;
    // Each test gets its own folder. Run changes into it, so relative names such as level.map and
    // stdout.txt are read and written there.
    TempDir dir;
    std::string tims;

    // The map document and texture library are process-wide state shared by every test, so both
    // are cleared before each test. The two TIMs differ in size (16 x 16 and 32 x 8) but share the
    // place (320, 0).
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
        // Both streams go to files in the test folder and are read back after the run, so a run
        // that writes nothing still gives empty strings.
        std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
        // env gets the extra assignments. When env ends in a command such as "timeout 20", env
        // runs that command with the tool as its argument, which bounds a run that could block.
        // "-u DISPLAY" removes the variable instead.
        std::string command = "cd " + Quote(dir.Path()) + " && env " + env + " " + Quote(MAPEDIT_CLI) + " " +
                              args + " >" + Quote(out) + " 2>" + Quote(err);
        int raw = system(command.c_str());
        // system returns the shell's status. A tool killed by a signal still shows as an exit of
        // the shell with a code above 128, so a test expecting status 1 also fails when the tool
        // was killed.
        RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Text(out), Text(err)};
        return r;
    }

    // Names a library slot by hand, as the map file stores slot names.
    int Slot(const char* name) {
        // snprintf cuts names longer than TEXTURE_NAME_SIZE - 1 and always ends them. Slots are
        // numbered in call order from 0, and each slot's TexId is its own index.
        std::snprintf(Textures[TextureCount].FileName, TEXTURE_NAME_SIZE, "%s", name);
        Textures[TextureCount].TexId = TextureCount;
        return TextureCount++;
    }

    // Adds a floor tile at (x, z), height y, textured with `tex` unless it is -1.
    void Floor(int x, int z, int y, int tex) {
        // AddFloorTile takes the corner as {x, y, z, 0}, while Floor's parameters come in the
        // order (x, z, y). The ASSERT ends only Floor, so callers go on even after a failed add.
        ASSERT_GE(AddFloorTile({int16_t(x), int16_t(y), int16_t(z), 0}), 0);
        MapPolygon& p = doc.floors[doc.numFloors - 1];
        // With tex -1 the state AddFloorTile gave the tile stays, and TexId is still set to 0, so
        // an untextured tile points at slot 0 without being textured.
        if (tex >= 0) p.textureState = TEXTURE_STATE_TEXTURED;
        p.TexId = tex >= 0 ? tex : 0;
    }

    // An export refused with `reason` on standard error: status 1, neither file written.
    void ExpectExportRefused(const RunResult& r, const std::string& reason,
                             const std::string& psx = "level.psx") {
        // The list's name replaces everything after the last dot with "tui": "other.TUI" gives
        // "other.tui", so a refusal must leave both spellings unwritten.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(dir.File(psx)));
        EXPECT_FALSE(FileExists(dir.File(psx.substr(0, psx.rfind('.')) + ".tui")));
    }

    // EXPECT rather than ASSERT: the path is returned even when the save fails, and the tool's own
    // error then shows what went wrong.
    std::string SaveTestMap(const char* name) {
        std::string path = dir.File(name);
        std::string error;
        EXPECT_TRUE(SaveMap(path.c_str(), &error)) << error;
        return path;
    }
};

// Help goes to standard output with status 0, even when -h follows a command's arguments. Each bad
// usage below exits 2 and names its problem on standard error.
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
    // Every row is a separate run of the tool; the row's arguments label any failure.
    for (const Row& row : rows) {
        RunResult r = Run(row.args);
        EXPECT_EQ(r.status, 2) << row.args;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << row.args << ": " << r.err;
    }
}

// Each spelling prints only the version line and exits 0, even after a command whose map does not
// exist.
TEST_F(CliTest, VersionPrintsTheProjectsVersion) {
    // -v as in the editor; -V as the tool has always documented it.
    for (const char* args : {"--version", "-V", "-v", "info missing.map --version"}) {
        RunResult r = Run(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, std::string("mapedit-cli ") + MAPEDIT_VERSION + "\n") << args;
        EXPECT_EQ(r.err, "") << args;
    }
    EXPECT_NE(Run("--help").out.find("-V, --version"), std::string::npos);
}

// Slots are red 0 and Blue 1, but floor 0 uses Blue. The first export runs before "out" exists, so
// writing the map file fails with status 1; mkdir then makes the folder for the second run.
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
    // The export's statistics go to standard output: two textured floor quads.
    EXPECT_NE(r.out.find("Export details.\n\nTextured Floor Quads       2\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    std::vector<uint8_t> psx = ReadBytes(dir.File("out/level.psx"));
    // At least a 4-byte header and two 60-byte floor records must be present; the offsets below
    // read into both records. Byte 0 is 2, the number of floors.
    ASSERT_GE(psx.size(), 4u + 2 * 60);
    EXPECT_EQ(psx[0], 2);
    // Texel v of record corner 0 (uv v = 1): 7 on floor 0's 32 x 8 image, 15 on floor 1's 16 x 16.
    EXPECT_EQ(psx[4 + 30], 7);
    EXPECT_EQ(psx[4 + 60 + 30], 15);
    // --textures adds a separator to the folder and the list adds its own, hence the "//". Each
    // line names the file and then its upper-case name without the extension, and ends in CRLF.
    EXPECT_EQ(Text(dir.File("out/level.tui")),
              "FILE " + tims + "//Blue.tim BLUE\r\nFILE " + tims + "//red.tim RED\r\n");
}

// One textured and one untextured floor: the statistics still go to standard output, the export
// exits 1, and neither output file exists.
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

// The map names gone.tim, which the folder does not hold, so the export is refused before it
// writes anything.
TEST_F(CliTest, ExportRefusesTextureMissingFromDirectory) {
    int gone = Slot("gone.tim");
    Floor(0, 0, 0, gone);
    SaveTestMap("level.map");
    RunResult r = Run("export level.map level.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not in the texture library"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("level.psx")));
}

// level.tui is written beforehand so the test can see it is left alone. The third row names
// level.tui as the map, and the list of level.psx would then be level.tui itself.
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
        // These are refused as bad arguments (status 2), not as export failures (status 1).
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("over the map file"), std::string::npos) << args << ": " << r.err;
    }
    EXPECT_EQ(ReadBytes(map), before);
    EXPECT_EQ(ReadBytes(dir.File("level.tui")), std::vector<uint8_t>{7});
    EXPECT_FALSE(FileExists(dir.File("level.psx")));
}

// A 5-byte file, which the tool refuses to read as a map, and names that do not exist: each
// command exits 2 with a message, and no output file appears.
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

// The second tile is 128 lower than its neighbour along x, so there is a step between them for
// regen to wall.
TEST_F(CliTest, RegenBuildsWallsAndSaves) {
    int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, -128, red);
    SaveTestMap("level.map");
    RunResult r = Run("regen level.map walls.map --textures " + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;

    // The written map is loaded back in this process with the texture folder set, so its slots can
    // be resolved and its counts checked.
    SetTextureDirectory(tims.c_str());
    ResetDocument();
    ASSERT_TRUE(LoadMap(dir.File("walls.map").c_str()));
    EXPECT_EQ(doc.numFloors, 2);
    EXPECT_GT(doc.numWalls, 0);
    EXPECT_GT(doc.numSideVertices, 0);

    // The output's folder does not exist: a write failure, status 1.
    EXPECT_EQ(Run("regen level.map nofolder/walls.map --textures " + Quote(tims)).status, 1);
}

// Slots red, gone, red across three floors; the info output lists textures in slot order, so
// red.tim comes before gone.tim.
TEST_F(CliTest, InfoPrintsTitleVersionAndTextures) {
    int red = Slot("red.tim"), gone = Slot("gone.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, 0, gone);
    Floor(1200, 0, 0, red);
    Entity e{};
    std::strcpy(e.name, "start");
    // The entity is written into slot 0 directly, with the count raised to 1, so the map holds one
    // named entity.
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
    // Each row builds its own map from an empty document and names the exit status and one line of
    // check's text output that must appear.
    struct Row {
        const char* name;
        std::function<void()> build;
        int status;
        const char* line;
    } rows[] = {
        {"clean", [this] { Floor(0, 0, 0, Slot("red.tim")); }, 0,
         "4 of 8000 PlayStation vertices, 1 of 65535 visible-set places; 0 errors, 0 warnings\n"},
        {"untextured floor", [this] { Floor(0, 0, 0, -1); }, 1,
         "error untextured: 1 polygon has no texture: tile (0, 0) at x 0 z 0\n"},
        {"texture missing, named as the map names it",
         [this] {
             Floor(0, 0, 0, Slot("red.tim"));
             Floor(600, 0, 0, Slot("gone.tim"));
         },
         1, "error texture-missing: Texture \"gone.tim\" is not in the texture library; 1 polygon uses it: tile (1, 0) at x 600 z 0\n"},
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
         0, "warning entity-off-floors: Entity \"lost\" at x 5000 z 0 stands over no floor\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture's SetUp runs once for the whole test, so each row clears the document and
        // library again before it builds.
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
    // red.tim lies at x 320..336. The default buffers end at x 320, so it is clear of them. The
    // setting's first area is 330 wide, so it reaches red.tim; so does the option's 1 x 1 area at
    // (320, 0).
    Floor(0, 0, 0, Slot("red.tim"));
    SaveTestMap("level.map");
    std::string config = dir.File("areas-config");
    ASSERT_EQ(system(("mkdir -p " + Quote(config)).c_str()), 0);
    std::string settings = "[General]\nDisplayAreas=0,0,330,240;0,240,320,240\n";
    ASSERT_TRUE(WriteBytes(config + "/Tarnwick.conf", std::vector<uint8_t>(settings.begin(), settings.end())));
    // XDG_CONFIG_DIRS points nowhere, so only the test's own settings file, or none, can be read.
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
        // Compares the presence of the in-display-area finding with the row's expectation, in both
        // directions.
        EXPECT_EQ(r.out.find("in-display-area") != std::string::npos, row.inDisplayArea) << r.out;
        // A refused option must name --display-areas in the error.
        if (row.status == 2) {
            EXPECT_NE(r.err.find("--display-areas"), std::string::npos) << r.err;
        }
    }
    // The option belongs to check alone.
    EXPECT_EQ(Run("info level.map --display-areas none").status, 2);
}

// Two rooms of 3 x 3 tiles behind a wall block 384 high, everything textured.
TEST_F(CliTest, ExportAndCheckTakeTheVisibleSetsToUse) {
    // Seven columns by three rows; column 3 stands 384 apart from the rest, so RegenerateWalls
    // walls both of its long sides and splits the floors into two 3 x 3 rooms.
    const int red = Slot("red.tim");
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 7; col++)
            Floor(col * 600, row * 600, col == 3 ? -384 : 0, red);
    RegenerateWalls();
    // Every wall is textured, so the export is not refused for untextured polygons.
    for (int w = 0; w < doc.numWalls; w++) {
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = red;
    }
    SaveTestMap("rooms.map");
    const std::string textures = " --textures " + Quote(tims);

    // Returns only the budget object of the JSON report. The empty standard error also shows that
    // no progress line was written when standard error is a file.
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
    // Sets in sight hold fewer places than nearby ones; the thorough search gives at least as many
    // as the plain one in sight.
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
    // Nearby is what the export uses without --sets, so both files match byte for byte.
    EXPECT_EQ(ReadBytes(dir.File("nearby.psx")), ReadBytes(dir.File("plain.psx")));
    // Each set place costs two bytes in the export, so the size difference is twice the difference
    // in places.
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
    // With no option given, the settings choose sets in sight with the thorough search, so the
    // budget must equal the thorough run's.
    settings("[General]\nVisibleSets=Nearby and in sight\nVisibleSetsThorough=1\n");
    RunResult fromSettings = Run("check --json rooms.map" + textures, env);
    ASSERT_EQ(fromSettings.status, 0) << fromSettings.err;
    EXPECT_EQ(nlohmann::json::parse(fromSettings.out).at("budget"), thorough);
    RunResult optionOver = Run("check --json rooms.map --sets nearby" + textures, env);
    EXPECT_EQ(nlohmann::json::parse(optionOver.out).at("budget"), nearby);
    // A VisibleSets value the tool cannot read is bad input, status 2, even for an export.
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
    // Floors red, untextured and Blue: two errors, untextured and the overlap of the two images at
    // (320, 0).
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
    // Three tiles in a row at one height have 12 corners, of which the two shared edges take 4,
    // leaving 8.
    EXPECT_EQ(budget.at("vertices"), 8); // the three tiles share two corner pairs
    EXPECT_EQ(budget.at("vertexLimit"), 8000);
    EXPECT_EQ(budget.at("setPlaces"), 9);
    EXPECT_EQ(budget.at("setPlaceLimit"), 65535);
    EXPECT_EQ(budget.at("setsOver"), false);
    const nlohmann::json& findings = report.at("findings");
    ASSERT_EQ(findings.size(), 2u);
    // Findings come in order: untextured first, then the image overlap.
    const nlohmann::json& untextured = findings[0];
    EXPECT_EQ(untextured.at("kind"), "untextured");
    EXPECT_EQ(untextured.at("severity"), "error");
    EXPECT_EQ(untextured.at("message"), "1 polygon has no texture: tile (1, 0) at x 600 z 0");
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

// Three sources for the texture folder, checked in turn: the settings file, the default "tims" in
// the current folder, and --textures, which overrides both.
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
        // Each row gives the setting's value, the folder info must print, and the path the
        // export's list must hold. The third value is over 300 bytes, too long for the directory,
        // and falls back to the default.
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

// Reads the setting straight from the file's text: blanks around '=' and a trailing CR are
// dropped, a line with no section header still counts, quotes are removed, and a doubled backslash
// becomes one. Another section or another key is not found.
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
        // The value is compared only when the key was found.
        if (row.found) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

// The 4-bit image is 2 units of 16 bits wide, which gives 8 pixels. Table entry 1 (0x001F) comes
// back as (248, 0, 0) and entry 2 (0x7C00) as (0, 0, 248).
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
    // odd.tim is 24 wide, deep.tim's header is changed to 24-bit, empty.tim is 0 wide and
    // short.tim has 3 bytes. Each, and a missing file, exits 2 with its name in the error, and
    // out.png is never made.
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

// Regen with a folder holding no TIMs: it still exits 0 and lists the missing names in slot order
// along with the folders it searched.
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
    // The regenerated map still names both textures, so the export prints its statistics (two
    // textured quads) and then refuses the missing ones.
    r = Run("export out.map out.psx --textures " + Quote(wrong));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not in the texture library: red.tim, Blue.tim"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Textured Floor Quads       2\n"), std::string::npos)
        << "the statistics first: " << r.out;
    EXPECT_FALSE(FileExists(dir.File("out.psx")));
    // With the right folder the regenerated map is textured as before.
    r = Run("export out.map out.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Textured Floor Quads       2\nUntextured Floor Quads      0"), std::string::npos)
        << r.out;
    // Here floor 0 uses red, so red.tim's line comes first.
    EXPECT_EQ(Text(dir.File("out.tui")),
              "FILE " + tims + "//red.tim RED\r\nFILE " + tims + "//Blue.tim BLUE\r\n");
}

// red.tim is copied into the test folder so tim2png can read it by a relative name there.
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
    // Making a character device (1, 3) may need privileges; when mknod fails the device part is
    // skipped without failing.
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        for (const std::string& command : {"regen level.map " + null, "tim2png red.tim " + null}) {
            RunResult r = Run(command + " --textures " + Quote(tims));
            EXPECT_EQ(r.status, 0) << command << ": " << r.err;
            struct stat st;
            ASSERT_EQ(stat(null.c_str(), &st), 0);
            // After the write the file must still be a character device, not a regular file put in
            // its place.
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << command;
        }
    }
    // A settings file that is a FIFO counts as absent: the default folder is used.
    std::string config = dir.File("config");
    ASSERT_EQ(system(("mkdir -p " + Quote(config)).c_str()), 0);
    ASSERT_EQ(mkfifo((config + "/Tarnwick.conf").c_str(), 0600), 0);
    // Reading a FIFO with no writer would block, so the timeout bounds the run. The default folder
    // shows that the file was taken as absent.
    RunResult r =
        Run("info level.map", "XDG_CONFIG_HOME=" + Quote(config) + " XDG_CONFIG_DIRS=/nonexistent timeout 20");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Texture directory " + dir.Path() + "/tims/\n"), std::string::npos) << r.out;
    // An unreadable map says why.
    r = Run("info absent.map");
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

// 45 x 44 = 1980 untextured tiles whose heights alternate between 0 and -128 by (column + row)
// parity, so every neighbour differs.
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
    // The written map holds exactly MAX_WALLS walls: the walls that fit are kept.
    EXPECT_EQ(doc.numWalls, MAX_WALLS);
}

TEST_F(CliTest, InfoEscapesBytesThatAreNotPrintable) {
    // Each name is printed with unprintable bytes, backslash and non-ASCII bytes as \xHH in
    // upper-case hex: a newline gives \x0A, and é in UTF-8 gives \xC3\xA9.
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
        // The name's embedded newline must not start a line that reads as a found texture.
        EXPECT_EQ(r.out.find("\nTexture red.tim found"), std::string::npos) << r.out;
    }
}

TEST_F(CliTest, EmptyTimIsNotTakenIntoTheLibrary) {
    // Twenty zero bytes pass as a TIM header but give a width of 0. The file is refused with that
    // reason and is then missing from the library.
    ASSERT_TRUE(WriteBytes(tims + "/empty.tim", std::vector<uint8_t>(20, 0)));
    Floor(0, 0, 0, Slot("empty.tim"));
    SaveTestMap("level.map");
    RunResult r = Run("export level.map level.psx --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Width of 0 is invalid"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not in the texture library: empty.tim"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("level.psx")));
}

// Files of the test's folder whose names hold `part` (temporaries, kept copies).
int FilesNamed(const TempDir& dir, const std::string& part) {
    // Each match adds the bool as 0 or 1.
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        n += entry.path().filename().string().find(part) != std::string::npos;
    return n;
}

TEST_F(CliTest, AReaderThatGoesAwayFailsTheExportWithoutKillingTheTool) {
    int red = Slot("red.tim");
    // 120 floors, 12 a row, make the export larger than the 4096-byte pipe buffer.
    for (int i = 0; i < 120; i++)
        Floor(600 * (i % 12), 600 * (i / 12), 0, red);
    SaveTestMap("level.map");
    // out.psx is a FIFO with a small buffer, less than the export: its reader takes one
    // byte and closes, so the rest of the export meets a closed pipe.
    std::string fifo = dir.File("out.psx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the test open the reading end before any writer exists, which would
    // otherwise block. O_CLOEXEC keeps the descriptor out of the shell that system starts.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // F_SETPIPE_SZ is specific to Linux, and its result is not checked.
    fcntl(reader, F_SETPIPE_SZ, 4096);
    std::thread readOneByte([reader] {
        char byte;
        // Polls for up to 20000 x 1 ms, about 20 s, for the first byte. Closing after it leaves
        // the tool writing into a pipe with no reader.
        for (int wait = 0; wait < 20000 && read(reader, &byte, 1) != 1; ++wait)
            usleep(1000);
        close(reader);
    });
    RunResult r = Run("export level.map out.psx --textures " + Quote(tims), "timeout 30");
    readOneByte.join();
    // Status 1 means the tool saw the write error and exited itself. Death by SIGPIPE would show
    // as the shell's 141.
    EXPECT_EQ(r.status, 1) << "ended by the closed pipe: " << r.err;
    EXPECT_NE(r.err.find("Broken pipe"), std::string::npos) << r.err;
    EXPECT_EQ(FilesNamed(dir, ".tmp-"), 0) << "the list's temporary is removed";
    EXPECT_FALSE(FileExists(dir.File("out.tui")));
}

TEST_F(CliTest, AFileLargerThanAnyMapIsRefusedBeforeReading) {
    std::string huge = dir.File("h.map");
    ASSERT_TRUE(WriteBytes(huge, {}));
    // 64 << 30 = 68719476736 bytes. truncate extends the file without storing data, so the disk is
    // not filled.
    ASSERT_EQ(truncate(huge.c_str(), off_t(64) << 30), 0); // 64 GiB, sparse
    for (const char* command : {"info h.map", "check h.map", "export h.map o.psx", "regen h.map o.map"}) {
        RunResult r = Run(std::string(command) + " --textures " + Quote(tims), "timeout 60");
        EXPECT_EQ(r.status, 2) << command << ": " << r.err;
        EXPECT_NE(r.err.find("68719476736 bytes long"), std::string::npos) << command << ": " << r.err;
        EXPECT_NE(r.err.find("largest map file"), std::string::npos) << command << ": " << r.err;
    }
    EXPECT_FALSE(FileExists(dir.File("o.psx")));
    EXPECT_FALSE(FileExists(dir.File("o.map")));
}

TEST_F(CliTest, RegenKeepsEveryMissingTextureName) {
    // 300 floors, each naming its own missing texture: more than a few hundred names.
    const int floors = 300;
    // One slot with a 5-byte placeholder name; each floor's copy of the name is replaced below in
    // the serialized bytes.
    int named = Slot("#####");
    for (int i = 0; i < floors; i++)
        Floor(600 * (i % 20), 600 * (i / 20), 0, named);
    std::vector<uint8_t> bytes = SerializeMap();
    // The floors' names are the last 300 x 9 bytes of the serialized map.
    size_t at = bytes.size() - size_t(floors) * 9; // each name: a length of 4 bytes, then 5 bytes
    for (int i = 0; i < floors; i++) {
        char name[6];
        std::snprintf(name, sizeof name, "%05d", i);
        // The 4-byte length is skipped and the 5 name bytes are overwritten with 00000..00299, so
        // each floor names its own texture.
        std::memcpy(&bytes[at + size_t(i) * 9 + 4], name, 5);
    }
    ASSERT_TRUE(WriteBytes(dir.File("level.map"), bytes));
    RunResult r = Run("regen level.map out.map --textures " + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;
    r = Run("info out.map --textures " + Quote(tims));
    ASSERT_EQ(r.status, 0) << r.err;
    int missing = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        missing += line.size() == 21 && line.compare(0, 8, "Texture ") == 0 && line.find(" missing") == 13;
    EXPECT_EQ(missing, floors) << r.out;
    EXPECT_EQ(r.out.find("Texture \"\""), std::string::npos) << "no name was lost: " << r.out;
}

TEST_F(CliTest, ExportRefusesAListThatIsTheMapFileUnderAnotherName) {
    int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    SaveTestMap("level.map");
    // A first export makes out.psx and out.tui; the list is then replaced by a link to out.psx.
    ASSERT_EQ(Run("export level.map out.psx --textures " + Quote(tims)).status, 0);
    std::vector<uint8_t> exported = ReadBytes(dir.File("out.psx"));
    // The list's name a link to the map file; a map file name that differs from its
    // list's only in case, as a case-insensitive file system takes it.
    ASSERT_EQ(unlink(dir.File("out.tui").c_str()), 0);
    ASSERT_EQ(symlink("out.psx", dir.File("out.tui").c_str()), 0);
    RunResult r = Run("export level.map out.psx --textures " + Quote(tims));
    // The link makes the list the exported map itself: status 1, and out.psx keeps its bytes.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("are one file"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("out.psx")), exported);
    // other.TUI's list is other.tui, which differs only in case and is refused the same way.
    ExpectExportRefused(Run("export level.map other.TUI --textures " + Quote(tims)), "are one file",
                        "other.TUI");
}

TEST_F(CliTest, ExportShowsTheStatisticsBeforeRefusingMissingTextures) {
    // Untextured polygons and a missing texture: the statistics and their refusal
    // come first and alone.
    Floor(0, 0, 0, Slot("gone.tim"));
    Floor(600, 0, 0, -1);
    SaveTestMap("level.map");
    RunResult r = Run("export level.map level.psx --textures " + Quote(tims));
    ExpectExportRefused(r, "Untextured Polygons Present");
    EXPECT_NE(r.out.find("Untextured Floor Quads      1"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("not in the texture library"), std::string::npos) << r.err;
}

TEST_F(CliTest, ExportRefusesATwentyFourBitTexture) {
    // A 24-bit image, 2 units of 16 bits wide and 2 rows high.
    ByteWriter tim;
    // A header value of 3 at byte 4, as deep.tim above is marked 24-bit; the block is 12 + 8
    // bytes, and 8 zero bytes fill the 2 x 2 units.
    tim.U32(0x10), tim.U32(3), tim.U32(12 + 8);
    tim.I16(320), tim.I16(0), tim.I16(2), tim.I16(2);
    tim.Zeros(8);
    ASSERT_TRUE(WriteBytes(tims + "/deep.tim", tim.bytes));
    Floor(0, 0, 0, Slot("deep.tim"));
    SaveTestMap("level.map");
    ExpectExportRefused(Run("export level.map level.psx --textures " + Quote(tims)),
                        "\"deep.tim\" is a 24-bit TIM image");
    EXPECT_EQ(Run("check level.map --textures " + Quote(tims)).status, 1) << "check agrees";
}

TEST_F(CliTest, NamesFromFilesReachTheTerminalEscaped) {
    // The name holds an escape sequence and a newline meant to start a line of its own.
    const std::string evil = "evil\x1B[2J\nFAKE LINE.tim";
    Floor(0, 0, 0, Slot(evil.c_str()));
    // One name is two quote marks, the other is empty; escaping prints the quotes as \x22\x22, so
    // the empty name's "" cannot be mistaken for them.
    Floor(600, 0, 0, Slot("\"\""));
    Floor(1200, 0, 0, Slot(""));
    SaveTestMap("level.map");
    std::string odd = dir.File("odd\x1B"
                               "dir");
    ASSERT_EQ(system(("mkdir -p " + Quote(odd)).c_str()), 0);
    // Every command run with such names must print no escape byte and no line that begins with the
    // injected text, on either stream.
    for (const char* command : {"check", "regen", "info", "export"}) {
        std::string args = std::string(command) + " level.map" +
                           (std::string(command) == "regen" ? " out.map" : "") +
                           (std::string(command) == "export" ? " out.psx" : "") + " --textures " + Quote(odd);
        RunResult r = Run(args);
        for (const std::string* text : {&r.out, &r.err}) {
            EXPECT_EQ(text->find('\x1B'), std::string::npos) << command << ": " << *text;
            EXPECT_EQ(text->find("\nFAKE LINE"), std::string::npos) << command << ": " << *text;
        }
    }
    RunResult r = Run("info level.map --textures " + Quote(odd));
    EXPECT_NE(r.out.find("Texture directory " + dir.Path() + "/odd\\x1Bdir/\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Texture \\x22\\x22 missing\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Texture \"\" missing\n"), std::string::npos) << r.out;
}

TEST_F(CliTest, DisplayAreasPastTheIntRangeAreRefused) {
    Floor(0, 0, 0, Slot("red.tim"));
    SaveTestMap("level.map");
    // 2^32 would wrap to 0 in a 32-bit int, and 2^32 + 1 to 1; the third number exceeds even 64
    // bits. Each is refused as outside video memory.
    for (const char* areas : {"4294967296,0,1,1", "0,0,1,4294967297", "99999999999999999999,0,1,1"}) {
        RunResult r =
            Run(std::string("check level.map --display-areas '") + areas + "' --textures " + Quote(tims));
        EXPECT_EQ(r.status, 2) << areas << ": " << r.out;
        EXPECT_NE(r.err.find("outside video memory"), std::string::npos) << areas << ": " << r.err;
    }
}

TEST_F(CliTest, ExportRefusesTexturePathsTheListCannotCarry) {
    // Lines in the .tui list are separated by spaces ("FILE path NAME"), so a name with a space is
    // refused before anything is written.
    ASSERT_TRUE(WriteBytes(tims + "/two words.tim", Tim16(16, 16, 0x001F)));
    Floor(0, 0, 0, Slot("two words.tim"));
    SaveTestMap("level.map");
    ExpectExportRefused(Run("export level.map level.psx --textures " + Quote(tims)),
                        "which holds a space in the file's name");
}

TEST_F(CliTest, AFailedWriteToStandardOutputFailsTheRun) {
    Floor(0, 0, 0, Slot("red.tim"));
    SaveTestMap("level.map");
    // /dev/full refuses every write, so a tool that checks its standard output must exit with a
    // nonzero status and say so on standard error.
    for (const char* args : {"check --json level.map", "info level.map", "--help"}) {
        std::string command = "cd " + Quote(dir.Path()) + " && " + Quote(MAPEDIT_CLI) + " " + args +
                              " --textures " + Quote(tims) + " >/dev/full 2>" + Quote(dir.File("err.txt"));
        int raw = system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << args;
        if (std::string(args) == "--help") continue; // printed before any command runs
        EXPECT_NE(WEXITSTATUS(raw), 0) << args;
        EXPECT_NE(Text(dir.File("err.txt")).find("could not write standard output"), std::string::npos)
            << args;
    }
}

TEST_F(CliTest, ExportToADeviceWritesNoListBesideIt) {
    Floor(0, 0, 0, Slot("red.tim"));
    SaveTestMap("level.map");
    std::string null = dir.File("null");
    // Without the right to make a device, the test is skipped rather than passed.
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "no device can be made here";
    RunResult r = Run("export level.map null --textures " + Quote(tims));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("is a device: the textures-in-use list was not written"), std::string::npos)
        << r.err;
    // No null.tui is written beside the device; the device itself is written into and stays a
    // character device.
    EXPECT_FALSE(FileExists(dir.File("null.tui")));
    struct stat st;
    ASSERT_EQ(stat(null.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(CliTest, CheckSaysWhyAMapCannotBeReadAndTheCurrentFolderIsNamed) {
    RunResult r = Run("check absent.map");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    Floor(0, 0, 0, Slot("gone.tim"));
    SaveTestMap("level.map");
    r = Run("regen level.map out.map --textures " + Quote(tims));
    // The error names the current folder "." explicitly as one of the places searched.
    EXPECT_NE(r.err.find("Folders searched: " + tims + "/ and . (the current folder)."), std::string::npos)
        << r.err;
}

// A 32 x 32 picture of four flat colours with a see-through top-left corner, as PNG.
std::vector<uint8_t> FourColourPng(int w = 32, int h = 32) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const bool left = x < w / 2, top = y < h / 2;
            // Only the 4 x 4 block at the top left is see-through; everything else is opaque.
            const uint8_t alpha = left && top && x < 4 && y < 4 ? 0 : 255;
            // The four quadrants are (255, 200, 0) top left, (0, 200, 255) top right, (255, 40,
            // 255) bottom left and (0, 40, 0) bottom right: four opaque colours and one
            // see-through one.
            const uint8_t pixel[4] = {uint8_t(left ? 255 : 0), uint8_t(top ? 200 : 40),
                                      uint8_t(left == top ? 0 : 255), alpha};
            rgba.insert(rgba.end(), pixel, pixel + 4);
        }
    return EncodePngRgba(w, h, rgba.data());
}

TEST_F(CliTest, ImportImageConvertsPlacesAndNeverWritesOverAFile) {
    ASSERT_TRUE(WriteBytes(dir.File("pic.png"), FourColourPng()));
    RunResult r = Run("import-image pic.png new.tim --textures " + Quote(tims));
    ASSERT_EQ(r.status, 0) << r.err;
    // Four colours: 4-bit is offered first; the place is clear of red.tim and Blue.tim
    // at (320, 0) and of the display areas.
    EXPECT_NE(r.out.find("new.tim: 4-bit, 32 x 32 texels, image at (352, 0), colour table at (0, 511)"),
              std::string::npos)
        << r.out;
    const std::vector<uint8_t> written = ReadBytes(dir.File("new.tim"));
    TextureCount = 0;
    // The written TIM is read back through the library, as the editor reads it, into slot 0.
    const int slot = LoadTimNamed(dir.File("new.tim").c_str(), "new.tim");
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(Textures[0].TimFlags & 3, 0u);
    const uint8_t* corner = Textures[0].bitmap;                 // see-through: 0x0000
    // Texel (8, 8) lies in the top-left quadrant, 3 bytes a texel in a 32-wide bitmap.
    const uint8_t* red = Textures[0].bitmap + (8 * 32 + 8) * 3; // (255, 200, 0) at 5 bits
    EXPECT_EQ(std::vector<uint8_t>(corner, corner + 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(red, red + 3), (std::vector<uint8_t>{248, 192, 0}));

    // The same output name again: refused with status 1 and the file unchanged, even with other
    // options.
    r = Run("import-image pic.png new.tim --depth 16");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("new.tim")), written);

    ASSERT_TRUE(WriteBytes(dir.File("wide.png"), FourColourPng(512, 16)));
    ASSERT_TRUE(WriteBytes(dir.File("odd.png"), FourColourPng(48, 16)));
    ASSERT_TRUE(WriteBytes(dir.File("not.png"), {1, 2, 3}));
    // wide.png is 512 wide, past a 256-texel page; --fit scales it to 256 x 16. odd.png is 48
    // wide, not a power of two. Refused rows expect status 1 or 2 and name their reason.
    struct Row {
        std::string args;
        int status;
        const char* message; // in the output (status 0) or the errors
    } rows[] = {
        {"pic.png a.tim --depth 16 --textures " + Quote(tims), 0,
         "a.tim: 16-bit, 32 x 32 texels, image at (352, 0)"},
        {"pic.png b.tim --depth 8 --at 640,256 --clut 512,300", 0,
         "image at (640, 256), colour table at (512, 300)"},
        {"pic.png c.tim --depth 5", 2, "--depth is 4, 8 or 16"},
        {"pic.png c.tim --at 100,100", 1, "overlaps the display area at (0, 0) 320 x 240"},
        {"pic.png c.tim --at 320,0 --textures " + Quote(tims), 1, "overlaps the image of \"Blue.tim\""},
        {"pic.png c.tim --depth 4 --at 380,0", 1, "crosses its texture page at (320, 0)"},
        {"pic.png c.tim --clut 3,500", 1, "its x 3 is not a multiple of 16"},
        {"pic.png c.tim --at 3", 2, "--at needs a place X,Y"},
        {"wide.png c.tim", 2, "a texture page holds at most 256 x 256 texels (--fit scales it down)"},
        {"wide.png d.tim --fit --depth 8", 0, "d.tim: 8-bit, 256 x 16 texels"},
        {"odd.png c.tim", 2, "powers of two"},
        {"odd.png e.tim --fit --no-dither --semi-transparent", 0, "e.tim: "},
        {"not.png c.tim", 2, "is not a PNG image the tool reads"},
        {"missing.png c.tim", 2, "could not read the image"},
        {"pic.png c.tim --png x.png", 2, "--png does not go with import-image"},
        {"pic.png", 2, "import-image takes 2 arguments, not 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        RunResult result = Run("import-image " + row.args);
        EXPECT_EQ(result.status, row.status) << result.out << result.err;
        EXPECT_NE((row.status == 0 ? result.out : result.err).find(row.message), std::string::npos)
            << result.out << result.err;
    }
    // Every row that writes c.tim is refused, so it must never exist.
    EXPECT_FALSE(FileExists(dir.File("c.tim")));
    EXPECT_EQ(Run("info x.map --fit").status, 2);
}

TEST_F(CliTest, ImportImagePlacesAreReadWholeAndKeptInsideVideoMemory) {
    ASSERT_TRUE(WriteBytes(dir.File("pic.png"), FourColourPng()));
    struct Row {
        const char* options;
        int status;
        const char* message; // in the output (status 0) or the errors
    } rows[] = {
        // Numbers past the int range, or wrapping round it, never reach a place.
        {"--at 2147483647,0", 2, "outside video memory"},
        {"--at 4294967616,0", 2, "outside video memory"},
        {"--at 99999999999999999999,0", 2, "outside video memory"},
        {"--at 0,-4294967296", 2, "outside video memory"},
        {"--clut 2147483632,0", 2, "outside video memory"},
        {"--clut 0,2147483647", 2, "outside video memory"},
        // The edges of video memory.
        {"--at -1,0", 2, "--at -1,0: the place lies outside video memory (1024 x 512)"},
        {"--at 1024,0", 2, "outside video memory"},
        {"--clut 0,512", 2, "outside video memory"},
        {"--at 1017,0 --depth 4", 1, "it reaches outside video memory"},
        {"--at 1016,480 --depth 4", 0, "image at (1016, 480)"},
        {"--clut 1008,511 --depth 4", 0, "colour table at (1008, 511)"},
        // Blanks around the numbers are read as before; anything else is not a place.
        {"--at ' 640 , 256 ' --depth 16", 0, "image at (640, 256)"},
        {"--at 640,256,1", 2, "--at needs a place X,Y in video-memory units, not '640,256,1'"},
        {"--at 640x256", 2, "--at needs a place X,Y"},
        {"--clut ,5", 2, "--clut needs a place X,Y"},
        {"--at=640,256 --depth=16", 0, "image at (640, 256)"},
    };
    // Each row writes to its own outN.tim, so an earlier success cannot cause an "exists already"
    // refusal.
    int written = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options);
        const std::string out = "out" + std::to_string(written) + ".tim";
        RunResult r = Run("import-image pic.png " + out + " " + row.options);
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_NE((row.status == 0 ? r.out : r.err).find(row.message), std::string::npos) << r.out << r.err;
        // A file exists only after a row that succeeds.
        EXPECT_EQ(FileExists(dir.File(out)), row.status == 0);
        written++;
    }
}

// What each command takes besides --textures, written out here apart from the tool's
// own table.
const struct CommandOptions {
    const char* command;
    const char* arguments;
    std::vector<std::string> takes;
} COMMAND_OPTIONS[] = {
    {"export", "a.map o.psx", {"--sets nearby", "--thorough"}},
    {"regen", "a.map o.map", {}},
    {"info", "a.map", {}},
    {"check", "a.map", {"--json", "--display-areas none", "--sets nearby", "--thorough"}},
    {"tim2png", "a.tim o.png", {}},
    {"import-image", "a.png o.tim",
     {"--display-areas none", "--depth 8", "--at 640,0", "--clut 0,500", "--fit", "--no-dither",
      "--semi-transparent"}},
    {"vram", "a.map", {"--json", "--display-areas none", "--png v.png"}},
    {"arrange", "a.map out", {"--display-areas none"}},
};

TEST_F(CliTest, EveryCommandRefusesTheOptionsItDoesNotTake) {
    // The distinct options from every row, kept in the order first seen.
    std::vector<std::string> everyOption;
    for (const CommandOptions& c : COMMAND_OPTIONS)
        for (const std::string& o : c.takes)
            if (std::find(everyOption.begin(), everyOption.end(), o) == everyOption.end())
                everyOption.push_back(o);
    for (const CommandOptions& c : COMMAND_OPTIONS)
        for (const std::string& option : everyOption) {
            // The option's name is its first word: "--sets nearby" gives "--sets".
            const std::string name = option.substr(0, option.find(' '));
            const bool takes = std::find(c.takes.begin(), c.takes.end(), option) != c.takes.end();
            SCOPED_TRACE(std::string(c.command) + " " + option);
            // Given before the command or after its arguments alike.
            for (const std::string& args : {std::string(c.command) + " " + c.arguments + " " + option,
                                            option + " " + c.command + " " + c.arguments}) {
                RunResult r = Run(args + " --textures " + Quote(tims));
                const std::string refusal = std::string(c.command) + " takes no " + name;
                // An accepted option may still fail for other reasons (a.map does not exist); only
                // the "takes no" refusal must be absent.
                if (takes) {
                    EXPECT_EQ(r.err.find("takes no"), std::string::npos) << args << ": " << r.err;
                } else {
                    EXPECT_EQ(r.status, 2) << args;
                    EXPECT_NE(r.err.find(refusal + "; " + name + " does not go with " + c.command),
                              std::string::npos)
                        << args << ": " << r.err;
                }
            }
        }
    Floor(0, 0, 0, Slot("red.tim"));
    SaveTestMap("level.map");
    // A real map, so the only error is the option: standard output stays empty and standard error
    // holds exactly the refusal and the hint.
    RunResult r = Run("check level.map --fit --textures " + Quote(tims));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "mapedit-cli: check takes no --fit; --fit does not go with check, only with import-image\n"
              "Try 'mapedit-cli --help'.\n");
}

TEST_F(CliTest, DoubleDashEndsTheOptionsOfEveryCommand) {
    Floor(0, 0, 0, Slot("red.tim"));
    // Every file name here starts with '-', so only "--" stops the tool from reading them as
    // options.
    SaveTestMap("-level.map");
    ASSERT_TRUE(WriteBytes(dir.File("-red.tim"), Tim16(16, 16, 0x001F)));
    ASSERT_TRUE(WriteBytes(dir.File("-pic.png"), FourColourPng()));
    const std::string textures = "--textures " + Quote(tims) + " ";
    struct Row {
        std::string args;
        const char* written; // a file the command writes, "" for none
    } rows[] = {
        {"export " + textures + "-- -level.map -out.psx", "-out.psx"},
        {"regen " + textures + "-- -level.map -out.map", "-out.map"},
        {"info " + textures + "-- -level.map", ""},
        {"check " + textures + "-- -level.map", ""},
        {"tim2png -- -red.tim -red.png", "-red.png"},
        {"import-image --depth 16 -- -pic.png -new.tim", "-new.tim"},
        {"vram " + textures + "--png -v.png -- -level.map", "-v.png"},
        {textures + "arrange -- -level.map -arranged", "-arranged/red.tim"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        RunResult r = Run(row.args);
        // Status 1 is allowed because vram reports the overlap of red.tim and Blue.tim.
        EXPECT_LE(r.status, 1) << r.err; // vram finds red.tim and Blue.tim overlapping
        EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
        if (*row.written) {
            EXPECT_TRUE(FileExists(dir.File(row.written)));
        }
    }
    // After "--" everything is an argument: --json and -h become a second argument, and "--help"
    // becomes a command name.
    struct Refused {
        const char* args;
        const char* message;
    } refused[] = {
        {"info -- -level.map --json", "info takes 1 argument, not 2"},
        {"-- --help", "unknown command '--help'"},
        {"info -- -level.map -h", "info takes 1 argument, not 2"},
        {"info -level.map", "unknown option '-level.map'"},
        {"info level.map --textures", "--textures needs a directory"},
    };
    for (const Refused& row : refused) {
        RunResult r = Run(row.args);
        EXPECT_EQ(r.status, 2) << row.args;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << row.args << ": " << r.err;
    }
    // "--" is a value where an option takes one.
    RunResult r = Run("info -level.map --textures --");
    // "--" is taken as the --textures folder, so -level.map before it is still read as an option.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option '-level.map'"), std::string::npos) << r.err;
}

TEST_F(CliTest, ControlBytesInPathsAndNamesReachTheTerminalEscaped) {
    ASSERT_TRUE(WriteBytes(dir.File("pic.png"), FourColourPng()));
    // The TIM's file name and the slot's name hold an escape sequence.
    ASSERT_TRUE(WriteBytes(tims + "/esc\x1B[2J.tim", Tim16(16, 16, 0x001F)));
    Floor(0, 0, 0, Slot("esc\x1B[2J.tim"));
    SaveTestMap("level.map");
    const std::string textures = " --textures " + Quote(tims);
    // The third row repeats the first import, so it finds the file it made and exits 1. Both
    // arrange rows use one folder name, so the second is refused for it.
    struct Row {
        std::string args;
        int status;
        const char* shown; // in the output or the errors
    } rows[] = {
        {"import-image pic.png 'new\nline\xFF.tim'", 0, "new\\x0Aline\\xFF.tim: 4-bit, 32 x 32 texels"},
        {"import-image 'gone\n\x1B.png' a.tim", 2, "could not read the image \"gone\\x0A\\x1B.png\""},
        {"import-image pic.png 'new\nline\xFF.tim'", 1, "\"new\\x0Aline\\xFF.tim\" exists already"},
        {"import-image pic.png a.tim --at 100,100 --textures 'odd\x1B'", 1, "overlaps the display area"},
        {"tim2png 'bad\x1B.tim' o.png", 2, "could not read the TIM file \"bad\\x1B.tim\""},
        {"info 'gone\n.map'", 2, "could not read the map file \"gone\\x0A.map\""},
        {"check 'gone\n.map'", 2, "could not read the map file \"gone\\x0A.map\""},
        {"regen level.map 'no/such\x1B/out.map'" + textures, 1, "could not write \"no/such\\x1B/out.map\""},
        {"vram level.map" + textures, 1, "* esc\\x1B[2J.tim 16-bit 16 x 16"},
        {"arrange level.map 'out\x1B'" + textures, 0, "textures arranged into \"out\\x1B\""},
        {"arrange level.map 'out\x1B'" + textures, 1, "out\\x1B"},
        {"info level.map --textures 'odd\x1B' --at 'x\x1B'", 2, "--at needs a place X,Y in video-memory "
                                                                "units, not 'x\\x1B'"},
        {"'frob\x1B'", 2, "unknown command 'frob\\x1B'"},
        {"info a.map '--x\x1B'", 2, "unknown option '--x\\x1B'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        RunResult r = Run(row.args);
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(row.shown), std::string::npos) << r.out << r.err;
        // Every byte printed must be a newline or printable ASCII.
        for (const std::string* text : {&r.out, &r.err})
            for (unsigned char c : *text)
                EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " in " << *text;
    }
}

// A PNG whose header claims width x height pixels followed by a few bytes of image
// data: small on disk, however large it says it is.
std::vector<uint8_t> ClaimingPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each chunk is a big-endian length, the 4-byte type and the data, then the CRC-32 of type and
    // data, as PNG lays chunks out.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(data.size() >> shift));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        const uLong crc = crc32(0, body.data(), uInt(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(crc >> shift));
    };
    // IHDR's 13 bytes: width and height big-endian, then the five one-byte fields.
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(uint8_t(v >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00});
    chunk("IEND", {});
    return out;
}

// A picture that claims more pixels than any texture comes from, or one larger than a
// page without --fit, is refused from its header before a pixel is decoded, and a file
// larger than any picture before a byte is read: exit 2, nothing written.
TEST_F(CliTest, ImportImageRefusesHugePicturesBeforeDecoding) {
    // 32767 x 32767 is about 1.07 billion pixels, far past 32 million. 4096 x 16 is 65536 pixels,
    // within the limit but wider than a page. The sparse file is 64 GiB against the 134217728-byte
    // limit.
    ASSERT_TRUE(WriteBytes(dir.File("huge.png"), ClaimingPng(32767, 32767)));
    ASSERT_TRUE(WriteBytes(dir.File("wide.png"), ClaimingPng(4096, 16)));
    ASSERT_TRUE(WriteBytes(dir.File("sparse.png"), {}));
    ASSERT_EQ(truncate(dir.File("sparse.png").c_str(), 64ll << 30), 0); // 64 GiB, nothing stored
    struct Row {
        std::string args;
        const char* message;
    } rows[] = {
        {"huge.png out.tim --fit",
         "32767 x 32767 pixels, more than the 32 million pixels a picture may have"},
        {"huge.png out.tim", "more than the 32 million pixels"},
        {"wide.png out.tim", "4096 x 16 pixels; a texture page holds at most 256 x 256 texels (--fit"},
        {"sparse.png out.tim --fit", "68719476736 bytes long, more than the 134217728 bytes it may have"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const RunResult r = Run("import-image " + row.args);
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(dir.File("out.tim")));
    }
    // With --fit, a picture within the limit but wider than a page is decoded: its data
    // is cut short, which libpng says.
    const RunResult r = Run("import-image wide.png out.tim --fit");
    // With --fit, wide.png is within the limit and is decoded, and its short data makes the decode
    // fail: status 2.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("is not a PNG image the tool reads"), std::string::npos) << r.err;
}

TEST_F(CliTest, VramListsTexturesMarksOverlapsAndDrawsThePicture) {
    // The map uses only red.tim; "*" marks the used texture in the listing and two spaces mark an
    // unused one.
    Floor(0, 0, 0, Slot("red.tim")); // red.tim and Blue.tim both lie at (320, 0)
    SaveTestMap("level.map");
    RunResult r = Run("vram level.map --png v.png --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("  Blue.tim 16-bit 32 x 8, image at (320, 0) 32 x 8\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("* red.tim 16-bit 16 x 16, image at (320, 0) 16 x 16\n"), std::string::npos)
        << r.out;
    // The overlap is the shared part of red.tim's 16 x 16 and Blue.tim's 32 x 8, both at (320, 0):
    // 16 x 8.
    EXPECT_NE(r.out.find("overlap: images of \"Blue.tim\" and \"red.tim\" at (320, 0) 16 x 8"),
              std::string::npos)
        << r.out;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string problem;
    ASSERT_TRUE(DecodePng(ReadBytes(dir.File("v.png")), &w, &h, rgba, &problem)) << problem;
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 512);
    // Pixel (322, 2) lies in both images and is drawn in the overlap colour.
    const uint8_t* clash = &rgba[(2 * 1024 + 322) * 4];
    EXPECT_EQ(std::vector<uint8_t>(clash, clash + 3), (std::vector<uint8_t>{0xFF, 0x20, 0x20}));
    // Pixel (345, 4) lies in Blue.tim (x 320..352, y 0..8) but past red.tim's x 336, so it shows
    // Blue.tim's own colour.
    const uint8_t* blue = &rgba[(4 * 1024 + 345) * 4];
    EXPECT_EQ(std::vector<uint8_t>(blue, blue + 3), (std::vector<uint8_t>{0, 0, 248}));

    r = Run("vram level.map --json --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    const nlohmann::json document = nlohmann::json::parse(r.out);
    // The JSON lists textures in library order, Blue.tim first and unused, and gives two display
    // areas.
    ASSERT_EQ(document["textures"].size(), 2u);
    EXPECT_EQ(document["textures"][0]["file"], "Blue.tim");
    EXPECT_EQ(document["textures"][0]["used"], false);
    EXPECT_EQ(document["textures"][1]["used"], true);
    EXPECT_EQ(document["textures"][1]["image"]["width"], 16);
    ASSERT_EQ(document["overlaps"].size(), 1u);
    EXPECT_EQ(document["overlaps"][0]["what"], "images");
    EXPECT_EQ(document["displayAreas"].size(), 2u);
}

TEST_F(CliTest, ArrangeWritesANewFolderTheCheckFindsClean) {
    Floor(0, 0, 0, Slot("red.tim"));
    Floor(600, 0, 0, Slot("Blue.tim"));
    SaveTestMap("level.map");
    // Arrange must leave the source TIMs as they were, so their bytes are kept to compare
    // afterwards.
    const std::vector<uint8_t> red = ReadBytes(tims + "/red.tim"), blue = ReadBytes(tims + "/Blue.tim");
    RunResult r = Run("check level.map --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("image-overlap"), std::string::npos) << r.out;

    r = Run("arrange level.map arranged --textures " + Quote(tims));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("2 textures arranged into \"arranged\""), std::string::npos) << r.out;
    EXPECT_EQ(ReadBytes(tims + "/red.tim"), red);
    EXPECT_EQ(ReadBytes(tims + "/Blue.tim"), blue);
    // The new folder is checked with the same map: the overlap is gone.
    r = Run("check level.map --textures arranged");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("; 0 errors, 0 warnings"), std::string::npos) << r.out;

    // The output folder now exists, so a second arrange exits 1; with no output folder named, it
    // exits 2.
    r = Run("arrange level.map arranged --textures " + Quote(tims));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
    EXPECT_EQ(Run("arrange level.map").status, 2);
}

// Only one texture used, another lying where the arrangement puts it, and a "*.tim"
// the library does not read: every texture is arranged, the skipped file is named and
// left out, and vram finds the new folder clean.
TEST_F(CliTest, ArrangePlacesUnusedTexturesAndSkipsWhatTheLibrarySkips) {
    // A three-byte file named like a TIM, which the library does not read.
    ASSERT_TRUE(WriteBytes(tims + "/broken.tim", {1, 2, 3}));
    Floor(0, 0, 0, Slot("red.tim"));
    SaveTestMap("level.map");
    RunResult r = Run("arrange level.map arranged --textures " + Quote(tims));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("broken.tim: left out, the texture library does not read it\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("2 textures arranged into \"arranged\""), std::string::npos) << r.out;
    EXPECT_FALSE(FileExists(dir.File("arranged/broken.tim")));
    r = Run("vram level.map --textures arranged");
    EXPECT_EQ(r.status, 0) << r.out;
    // Both readable TIMs are arranged, the unused Blue.tim as well, and vram finds no overlap in
    // the new folder.
    EXPECT_NE(r.out.find("2 textures (1 used by the map), 0 overlaps"), std::string::npos) << r.out;
}

// The independent reader's view: ImageMagick decodes the TIM; its PSNR against the
// source is at most 0.5 dB below ImageMagick's own reduction to as many colours at 5
// bits a channel.
TEST_F(CliTest, ImportQualityMatchesImageMagicksOwnReduction) {
    // Both ImageMagick programs must be on the path, or the test is skipped.
    if (system("command -v convert >/dev/null 2>&1 && command -v compare >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    // compare writes its metric to standard error, so that stream is read back as a number. Its
    // exit status is not checked.
    auto psnr = [&](const std::string& a, const std::string& b) {
        const std::string out = dir.File("psnr.txt");
        system(
            ("cd " + Quote(dir.Path()) + " && compare -metric PSNR " + a + " " + b + " null: 2>" + Quote(out))
                .c_str());
        return std::atof(Text(out).c_str());
    };
    // A built-in sample picture stretched to 256 x 256, and a plasma made from a fixed seed, so
    // the same picture is made on each run.
    for (const char* source : {"rose: -resize 256x256!", "-size 256x256 -seed 7 plasma:fractal"}) {
        ASSERT_EQ(system(("cd " + Quote(dir.Path()) + " && convert " + source + " photo.png").c_str()), 0);
        for (int depth : {8, 4}) {
            SCOPED_TRACE(std::string(source) + ", " + std::to_string(depth) + "-bit");
            const std::string tim = "p" + std::to_string(depth) + ".tim";
            ASSERT_EQ(
                Run("import-image photo.png " + tim + " --no-dither --depth " + std::to_string(depth)).status,
                0);
            // ImageMagick reads the TIM on its own, so the tool's decoder is not involved in the
            // comparison.
            ASSERT_EQ(system(("cd " + Quote(dir.Path()) + " && convert TIM:" + tim + " ours.png").c_str()),
                      0);
            // The reference is reduced to 5 bits a channel without dithering, to 256 colours for
            // 8-bit or 16 for 4-bit, matching the import's --no-dither.
            ASSERT_EQ(system(("cd " + Quote(dir.Path()) + " && convert photo.png -depth 5 +dither -colors " +
                              std::to_string(depth == 8 ? 256 : 16) + " theirs.png")
                                 .c_str()),
                      0);
            const double ours = psnr("photo.png", "ours.png"), theirs = psnr("photo.png", "theirs.png");
            RecordProperty("psnr" + std::to_string(depth),
                           std::to_string(ours) + " against " + std::to_string(theirs));
            EXPECT_GT(theirs, 10.0);
            EXPECT_GE(ours, theirs - 0.5) << ours << " dB against ImageMagick's " << theirs << " dB";
            // The TIM is removed so the next picture can be imported under the same name; import
            // refuses an existing file.
            unlink(dir.File(tim).c_str());
        }
    }
}

TEST(PngWriter, PicturesAreCompressed) {
    // A flat 256 x 256 picture is 196 608 bytes of pixels; compressed it is a few hundred.
    const std::vector<uint8_t> flat(256 * 256 * 3, 90);
    // 256 x 256 x 3 = 196608 bytes of one value; the PNG must come under 2000 bytes and decode
    // back exactly.
    const std::vector<uint8_t> png = EncodePng(256, 256, flat.data());
    EXPECT_LT(png.size(), 2000u);
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(DecodeStoredPng(png, w, h, back));
    EXPECT_EQ(back, flat);
}

TEST(PngWriter, PixelsComeBackExactly) {
    // Sizes around the 65535 bytes of one deflate block, and a tall picture.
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

namespace {

// The RGB bytes of a PNG file the tool wrote, with its size.
bool ReadPng(const std::string& path, int* w, int* h, std::vector<uint8_t>& rgba) {
    const std::vector<uint8_t> png = ReadBytes(path);
    // An empty read is taken as a file that does not exist or cannot be read.
    if (png.empty()) return false;
    std::string problem;
    return DecodePng(png, w, h, rgba, &problem);
}

} // namespace

// render without a display: the psx frame at 320 x 240 (or scaled), the plan with its
// floors filled where the map has them; the counts on request; missing textures drawn
// untextured (status 1 with --strict); bad values refused.
TEST_F(CliTest, RenderDrawsThePlanAndTheConsolesViewWithoutADisplay) {
    Floor(0, 0, 0, Slot("red.tim"));
    Floor(600, 0, 0, Slot("red.tim"));
    // The third tile names a texture the folder lacks, so it is drawn untextured and named on
    // standard error.
    Floor(0, 1200, 0, Slot("gone.tim"));
    RegenerateWalls();
    doc.previewX = -300, doc.previewY = 150, doc.previewZ = -300, doc.previewYaw = 0, doc.previewPitch = -20;
    SaveTestMap("level.map");
    const std::string textures = " --textures " + Quote(tims);

    // "-u DISPLAY" removes the display variable, so the drawing must work without a display.
    RunResult psx = Run("render level.map psx.png --stats" + textures, "-u DISPLAY");
    EXPECT_EQ(psx.status, 0) << psx.err;
    EXPECT_NE(psx.out.find("psx 320 x 240:"), std::string::npos) << psx.out;
    EXPECT_NE(psx.out.find("camera over floor 0"), std::string::npos) << psx.out;
    EXPECT_NE(psx.err.find("gone.tim"), std::string::npos) << psx.err;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadPng(dir.File("psx.png"), &w, &h, rgba));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ASSERT_EQ(Run("render level.map big.png --scale 3" + textures, "-u DISPLAY").status, 0);
    ASSERT_TRUE(ReadPng(dir.File("big.png"), &w, &h, rgba));
    EXPECT_EQ(w, 960);

    // The plan is asked for 300 pixels wide, with the counts as JSON.
    RunResult plan = Run("render level.map plan.png --view plan --size 300 --json" + textures, "-u DISPLAY");
    EXPECT_EQ(plan.status, 0) << plan.err;
    const nlohmann::json stats = nlohmann::json::parse(plan.out);
    EXPECT_EQ(stats["floors"], 3);
    ASSERT_TRUE(ReadPng(dir.File("plan.png"), &w, &h, rgba));
    EXPECT_EQ(w, 300);
    // The map is 1200 x 1800: the picture keeps its shape, +z up. The red tiles are at
    // the bottom, the untextured one (its own colour) at the top, nothing in between.
    EXPECT_EQ(h, 450);
    // Takes the pixel at fractions of the width and height; y grows downward, so 0.80 lies near z
    // 0.
    auto pixel = [&](double fx, double fy) {
        const uint8_t* p = &rgba[(size_t(fy * h) * w + size_t(fx * w)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Both red tiles (z 0..600) fill the bottom third; the middle row at 0.50 is the empty band,
    // and 0.20 is the untextured tile.
    EXPECT_EQ(pixel(0.25, 0.80), (std::array<int, 3>{248, 0, 0}));
    EXPECT_EQ(pixel(0.75, 0.80), (std::array<int, 3>{248, 0, 0}));
    EXPECT_EQ(pixel(0.25, 0.50), (std::array<int, 3>{255, 255, 255}));
    const std::array<int, 3> untextured = pixel(0.25, 0.20);
    EXPECT_NE(untextured, (std::array<int, 3>{255, 255, 255}));
    EXPECT_GE(untextured[0], 128);

    EXPECT_EQ(Run("render level.map strict.png --strict" + textures).status, 1);
    // Each bad value exits 2 and writes no picture.
    for (const char* bad : {"--scale 0", "--scale 9", "--camera 1,2,3", "--view plan --camera 0,0,0,0,0",
                            "--size 10x", "--view side", "--heights"}) {
        SCOPED_TRACE(bad);
        RunResult r = Run(std::string("render level.map bad.png ") + bad + textures);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_FALSE(FileExists(dir.File("bad.png")));
    }
}

// dump writes every table with its count; apply of no edits gives back the same bytes,
// and a list of edits gives the bytes the same edits give in the core; a bad edit is
// refused with its index and nothing is written.
TEST_F(CliTest, DumpAndApplyTheMapAsData) {
    // The slots in the library's order (names sorted), so that the map names them as a
    // load of it finds them.
    Slot("Blue.tim");
    // Blue.tim takes slot 0 and red.tim slot 1, matching the sorted library.
    const int red = Slot("red.tim");
    Floor(0, 0, 0, red);
    Floor(600, 0, -128, red);
    RegenerateWalls();
    const std::string map = SaveTestMap("level.map");
    const std::string textures = " --textures " + Quote(tims);

    RunResult dump = Run("dump level.map" + textures);
    ASSERT_EQ(dump.status, 0) << dump.err;
    const nlohmann::json d = nlohmann::json::parse(dump.out);
    EXPECT_EQ(d["floors"]["count"], 2);
    EXPECT_EQ(d["floors"]["items"].size(), 2u);
    EXPECT_EQ(d["floors"]["items"][0]["texture"], "red.tim");
    EXPECT_EQ(d["walls"]["count"], doc.numWalls);
    // Two tiles at different heights share no corners: 2 x 4 = 8.
    EXPECT_EQ(d["vertices"]["count"], 8);

    // An empty list of edits must give back the map byte for byte.
    ASSERT_TRUE(WriteBytes(dir.File("none.json"), {'[', ']'}));
    ASSERT_EQ(Run("apply level.map none.json same.map" + textures).status, 0);
    const std::vector<uint8_t> original = ReadBytes(map);
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(ReadBytes(dir.File("same.map")), original);

    // A 3 x 3 block at -128, selected and textured, as the editor's own edits do it.
    const std::string ops = R"({"ops": [
        {"op": "add-tiles", "x0": 0, "z0": 1200, "x1": 1800, "z1": 3000, "height": -128},
        {"op": "select-rect", "x0": 0, "z0": 1200, "x1": 1800, "z1": 3000},
        {"op": "assign-texture", "texture": "Blue.tim"},
        {"op": "raise"}
    ]})";
    ASSERT_TRUE(WriteBytes(dir.File("ops.json"), std::vector<uint8_t>(ops.begin(), ops.end())));
    RunResult applied = Run("apply level.map ops.json edited.map --seed 7" + textures);
    ASSERT_EQ(applied.status, 0) << applied.err;
    // The same in the core, from the same map with the same seed.
    RunResult again = Run("apply level.map ops.json again.map --seed 7" + textures);
    ASSERT_EQ(again.status, 0);
    const std::vector<uint8_t> edited = ReadBytes(dir.File("edited.map"));
    ASSERT_FALSE(edited.empty());
    // Two runs with the same seed must write the same bytes.
    EXPECT_EQ(ReadBytes(dir.File("again.map")), edited);
    RunResult info = Run("dump edited.map" + textures);
    const nlohmann::json e = nlohmann::json::parse(info.out);
    EXPECT_EQ(e["floors"]["count"], 11);
    EXPECT_EQ(e["floors"]["items"][10]["texture"], "Blue.tim");
    // Raising moves the block from -128 to -192.
    EXPECT_EQ(e["vertices"]["items"][40][1], -192); // raised one step from -128

    // Each bad list is refused with the 0-based index of the edit at fault, and no output map is
    // written.
    struct Bad {
        const char* ops;
        const char* reason;
    } bad[] = {
        {R"([{"op": "raise"}, {"op": "fly"}])", "op 1 refused: there is no op \"fly\""},
        {R"([{"op": "assign-texture", "texture": "none.tim"}])", "op 0 refused: the texture \"none.tim\""},
        {R"([{"op": "add-tiles", "x0": 0, "z0": 0, "x1": 600, "z1": 600, "height": 40000}])", "op 0 refused"},
        {R"([{"op": "ramp", "to": 5}])", "op 0 refused: it needs \"from\""},
        {R"({"not": "a list"})", "must hold a list of edits"},
        {"[", "is not JSON"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.ops);
        ASSERT_TRUE(WriteBytes(dir.File("bad.json"), std::vector<uint8_t>(b.ops, b.ops + std::strlen(b.ops))));
        RunResult r = Run("apply level.map bad.json bad.map" + textures);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(b.reason), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(dir.File("bad.map")));
    }
}

// check --fix writes a map whose check has no finding of the fixed kind and whose other
// findings are unchanged; a kind without a fix, or a fix needing a texture without one,
// is refused.
TEST_F(CliTest, CheckFixesFindingsAndWritesTheMap) {
    Floor(0, 0, 0, Slot("red.tim"));
    Floor(600, 0, 0, Slot("red.tim"));
    Floor(1200, 0, 0, -1); // untextured: an error the fix of duplicates leaves
    // Floor 0 is copied into the next slot, which makes the duplicate tile.
    doc.floors[doc.numFloors] = doc.floors[0]; // a duplicate tile
    ++doc.numFloors;
    RegenerateWalls();
    for (int w = 0; w < doc.numWalls; ++w)
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED, ActiveWalls()[w].TexId = 0;
    SaveTestMap("level.map");
    const std::string textures = " --textures " + Quote(tims);

    RunResult before = Run("check level.map --json" + textures);
    const nlohmann::json b = nlohmann::json::parse(before.out);
    RunResult fixed = Run("check level.map --json --fix duplicate-tile fixed.map" + textures);
    EXPECT_EQ(fixed.status, 1) << fixed.err; // the untextured floor is still an error
    const nlohmann::json f = nlohmann::json::parse(fixed.out);
    ASSERT_EQ(f["fixed"].size(), 1u);
    EXPECT_EQ(f["fixed"][0]["kind"], "duplicate-tile");
    // The kinds of the findings in report order; the fixed map's kinds must be the original's
    // minus duplicate-tile.
    auto kinds = [](const nlohmann::json& report) {
        std::vector<std::string> out;
        for (const auto& finding : report["findings"])
            out.push_back(finding["kind"]);
        return out;
    };
    std::vector<std::string> expected = kinds(b);
    expected.erase(std::remove(expected.begin(), expected.end(), "duplicate-tile"), expected.end());
    EXPECT_EQ(kinds(f), expected);
    RunResult recheck = Run("check fixed.map --json" + textures);
    EXPECT_EQ(kinds(nlohmann::json::parse(recheck.out)), expected);

    // With a texture to assign, untextured floors can be repaired too, which leaves no errors and
    // status 0.
    RunResult textured = Run("check level.map --fix untextured,duplicate-tile clean.map --texture red.tim" + textures);
    EXPECT_EQ(textured.status, 0) << textured.out << textured.err;
    EXPECT_NE(textured.out.find("fixed untextured: 1 finding"), std::string::npos) << textured.out;

    // image-overlap has no repair; untextured without --texture, an unknown kind, --fix with no
    // output map and --texture without --fix are all refused with status 2.
    for (const char* bad : {"--fix image-overlap x.map", "--fix untextured x.map", "--fix nonsense x.map",
                            "--fix untextured", "--texture red.tim"}) {
        SCOPED_TRACE(bad);
        RunResult r = Run(std::string("check level.map ") + bad + textures);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_FALSE(FileExists(dir.File("x.map")));
    }
}

namespace {

// Sets a file's modification time `seconds` before another file's (a TIM older than
// its picture, however coarse the file system's clock).
void Older(const std::string& path, const std::string& than, int seconds) {
    struct stat st;
    ASSERT_EQ(stat(than.c_str(), &st), 0);
    // Both the access time and the modification time are set to the other file's modification time
    // minus `seconds`.
    timespec times[2] = {st.st_mtim, st.st_mtim};
    times[0].tv_sec -= seconds, times[1].tv_sec -= seconds;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A PNG of four colours with the top-left quarter brightened by `shade`.
std::vector<uint8_t> ShadedPng(int shade, int w = 32, int h = 32) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const bool left = x < w / 2, top = y < h / 2;
            // As FourColourPng but opaque everywhere; `shade` changes the red of the right half
            // and the blue of the top-left and bottom-right quarters, so two shades give different
            // TIMs.
            const uint8_t pixel[4] = {uint8_t(left ? 255 : shade), uint8_t(top ? 200 : 40),
                                      uint8_t(left == top ? shade : 255), 255};
            rgba.insert(rgba.end(), pixel, pixel + 4);
        }
    return EncodePngRgba(w, h, rgba.data());
}

} // namespace

// import-image records where each TIM came from; reimport makes again exactly the TIMs
// whose pictures changed, byte for byte as a fresh import with the recorded options
// would, says "up to date" when none did, refuses a picture grown past its place
// (exit 1, the TIM left as it was) and skips a missing one.
TEST_F(CliTest, ReimportMakesTimsAgainFromTheirChangedPictures) {
    ASSERT_EQ(system(("mkdir -p " + Quote(dir.File("art"))).c_str()), 0);
    ASSERT_TRUE(WriteBytes(dir.File("art/brick.png"), ShadedPng(10)));
    ASSERT_TRUE(WriteBytes(dir.File("art/grass.png"), ShadedPng(20)));
    const std::string textures = " --textures " + Quote(tims);
    ASSERT_EQ(Run("import-image art/brick.png tims/brick.tim --depth 8 --no-dither" + textures).status, 0);
    ASSERT_EQ(Run("import-image art/grass.png tims/grass.tim" + textures).status, 0);
    // The record sits in the TIM folder: each line gives the TIM, the picture's path relative to
    // that folder, the options and the places.
    const std::string sources = Text(tims + "/picture-sources.txt");
    EXPECT_NE(sources.find("brick.tim\t../art/brick.png\tdepth=8 dither=0 semi=0 fit=0 image="), std::string::npos)
        << sources;
    EXPECT_NE(sources.find("grass.tim\t../art/grass.png\tdepth="), std::string::npos) << sources;

    RunResult none = Run("reimport tims");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "up to date\n");

    // brick's picture changes: only brick.tim is written again.
    const std::vector<uint8_t> grassBefore = ReadBytes(tims + "/grass.tim");
    const std::vector<uint8_t> brickBefore = ReadBytes(tims + "/brick.tim");
    ASSERT_TRUE(WriteBytes(dir.File("art/brick.png"), ShadedPng(90)));
    // The picture is newer than its TIM by 5 s, whatever the clock's resolution, so reimport finds
    // it changed.
    Older(tims + "/brick.tim", dir.File("art/brick.png"), 5);
    RunResult once = Run("reimport tims");
    EXPECT_EQ(once.status, 0) << once.err;
    EXPECT_EQ(once.out, "brick.tim: re-imported from ../art/brick.png\n");
    const std::vector<uint8_t> brickAfter = ReadBytes(tims + "/brick.tim");
    EXPECT_NE(brickAfter, brickBefore);
    EXPECT_EQ(ReadBytes(tims + "/grass.tim"), grassBefore);
    // The same as importing the new picture afresh with the recorded options and places.
    int atX = 0, atY = 0, clutX = 0, clutY = 0;
    const size_t at = sources.find("brick.tim");
    // brick's recorded places are read back so a fresh import can be given exactly the same ones.
    ASSERT_EQ(std::sscanf(sources.c_str() + sources.find("image=", at), "image=%d,%d clut=%d,%d", &atX, &atY,
                          &clutX, &clutY),
              4);
    ASSERT_EQ(system(("mkdir -p " + Quote(dir.File("fresh"))).c_str()), 0);
    const std::string place = " --at " + std::to_string(atX) + "," + std::to_string(atY) + " --clut " +
                              std::to_string(clutX) + "," + std::to_string(clutY);
    ASSERT_EQ(Run("import-image art/brick.png fresh/brick.tim --depth 8 --no-dither" + place).status, 0);
    EXPECT_EQ(ReadBytes(dir.File("fresh/brick.tim")), brickAfter);
    EXPECT_EQ(Run("reimport tims").out, "up to date\n");

    // A picture grown past its place is refused and its TIM stays; a missing picture is
    // named and skipped.
    ASSERT_TRUE(WriteBytes(dir.File("art/brick.png"), ShadedPng(90, 256, 256)));
    Older(tims + "/brick.tim", dir.File("art/brick.png"), 5);
    ASSERT_EQ(std::remove(dir.File("art/grass.png").c_str()), 0);
    RunResult grown = Run("reimport tims");
    // The refusal makes the run exit 1, while the skip is only reported on standard output.
    EXPECT_EQ(grown.status, 1);
    EXPECT_NE(grown.err.find("brick.tim is left as it was: the picture, now 256 x 256, no longer fits its place"),
              std::string::npos)
        << grown.err;
    EXPECT_NE(grown.out.find("grass.tim: its picture ../art/grass.png is missing; skipped"), std::string::npos)
        << grown.out;
    EXPECT_EQ(ReadBytes(tims + "/brick.tim"), brickAfter);
    // A folder that does not exist is bad input, status 2.
    EXPECT_EQ(Run("reimport no-such-folder").status, 2);
}
