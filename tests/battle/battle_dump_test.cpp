/*
 * Sets up a battle, has BattleDumpJson write it out and parses the text back, so fields are
 * compared by value and not by layout.
 */
#include "battle/battle_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fight_fixture.h"

namespace game::testing {
namespace {

class BattleDump : public BattleTest {};

TEST_F(BattleDump, HoldsTheBattleAsJson) {
  Enemy(3, 1, 120, 130, 6);
  G.DropItem[3] = 1;
  // Newline, quotes and backslash must be escaped in JSON, or the parse fails.
  SetInfoMessage("敵3\n残りHP: \"6\"/6\\");
  const auto j = nlohmann::json::parse(BattleDumpJson());
  EXPECT_EQ(j["HeroX"], 188);
  EXPECT_EQ(j["EnemyCount"], 4);
  EXPECT_EQ(j["EnemyAlive"][3], -1);
  EXPECT_EQ(j["EnemyHp"][3], 6);
  EXPECT_EQ(j["EnemyY"][3], 130);
  EXPECT_EQ(j["DropItem"][3], 1);
  EXPECT_EQ(j["DropItem"][0], 255);
  EXPECT_EQ(j["InfoMessage"], "敵3\n残りHP: \"6\"/6\\");
}

}  // namespace
}  // namespace game::testing
