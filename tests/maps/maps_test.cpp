// The built map files against the named cells and story rules, and the
// checker's own teeth: mutated maps must fail naming the cell.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "map_check.h"
#include "map_grid.h"
#include "tile_colours.h"
#include "src/platform/png/png_io.h"

namespace {

nlohmann::json Rules() {
  std::ifstream in(std::string(PARVELIN_SOURCE_DIR) + "/data/maps/cells.json");
  return nlohmann::json::parse(in);
}

maps::MapSet BuiltMaps(const nlohmann::json& rules) {
  maps::MapSet set;
  std::vector<maps::Failure> failures;
  EXPECT_TRUE(maps::LoadMapFiles(rules, PARVELIN_GAME_DIR, set, failures));
  for (const auto& f : failures) ADD_FAILURE() << f.Describe(0);
  return set;
}

std::string All(const std::vector<maps::Failure>& failures, const nlohmann::json& rules) {
  std::string s;
  for (const auto& f : failures) s += f.Describe(rules[f.map]["width"].get<int>()) + "\n";
  return s;
}

TEST(Maps, EveryBuiltMapPassesTheChecker) {
  const auto rules = Rules();
  const auto set = BuiltMaps(rules);
  ASSERT_EQ(set.size(), rules.size());
  const auto failures = maps::CheckAll(rules, set);
  EXPECT_TRUE(failures.empty()) << All(failures, rules);
}

TEST(Maps, MinimapMatchesTheWorldMapCellForCell) {
  const auto rules = Rules();
  const auto set = BuiltMaps(rules);
  ASSERT_TRUE(set.count("mainmap"));
  const maps::MapGrid& world = set.at("mainmap");
  png_io::Pixels picture;
  ASSERT_TRUE(png_io::ReadFile(std::string(PARVELIN_GENERATED_DIR) + "/minimap.png", picture));
  ASSERT_EQ(picture.width, 200);
  ASSERT_EQ(picture.height, 150);
  int wrong = 0;
  for (int c = 0; c < world.Size(); ++c)
    if (picture.data[static_cast<size_t>(c)] != maps::WorldTileColour(world.At(c)) && ++wrong <= 3)
      ADD_FAILURE() << "minimap pixel of cell " << c << " does not show tile " << world.At(c);
  EXPECT_EQ(wrong, 0);
  // Each tile code has a colour of its own, so the picture tells them apart.
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b) EXPECT_NE(maps::WorldTileColour(a), maps::WorldTileColour(b)) << a << " " << b;
}

struct Mutation {
  const char* map;
  std::vector<std::pair<int, int>> cells;  // cell := digit
  int failing_cell;
  const char* rule_part;
  const char* failing_map = nullptr;  // when the rule lives on a twin map
};

void PrintTo(const Mutation& m, std::ostream* os) { *os << m.map << " cell " << m.failing_cell; }

class MutatedMap : public ::testing::TestWithParam<Mutation> {};

TEST_P(MutatedMap, FailsNamingTheCell) {
  const Mutation& m = GetParam();
  const auto rules = Rules();
  auto set = BuiltMaps(rules);
  ASSERT_TRUE(set.count(m.map));
  for (auto [cell, digit] : m.cells) set[m.map].Set(cell, digit);
  const auto failures = maps::CheckAll(rules, set);
  const std::string failing_map = m.failing_map ? m.failing_map : m.map;
  bool named = false;
  for (const auto& f : failures)
    named = named || (f.map == failing_map && f.cell == m.failing_cell && f.rule.find(m.rule_part) != std::string::npos);
  EXPECT_TRUE(named) << "expected " << failing_map << " cell " << m.failing_cell << " \"" << m.rule_part
                     << "\", got:\n"
                     << All(failures, rules);
}

INSTANTIATE_TEST_SUITE_P(
    Checker, MutatedMap,
    ::testing::Values(
        // The First Town's house moved one cell east on the world map.
        Mutation{"mainmap", {{4426, 0}, {4427, 6}}, 4427, "may occur only at"},
        Mutation{"mainmap", {{4426, 0}, {4427, 6}}, 4426, "allowed"},
        // The desert town walled in by water: the story path is cut.
        Mutation{"mainmap", {{23445, 1}, {23644, 1}, {23646, 1}, {23845, 1}}, 23645, "not reachable"},
        // The south-east cave walkable before the king opens it.
        Mutation{"mainmap", {{25047, 4}}, 25047, "reachable, but must not be"},
        // The forest boss's examining cell closed off.
        Mutation{"dang1", {{888, 1}, {890, 1}, {989, 1}}, 889, "not reachable"},
        // A hole beside the storeroom door: the trap no longer shuts the hero in.
        Mutation{"kyuden2f", {{1015, 1}, {1055, 1}}, 1096, "must not be"},
        // Stairs on the ground floor without their twin upstairs.
        Mutation{"kyuden1f", {{564, 1}}, 564, "must match"},
        // A second figure beside a talk position, or beside the sign's reading cell.
        Mutation{"kyuden1f", {{777, 4}}, 776, "beside it"},
        Mutation{"mati1", {{708, 4}}, 709, "beside it"},
        // The well's sealed door left open in the file.
        Mutation{"dang3b2", {{2369, 1}}, 1889, "must not be"},
        // The north room's way in moved so that it crosses its second trick floor.
        Mutation{"dang3b2", {{14 * 60 + 28, 0}, {15 * 60 + 29, 1}}, 629, "not reachable"},
        // A stray trap floor outside the sixteen.
        Mutation{"dang3b2", {{17 * 60 + 27, 7}}, 17 * 60 + 27, "may occur only at"},
        // The guardian's corridor walled: no warp leads to his side any more.
        Mutation{"dang3b3", {{34 * 60 + 29, 0}}, 1888, "none of"},
        // A layer switch gone from layer 7 (its twin in layer 6 still works).
        Mutation{"dang5m2", {{1090, 0}}, 1090, "must hold digit 4"},
        // Rock across the climb to the diamond's chamber in layer 7.
        Mutation{"dang5m2", {{8 * 70 + 58, 0}, {8 * 70 + 59, 0}}, 263, "none of", "dang5m1"},
        // A passable cell on a town's rim (a town treats the outside as open).
        Mutation{"mati1", {{40, 0}}, 40, "rim"},
        // The face woods' only way north blocked by a tablet nobody can answer.
        Mutation{"dang4", {{746, 0}}, 746, "holds 0"}));

TEST(MapFile, HeaderIsTagEightAndLittleEndianCount) {
  maps::MapGrid g;
  std::string error;
  std::string src = "# a comment\nsize 300 1\n" + std::string(300, '7') + "\n";
  ASSERT_TRUE(maps::ParseSource(src, g, error)) << error;
  const auto bytes = maps::EncodeMapFile(g);
  ASSERT_EQ(bytes.size(), 304u);
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 300 & 0xFF);
  EXPECT_EQ(bytes[3], 300 >> 8);
  EXPECT_EQ(bytes[4], '7');

  maps::MapGrid back;
  EXPECT_TRUE(maps::DecodeMapFile(bytes, 300, 1, back, error)) << error;
  EXPECT_EQ(back.cells, g.cells);
  EXPECT_FALSE(maps::DecodeMapFile(bytes, 299, 1, back, error));  // wrong count
  auto bad_tag = bytes;
  bad_tag[0] = 9;
  EXPECT_FALSE(maps::DecodeMapFile(bad_tag, 300, 1, back, error));
}

TEST(MapSource, RejectsRowsOfTheWrongShape) {
  struct Case {
    const char* text;
    const char* message_part;
  };
  const Case cases[] = {
      {"size 3 2\n123\n12\n", "line 3"},     // short row
      {"size 3 2\n123\n12a\n", "not a digit"},
      {"size 3 2\n123\n", "only 1 rows"},
      {"size 3 1\n123\n456\n", "more than 1 rows"},
      {"123\n", "size W H"},
  };
  for (const auto& c : cases) {
    maps::MapGrid g;
    std::string error;
    EXPECT_FALSE(maps::ParseSource(c.text, g, error)) << c.text;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.text << " gave: " << error;
  }
}

}  // namespace
