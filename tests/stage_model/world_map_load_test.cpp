/*
 * Tests LoadWorldMap, which reads the world map file into a cEdWorldMap and shows one message box
 * on the active port when the file cannot be used. The fixture installs a RecordingPort and
 * creates the data folder. Each test saves or hand-writes a map file there, loads it, then checks
 * the map and the recorded boxes. A failed load must leave the target map untouched.
 */
#include "stage_model/world_map_load.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "data/file_tree.h"
#include "platform/text_encoding.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

class WorldMapLoad : public ReportLogTest {
protected:
    // port_ is installed before any load so that its boxes list captures the failure message.
    void SetUp() override {
        ReportLogTest::SetUp();
        SetActivePort(&port_);
        std::filesystem::create_directories("data");
    }

    // A map the player can use: ten chips and a stage entrance.
    static cEdWorldMap Playable() {
        cEdWorldMap map;
        map.Chips.resize(10);
        // Cell (4, 2) holds chip 7, below the ten chips, and the single point stands on that same
        // cell.
        map.Cells[map.CellIndex(4, 2)] = 7;
        map.Points.resize(1);
        map.Points[0].X = 4;
        map.Points[0].Y = 2;
        map.Points[0].Variants[0].StageFile = "data\\stg4\\s01.stg4";
        return map;
    }

    RecordingPort port_;
};

TEST_F(WorldMapLoad, AGoodFileReplacesTheMap) {
    cEdWorldMap stored = Playable();
    ASSERT_TRUE(stored.Save("data/WorldMap.dat"));
    cEdWorldMap map;
    // The requested name differs from the saved one in case and separator, yet the file is found.
    ASSERT_TRUE(LoadWorldMap(map, "data\\worldmap.DAT"));
    EXPECT_TRUE(port_.boxes.empty());
    EXPECT_EQ(map.Chips.size(), 10u);
    EXPECT_EQ(map.Cells[map.CellIndex(4, 2)], 7);
    ASSERT_NE(map.PointAt(4, 2), nullptr);
    // Stage file s01.stg4 gives the key data\stg4\s01., matched with no entry variable.
    EXPECT_TRUE(map.HasStagePoint("data\\stg4\\s01.", 0, 0, 0));
}

TEST_F(WorldMapLoad, AFileThatCannotBeUsedIsReportedAndLeavesTheMapAsItWas) {
    struct Case {
        const char* what;
        std::function<void(cEdWorldMap&)> damage;  // null: no file at all
        uint32_t version = CurrentVersion;
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"too new", [](cEdWorldMap&) {}, CurrentVersion + 1},
        {"row pitch that disagrees with the width", [](cEdWorldMap& m) { m.RowPitch = 16; }},
        {"cells short of the grid", [](cEdWorldMap& m) { m.Cells.resize(m.Cells.size() - 1); }},
        {"width of 0", [](cEdWorldMap& m) { m.Width = 0; }},
        {"most negative sizes", [](cEdWorldMap& m) { m.Width = m.Height = INT32_MIN; }},
        {"no chips", [](cEdWorldMap& m) { m.Chips.clear(); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("data/WorldMap.dat");
        // The version word goes first, then the map record, so each file differs from a playable
        // one only in the chosen fault.
        if (c.damage) {
            cEdWorldMap stored = Playable();
            c.damage(stored);
            RecordWriter out;
            out.WriteU32(c.version);
            stored.Write(out);
            ASSERT_TRUE(WriteFileAtomically("data/WorldMap.dat", out.Bytes()));
        }
        port_.boxes.clear();
        // The target starts with StartX 3 and ten chips, so any partial read would show up as a
        // change.
        cEdWorldMap map = Playable();
        map.StartX = 3;
        EXPECT_FALSE(LoadWorldMap(map, "data\\WorldMap.dat")) << c.what;
        ASSERT_EQ(port_.boxes.size(), 1u) << c.what;
        // Exactly one box per failure, naming the path as it was requested.
        EXPECT_EQ(port_.boxes[0].textUtf8, "data\\WorldMap.dat のロードに失敗！") << c.what;
        EXPECT_EQ(map.StartX, 3) << c.what;
        EXPECT_EQ(map.Chips.size(), 10u) << c.what;
    }
}

}  // namespace
}  // namespace qm::test
