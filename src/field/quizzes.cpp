/*
 * Runs a quiz as a small state machine held in the game state. OpenQuiz stores the event id and
 * step 1 and shows the question; AnswerQuiz scores the key and moves to step 2; AdvanceQuiz then
 * goes through the comment and the power total and closes the quiz at step 4. The running row is
 * found again from DgEventId on each call, so that id must stay unchanged until the quiz is
 * closed.
 */
#include "field/quizzes.h"

#include <cstdlib>

#include "state/hero_stats.h"
#include "field/dang_f.h"
#include "field/world_map.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

namespace {

constexpr int kFirstQuizEvent = 3;

// Row order matters: OpenQuiz and Running index the table by k, so row k must sit at index k.
constexpr QuizRow kQuizzes[] = {
    {0, 4869, 1, "554", "アイス LV-1を使うと、最初に出てくる雪玉は何個？", {"2個", "4個", "6個"}, '2',
     "これは常識だね。"},
    {1, 4906, 5, "530", "森のダンジョンのボスのHPはいくつ？", {"400", "470", "540"}, '2',
     "これは難しかったかな？#CHR#すごい記憶力の持ち主か、運のいい人しか#CHR#答えられないだろうね。"},
    {2, 3733, 3, "551", "砂漠の城の中にいた人は何人？#CHR#（クリスタは人ではない。）", {"3", "5", "7"}, '3',
     "両はしにいた２人を忘れなければ、#CHR#簡単だったはず。"},
    {3, 3529, 4, "540", "Fenuは何で空を飛ぶ？", {"羽", "ロケット", "空飛ぶ無人島"}, '1',
     "これがわかった人は、#CHR#この先に何が待っているか知っているね。"},
    {4, 2889, 2, "552", "Fenuの今のレベルは？", {"", "", ""}, '2',
     "自分の今の状態くらいは知っておかないとね。#CHR#簡単、簡単。"},
    {5, 2631, 6, "510", "Fenuの性別は？", {"オス", "メス", "わかんない"}, '3',
     "Fenuは自分のことを「ボク」と言っているけど、#CHR#性別は誰にもわからないのだ。#CHR#何か文句ある？"},
    {6, 2164, 7, "500", "オープニングの白い文字は、全部で何文字？#CHR#（句読点含む）", {"295", "300", "305"}, '3',
     "これを実力で解いた人には、#CHR#拍手を送りたい！！"},
};

DangFWindow& W() { return DangF(); }

// Valid only while a quiz is the current event, with DgEventId from 3 to 9; id 5 gives row 2.
const QuizRow& Running() { return kQuizzes[G.DgEventId - kFirstQuizEvent]; }

}  // namespace

std::span<const QuizRow> QuizTable() { return kQuizzes; }

const QuizRow* QuizAt(long cell) {
  for (const QuizRow& q : kQuizzes)
    if (q.tablet == cell) return &q;
  return nullptr;
}

std::string QuizQuestion(const QuizRow& q, const std::string& level) {
  std::string answers[3] = {q.answers[0], q.answers[1], q.answers[2]};
  // The level label goes in the middle, which is why this row's right answer is '2': level "12"
  // offers 11, 12 and 13.
  if (q.k == 4) {
    const long lv = std::strtol(level.c_str(), nullptr, 10);
    answers[0] = std::to_string(lv - 1);
    answers[1] = level;
    answers[2] = std::to_string(lv + 1);
  }
  std::string text = "（問）         #WAIT#050・・・難易度#COLOR#";
  // The markup reads exactly three digits after the tag, so "554" followed by "1" sets the colour
  // and prints 1.
  text += q.colour;
  text += std::to_string(q.difficulty);
  text += "#/COLOR##WAIT#050#CHR##CHR#";
  text += q.question;
  for (int n = 1; n <= 3; ++n) text += "#WAIT#050#CHR##CHR#" + std::to_string(n) + ":" + answers[n - 1];
  text += "#CHR#";
  return text;
}

// 140 is the most that can be earned: the difficulties add up to 28, at 5 points each.
std::string QuizPowerMessage(int power) { return "不思議な力   #WAIT#050 " + std::to_string(power) + "/140 "; }

// Works from the QuizAnswered flags and the table's cells, not from the hero's position, so
// running it again changes nothing further.
void WriteBackAnsweredQuizzes() {
  for (const QuizRow& q : kQuizzes)
    if (IsSet(G.QuizAnswered[q.k])) PatchCell(G.DungeonMaps[Dungeon::FaceWoods], q.tablet, '1');
}

void OpenQuiz(int k) {
  const QuizRow& q = kQuizzes[k];
  G.DgEventId = static_cast<uint8_t>(kFirstQuizEvent + k);
  G.DgEventStep = 1;
  G.DgMessageOpen = kFlagSet;
  G.DgAnswerPending = kFlagSet;
  W().ShowDungeonMessage(QuizQuestion(q, Stats().Text(Stat::Lv)));
}

// Any other key leaves the question waiting. The caller must pass keys on only while
// DgAnswerPending is set.
void AnswerQuiz(int ch) {
  if (ch != '1' && ch != '2' && ch != '3') return;
  const QuizRow& q = Running();
  G.DgEventStep = 2;
  G.DgAnswerPending = 0;
  if (ch == q.right) {
    G.QuizPower = static_cast<uint8_t>(G.QuizPower + 5 * q.difficulty);
    W().ShowDungeonMessage("正解！");
  } else {
    W().ShowDungeonMessage("不正解・・・");
  }
}

void AdvanceQuiz() {
  const QuizRow& q = Running();
  switch (G.DgEventStep) {
    // The step moves on before the text is shown, so code that runs during the showing already
    // sees the new page.
    case 2:
      G.DgEventStep = 3;
      W().ShowDungeonMessage(q.comment);
      break;
    case 3:
      G.DgEventStep = 4;
      W().ShowDungeonMessage(QuizPowerMessage(G.QuizPower));
      break;
    case 4:
      G.DgMessageOpen = 0;
      G.DgEventStep = 0;
      G.QuizAnswered[q.k] = kFlagSet;
      // Clears the cell one row above the hero, so he must still stand right below the tablet; the
      // redraw comes after the patch to show the floor.
      PatchCell(G.DungeonMaps[Dungeon::FaceWoods], G.DungeonPos - G.DungeonMapWidth, '1');
      W().DrawDungeonView();
      break;
    default: break;
  }
}

}  // namespace game
