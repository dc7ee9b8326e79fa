// The whole game played through: a new game on a fresh folder, the story in
// the order a player meets it, with keys, clicks and waits only, to the last
// page of the ending and the program's own end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "scenario/story/chapters.h"
#include "scenario/story/story_player.h"

namespace {

using nlohmann::json;
using story::StoryPlayer;

class WholeGame : public story::StoryRun {};

TEST_F(WholeGame, ANewGameIsPlayedThroughToTheEndOfTheProgram) {
  StoryPlayer player([](StoryPlayer& p) {
    struct Chapter {
      const char* name;
      void (*play)(StoryPlayer&);
    };
    const Chapter chapters[] = {{"the forest", story::PlayOpeningAndForest},
                                {"the desert and the crystal", story::PlayDesertAndCrystal},
                                {"the well and the secret book", story::PlayWellAndSecretBook},
                                {"the face woods", story::PlayFaceWoods},
                                {"Far East Town", story::PlayFarEast},
                                {"the magma and the ending", story::PlayMagmaAndEnding}};
    for (const Chapter& c : chapters) {
      p.Log(std::string("chapter: ") + c.name + " (level " + std::to_string(StoryPlayer::Level()) + ", " +
            std::to_string(p.Battles()) + " battles so far)");
      c.play(p);
    }
  });
  const auto wallStart = std::chrono::steady_clock::now();
  const int code = RunStory(player, 36000, "end.json");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  ASSERT_EQ(code, 0) << message_ << "\n" << player.LogText();
  EXPECT_EQ(message_, "program ended") << player.LogText();
  EXPECT_TRUE(player.AwaitingProgramEnd()) << player.LogText();

  std::ifstream in(program_.Folder() / "end.json");
  ASSERT_TRUE(in);
  const json end = json::parse(in);
  const json& g = end["game"];
  // Every story flag but the slot machine's jackpot, and every treasure.
  for (int k = 0; k <= 9; ++k)
    if (k != 8) {
      EXPECT_EQ(g["story_flags"][k], -1) << "story flag " << k;
    }
  for (int t = 0; t <= 38; ++t) EXPECT_EQ(g["treasure_taken"][t], -1) << "treasure " << t;
  EXPECT_GT(g["play_seconds"].get<double>(), 0);
  const double virtualSeconds = end["time_ms"].get<double>() / 1000.0;
  std::printf("whole game: %s played (%.0f s of virtual time) at level %s in %d battles; wall %.1f s, %.0fx\n",
              g["play_time"].get<std::string>().c_str(), virtualSeconds,
              g["stats"]["Lv"].get<std::string>().c_str(), player.Battles(), wall, virtualSeconds / wall);
  std::printf("%s", player.LogText().c_str());
}

}  // namespace
