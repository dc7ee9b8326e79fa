// The seven stone tablets of the face woods: each asks one question about
// the game with three answers; a right answer adds mysterious power by the
// question's difficulty, and the tablet vanishes once answered.
#pragma once

#include <span>
#include <string>

namespace game {

// QuizTable — one row per quiz k (0 to 6), run as DgEventId 3 + k.
struct QuizRow {
  int k;
  long tablet;          // the face woods' cell of its tablet (tile 3)
  int difficulty;       // 1 to 7; a right answer adds 5 x difficulty
  const char* colour;   // the three markup digits of the difficulty
  const char* question;
  const char* answers[3];  // empty for quiz 4 (built from the level)
  char right;           // '1', '2' or '3'
  const char* comment;  // page 2
};
// QuizTable — the seven rows, quiz 0 first.
std::span<const QuizRow> QuizTable();
// The quiz whose tablet is at `cell` (nullptr for none).
const QuizRow* QuizAt(long cell);

// The characters of the prologue's story text that quiz 6 asks for.
inline constexpr int kPrologueStoryCharacters = 305;

// The whole question text of quiz k; quiz 4's answers come from the level
// label's text `level`.
std::string QuizQuestion(const QuizRow& q, const std::string& level);
// The power message of page 3.
std::string QuizPowerMessage(int power);

// The write-back of the face woods' entry: every answered tablet is floor.
void WriteBackAnsweredQuizzes();

// Opens quiz k (DgEvent_06 to DgEvent_12).
void OpenQuiz(int k);
// The keys 1, 2 and 3 while its question waits.
void AnswerQuiz(int ch);
// Enter on pages 2 to 4 of the running quiz.
void AdvanceQuiz();

}  // namespace game
