// The story player itself: a story written as plain sequential steps plays
// the real program through the driver, and a step that gives up fails the run
// with its reason.
#include <gtest/gtest.h>

#include "story_player.h"

namespace {

using story::StoryPlayer;
using story::StoryRun;

TEST_F(StoryRun, AStoryWalksIntoTheFirstTownAndReadsATalkToItsEnd) {
  int talkId = -1;
  bool talkedAtTheHouse = false;
  StoryPlayer story([&](StoryPlayer& p) {
    p.NewGame();
    p.WalkWorld(4426);  // the First Town's gate
    p.Until([&] { return p.Active("MatiF"); }, 20000, "the town window");
    EXPECT_EQ(game::G.TownNo, 0);
    p.WalkTown(1056);  // the welcome house: its talk opens on the step
    p.UntilTyped();
    talkedAtTheHouse = game::G.TownPos == 1056 && game::G.Talking != 0;
    talkId = game::G.TalkId;
    p.PagesUntilClosed();
    EXPECT_EQ(game::G.Talking, 0);
    EXPECT_EQ(game::G.TalkStep, 0);
  });
  EXPECT_EQ(RunStory(story, 3600), 0) << message_ << "\n" << story.LogText();
  EXPECT_TRUE(story.Finished());
  EXPECT_EQ(story.Failure(), "") << story.LogText();
  EXPECT_TRUE(talkedAtTheHouse);
  EXPECT_EQ(talkId, 1);
}

TEST_F(StoryRun, AStepThatGivesUpFailsTheRunWithItsReason) {
  StoryPlayer story([](StoryPlayer& p) {
    p.NewGame();
    p.Until([] { return false; }, 2000, "something that never comes");
  });
  EXPECT_EQ(RunStory(story, 600), 2);
  EXPECT_NE(message_.find("something that never comes"), std::string::npos) << message_;
  EXPECT_TRUE(story.Finished());
}

// A story still waiting when the program ends is let go without a hang; the
// end is what it waited for.
TEST_F(StoryRun, TheProgramsEndReleasesAStoryThatAwaitsIt) {
  bool asked = false;
  StoryPlayer story([&](StoryPlayer& p) {
    p.NewGame();
    p.Close();  // the window's close box: the bar asks whether to quit
    p.Until([] { return plat::OpenMsgBox() != nullptr; }, 5000, "the quit question");
    asked = true;
    p.FinalKey(plat::key::Enter, 5000);  // its default answer, yes
  });
  EXPECT_EQ(RunStory(story, 600), 0) << message_ << "\n" << story.LogText();
  EXPECT_EQ(message_, "program ended");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(story.AwaitingProgramEnd());
  EXPECT_EQ(story.Failure(), "");
}

}  // namespace
