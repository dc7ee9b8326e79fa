// The face woods' quizzes: the question layout, the answers and the power,
// the tablet's removal and write-back, and quiz 4's answers from the level.
#include "field/quizzes.h"

#include <gtest/gtest.h>

#include <string>

#include "dungeon_fixture.h"
#include "frame/prologue.h"

namespace {

using game::G;
using game::kTrue;

// Every tablet is a quiz of map 5, and quiz k opens as event 3 + k, so the seven quizzes take ids
// 3 to 9 and the diary keeps id 2. A failed ASSERT inside Answer leaves only that helper; the
// calling test goes on with its own checks.
class Quizzes : public field_test::DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    G.StoryFlags[game::StoryFlag::HolyVesselFound] = kTrue;
    EnterAt(13486);
  }
  // Faces tablet k from below and answers it, through the power message.
  void Answer(int k, int digit) {
    const game::QuizRow& q = game::QuizTable()[static_cast<size_t>(k)];
    // The map is 60 cells wide, so + 60 is the cell just below the tablet, and facing 4 looks up
    // at it.
    Stand(q.tablet + 60, 4);
    Enter();
    ASSERT_EQ(G.DgEventId, 3 + k);
    ASSERT_EQ(G.DgAnswerPending, kTrue);
    Digit(digit);
    Enter();
    Enter();
  }
};

TEST(QuizTable, TheQuestionLayoutAndThePowerLine) {
  const game::QuizRow& q0 = game::QuizTable()[0];
  EXPECT_EQ(game::QuizQuestion(q0, "1"),
            std::string("（問）         #WAIT#050・・・難易度#COLOR#5541#/COLOR##WAIT#050#CHR##CHR#") + q0.question +
                "#WAIT#050#CHR##CHR#1:2個#WAIT#050#CHR##CHR#2:4個#WAIT#050#CHR##CHR#3:6個#CHR#");
  const game::QuizRow& q4 = game::QuizTable()[4];
  const std::string at1 = game::QuizQuestion(q4, "1");
  // Quiz 4 builds its three choices around the level as level - 1, level and level + 1: level 1
  // gives 0, 1, 2 and level 35 gives 34, 35, 36.
  EXPECT_NE(at1.find("#CHR##CHR#1:0#WAIT#050#CHR##CHR#2:1#WAIT#050#CHR##CHR#3:2#CHR#"), std::string::npos) << at1;
  const std::string at35 = game::QuizQuestion(q4, "35");
  EXPECT_NE(at35.find("1:34#WAIT#050#CHR##CHR#2:35#WAIT#050#CHR##CHR#3:36#CHR#"), std::string::npos);
  EXPECT_NE(game::QuizQuestion(game::QuizTable()[2], "1").find("#CHR#（クリスタは人ではない。）"), std::string::npos);
  EXPECT_NE(game::QuizQuestion(game::QuizTable()[6], "1").find("#CHR#（句読点含む）"), std::string::npos);
  EXPECT_EQ(game::QuizPowerMessage(140), "不思議な力   #WAIT#050 140/140 ");
  EXPECT_EQ(game::QuizPowerMessage(0), "不思議な力   #WAIT#050 0/140 ");
  // Each right answer is worth five times its difficulty, and the sum has to match the 140 that
  // the power line shows as its maximum.
  int total = 0;
  for (const game::QuizRow& q : game::QuizTable()) total += 5 * q.difficulty;
  EXPECT_EQ(total, 140);
}

// Quiz 6 asks for the characters of the prologue's story lines.
TEST(QuizTable, QuizSixCountsThePrologue) {
  long characters = 0;
  const auto& lines = game::PrologueLines();
  for (int i = 0; i < game::kPrologueTitleLine; ++i) {
    const std::string& l = lines[static_cast<size_t>(i)];
    if (l.empty() || l == " ") continue;
    // Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx and are
    // skipped. A kana stored as E3 81 82 adds one, for E3 alone.
    for (unsigned char c : l) characters += (c & 0xC0) != 0x80;
  }
  EXPECT_EQ(characters, game::kPrologueStoryCharacters);
  const game::QuizRow& q6 = game::QuizTable()[6];
  // The right answer is kept as the character of its key, so '1' selects index 0 of the answers.
  EXPECT_EQ(std::to_string(game::kPrologueStoryCharacters), q6.answers[q6.right - '1']);
}

TEST_F(Quizzes, AllSevenRightGiveTheFullPower) {
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    Answer(k, game::QuizTable()[static_cast<size_t>(k)].right - '0');
    EXPECT_EQ(G.DgEventStep, 4);
    Enter();
    EXPECT_EQ(G.DgMessageOpen, 0);
    EXPECT_EQ(G.QuizAnswered[k], kTrue);
    EXPECT_EQ(Cell(game::QuizTable()[static_cast<size_t>(k)].tablet), '1');
  }
  EXPECT_EQ(G.QuizPower, 140);
  const std::string last = game::LastMessageText();
  EXPECT_EQ(last.substr(last.size() - 9), " 140/140 ");
}

TEST_F(Quizzes, AWrongAnswerRemovesTheTabletAndKeepsThePower) {
  // A start value other than 0 tells power left alone from power reset. Digit 1 must stay a wrong
  // choice of quiz 0 for this test to hold.
  G.QuizPower = 25;
  Answer(0, 1);
  EXPECT_EQ(game::LastMessageText(), "不思議な力   #WAIT#050 25/140 ");
  Enter();
  EXPECT_EQ(G.QuizPower, 25);
  EXPECT_EQ(Cell(4869), '1');
  // The tablet stays gone on the next entry; the others come back.
  EnterAt(13486);
  EXPECT_EQ(CellOf(5, 4869), '1');
  EXPECT_EQ(CellOf(5, 4906), '3');
}

TEST_F(Quizzes, TheDiaryStaysAndOtherTabletCellsDoNothing) {
  Stand(4469, 4);
  Enter();
  EXPECT_EQ(G.DgEventId, 2);
  EXPECT_EQ(game::LastMessageText(), "Fenuは、石板を読んだ。");
  for (int i = 0; i < 5; ++i) Enter();
  EXPECT_EQ(G.DgMessageOpen, 0);
  EXPECT_EQ(CellOf(5, 4409), '3');
  // 4929 is the cell below quiz 0's tablet at 4869, so only facing 3, to the right, keeps the quiz
  // shut.
  Stand(4929, 3);
  Enter();
  EXPECT_EQ(G.DgMessageOpen, 0) << "a tablet is read only from below";
}

}  // namespace
