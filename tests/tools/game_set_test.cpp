// The driver's named fields: each name reaches its member, indexes and
// values outside what the member holds are refused and leave it as it was.
#include "game_set.h"

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace {

class GameSetFields : public program_test::ProgramTest {
 protected:
  // Clears the text first, so a message left by one refusal cannot pass for the message of the
  // next.
  bool Set(const std::string& name, const std::string& value) {
    error.clear();
    return drive::GameSet(name, value, error);
  }
  std::string error;
};

TEST_F(GameSetFields, NamesReachTheirMembers) {
  EXPECT_TRUE(Set("WorldPos", "4426"));
  EXPECT_TRUE(Set("StoryFlags(9)", "-1"));
  EXPECT_TRUE(Set("TreasureTaken(38)", "-1"));
  // 255 is accepted here and 256 refused in the test below, which fixes the upper bound of an item
  // count.
  EXPECT_TRUE(Set("ItemCount(20)", "255"));
  EXPECT_TRUE(Set("EnemyLevel", "7"));
  EXPECT_TRUE(Set("EncounterSteps", "-3"));
  EXPECT_TRUE(Set("MagicLearned(5)", "-1"));
  EXPECT_TRUE(Set("HpM", "250"));
  EXPECT_TRUE(Set("Sc", "50"));
  EXPECT_EQ(game::G.WorldPos, 4426);
  EXPECT_EQ(game::G.StoryFlags[9], -1);
  // The neighbour must stay 0, which shows that index 9 was not shifted by one.
  EXPECT_EQ(game::G.StoryFlags[8], 0);
  EXPECT_EQ(game::G.TreasureTaken[38], -1);
  EXPECT_EQ(game::G.ItemCount[20], 255);
  EXPECT_EQ(game::G.EnemyLevel, 7);
  EXPECT_EQ(game::G.EncounterSteps, -3);
  EXPECT_EQ(game::G.MagicLearned[5], -1);
  EXPECT_EQ(game::Stats().Text(game::Stat::HpM), "250");
  EXPECT_EQ(game::Stats().Text(game::Stat::Sc), "50");
}

TEST_F(GameSetFields, RefusalsLeaveTheStateAlone) {
  // Values other than 0, so a refused write that cleared the member would be noticed as well as
  // one that stored something.
  game::G.ItemCount[3] = 4;
  game::G.WorldPos = 100;
  // Refusals come from a value out of range, an index that is out of range, missing or not a
  // number, an index on a plain field, malformed or empty digits, or an unknown name.
  const struct {
    const char* name;
    const char* value;
  } refused[] = {
      {"ItemCount(3)", "256"},   {"ItemCount(3)", "-1"},   {"ItemCount(21)", "1"}, {"ItemCount", "1"},
      {"ItemCount(x)", "1"},     {"WorldPos", "32768"},    {"WorldPos", "12a"},    {"WorldPos(1)", "5"},
      {"WorldPos", ""},          {"StoryFlags(10)", "-1"}, {"NoSuchField", "1"},   {"StoryFlags(-1)", "1"},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(Set(r.name, r.value)) << r.name << " " << r.value;
    EXPECT_FALSE(error.empty()) << r.name;
  }
  EXPECT_EQ(game::G.ItemCount[3], 4);
  EXPECT_EQ(game::G.WorldPos, 100);
  // The refused indexes 10 and -1 must not spill onto a valid flag.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(game::G.StoryFlags[k], 0);
}

}  // namespace
