// The key-press handler of the dungeon window and the pages of its scripts.
#include "field/dungeon_scripts.h"

#include "field/dang_f.h"
#include "field/dungeon_table.h"
#include "field/enter_dungeon.h"
#include "field/field_views.h"
#include "field/quizzes.h"
#include "field/treasure_chests.h"
#include "field/world_map.h"
#include "frame/music_player.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace game {

namespace {

using S = DungeonScript;

// ---------------------------------------------------------------- pages

constexpr const char* kSwitch[] = {"どこかで物音がした・・・"};

// The index of a page is the step that shows it. DgEvent_02 shows page 0 and sets step 1, so these
// seven pages run out at step 7, where ActingPage closes the message. A page added or removed here
// needs that number changed as well.
constexpr const char* kFloor2Tablet[] = {
    "石板には、こう書いてある。",
    "「封印されし扉を開けるための手順・・・」",
    "「この階の東西南北４カ所の床（A）に・・・」",
    "「４つの仕掛け床（B）あり・・・」",
    "「各（B）を、（A）を基点として#COLOR#500反時計回り#/COLOR#に踏め・・・」",
    "「東西南北の仕掛け全てを解けば・・・」",
    "「扉は開くであろう・・・」",
};

constexpr const char* kFloor3Tablet[] = {
    "石板には、こう書いてある。",
    "「この階の謎について・・・」",
    "「この階の各部屋の両端には、仕掛け床がある・・・」",
    "「その床を踏むと、たちまち別の場所へと移動する・・・」",
    "「この謎を解けた者だけが、聖なる道具への道を有する・・・」",
};

constexpr const char* kDiary[] = {
    "Fenuは、石板を読んだ。",
    "「私は探検家だ。#CHR#この林の奥にいる魔物に、ひどい傷を負わされてしまった・・・。#CHR#あとからここへ来る者のために、これを書き残す。」",
    "「この林には７つの石板があり、#CHR#それぞれに問題が書かれている。#CHR#正解すると、問題の難しさに応じた#CHR#不思議な力が身につくという・・・。」",
    "「石板は一度答えると消えてしまう。#CHR#問題はこの世界についてのものだ。#CHR#答えがわからなければ、勘で答えるしかない・・・。」",
    "「君の成功を祈る。#CHR##CHR#　　　　　　　　　　探検家　ハリス」",
};

constexpr const char* kCrystaLater[] = {
    "クリスタ#CHR#「さあ、行くのだ。#CHR#ファーストタウンの井戸へ行くのだぞ。」",
};
// This line and the next two are not pages of a list: DgEvent_04 shows one of them and sets step
// 21, far beyond Crysta's single page, so the next Enter closes the talk.
constexpr const char* kCrystaFinal = "クリスタ#CHR#「よし、よくやった！#CHR#これでグロイスと戦えるぞ。砂漠の町の宮殿へ行け！」";
constexpr const char* kCrystaStatue =
    "クリスタ#CHR#「最後の聖なる道具は、#CHR#この星の南東にある大きな半島の先・・・#CHR#その山の中の洞窟にあるらしい。」";
constexpr const char* kCrystaVessel =
    "クリスタ#CHR#「次は、顔の形をした林へ行くのだ。#CHR#そこへ入るための合い言葉は・・・#WAIT#050#CHR#「キラーン！」だ。」";

// A null entry holds the place of a step without text, so index and step stay equal: the battle is
// step 12 and the talk goes on with page 13. Page 21 is the last, and step 22 leaves the dungeon.
constexpr const char* kWisp[] = {
    "Fenu#CHR#「お前は誰だ！」",
    "火の玉#CHR#「ワシか？ワシはウィルオウィスプ・・・。#CHR#見てのとおり、火の玉じゃよ。」",
    "ウィル#CHR#「お前、ファーストタウンから来たな？」",
    "Fenu#CHR#「そうだけど・・・それがどうした？」",
    "ウィル#CHR#「あの町の人間どもは、ワシを燃料として#CHR#さんざん使っておったのじゃ。」",
    "ウィル#CHR#「それなのに、燃えが悪くなったとたん、#CHR#ワシをこの森に捨てたのじゃ！！」",
    "Fenu#CHR#「・・・それで、夜な夜な町に出ては#CHR#みんなを怖がらせていたのか。」",
    "ウィル#CHR#「そうじゃ。これは復讐じゃ！#CHR#人間どもに思い知らせてやるのじゃ！！」",
    "Fenu#CHR#「気持ちはわかるけど、#CHR#町のみんなは本当に困っているんだ。」",
    "ウィル#CHR#「フン、お前に何がわかる！」",
    "ウィル#CHR#「邪魔をするなら、#CHR#まずはお前から燃やしてくれるわ！！」",
    "Fenu#CHR#「しかたない・・・勝負だ！！」",
    nullptr,  // 12: the battle
    "ウィル#CHR#「ぐ・・・ぐぐ・・・。#CHR#ワシの負けじゃ・・・。」",
    "ウィル#CHR#「・・・お前に、ひとつ教えてやろう。」",
    "ウィル#CHR#「最近、見たこともない魔物が#CHR#この星のあちこちで増えておるじゃろう？」",
    "Fenu#CHR#「うん・・・。何か知っているのか？」",
    "ウィル#CHR#「あれはな・・・#WAIT#050#CHR#ある者のしわざなのじゃ・・・。」",
    "ウィル#CHR#「そやつの名は・・・#WAIT#050#CHR#う・・・もう、力が・・・。」",
    "Fenu#CHR#「おい、しっかりしろ！#CHR#そいつは誰なんだ！？」",
    "ウィルオウィスプは力尽きた・・・",
    "Fenu#CHR#「魔物が増えている理由か・・・。#CHR#いったい何が起きているんだろう。」",
};

constexpr const char* kWaterSpirit[] = {
    "水の精霊#CHR#「よくきたな・・・」",
    "Fenu#CHR#「お前が水の精霊か！」",
    "水の精霊#CHR#「いかにも・・・。#CHR#私に何の用だ？」",
    "Fenu#CHR#「砂漠の町の王様から聞いたぞ。#CHR#お前が砂漠の水を汚しているんだってな！」",
    "水の精霊#CHR#「・・・ほう、あの王がそう言ったのか。」",
    "Fenu#CHR#「町のみんなは、きれいな水がなくて#CHR#困っているんだ。」",
    "Fenu#CHR#「今すぐ水を汚すのをやめろ！」",
    "水の精霊#CHR#「・・・やめろと言われて、#CHR#やめるわけにはいかぬ。」",
    "水の精霊#CHR#「私には、私の務めがあるのだ。」",
    "Fenu#CHR#「それなら、力ずくでも止めてやる！」",
    "水の精霊#CHR#「愚かな・・・。#CHR#お前などに倒される私ではない。」",
    "水の精霊#CHR#「来るがいい！！」",
    nullptr,  // 12: the battle
    "水の精霊#CHR#「う・・・まさか、この私が・・・。」",
    "水の精霊#CHR#「・・・待て。#CHR#お前は大きな思い違いをしている・・・。」",
    "Fenu#CHR#「思い違い？」",
    "水の精霊#CHR#「お前は、この星で本当は何が起きているのか、#CHR#何も知らぬのだ・・・。」",
    "水の精霊#CHR#「気をつけるがよい・・・。」",
    "水の精霊#CHR#「人間を・・・#WAIT#050#CHR#簡単に信じてはならぬ・・・。」",
    "Fenu#CHR#「どういうことだ！？」",
    "水の精霊は力尽きた・・・",  // 20: after the faced cell becomes floor
    "Fenu#CHR#「人間を信じるな・・・？#CHR#いったい、どういう意味なんだ・・・。」",
    "Fenu#CHR#「・・・ん？なんだこれは？」",  // 22: after the passage appears
};

constexpr const char* kGuardian[] = {
    "????#CHR#「良くここまでたどり着いた・・・」",
    "????#CHR#「私はずっと待っていた・・・。」",
    "Fenu#CHR#「誰だ！？」",
    "巨大な目玉が、じっとこちらを見つめている・・・。",
    "井戸を守る者#CHR#「私はこの井戸を守る者・・・。#CHR#ここには聖なる道具のひとつが眠っている。」",
    "井戸を守る者#CHR#「私は、聖なる道具を持つにふさわしい者が#CHR#現れるのを待っていたのだ。」",
    "Fenu#CHR#「ふさわしい者？」",
    "井戸を守る者#CHR#「そうだ。ふさわしい者とは・・・#CHR#この私を倒せる者のことだ。」",
    "井戸を守る者#CHR#「さあ、お前の力を見せてみよ！！」",
    nullptr,  // 9: the battle
    "井戸を守る者#CHR#「見事だ・・・。#CHR#お前こそ、ふさわしい者・・・。#CHR#この聖なる道具を受け取るがよい。」",
    "Fenuは、[聖なる器]を手に入れた！",
    "井戸を守る者#CHR#「これで私の役目は終わった・・・。#CHR#さらばだ、勇気ある者よ・・・。」",
    "井戸を守る者は消えていった・・・。",  // 13: after the faced cell becomes floor
};

constexpr const char* kLizard[] = {
    "Fenu#CHR#「ん？」",
    "地面が盛り上がっている・・・。",
    "調べますか？#CHR##CHR#1:はい#CHR#2:いいえ",
    "地走りトカゲ#CHR#「ワシを起こしたのはお前か・・・。」",
    "地走りトカゲ#CHR#「ワシはこの林で、聖なる道具を#CHR#守っておる者じゃ。」",
    "地走りトカゲ#CHR#「聖なる道具がほしければ、#CHR#ワシを倒してみるがよい。」",
    nullptr,  // 6: by the mysterious power
    "地走りトカゲ#CHR#「なに！？何だその力は！？」",
    "地走りトカゲの力が弱まった！！",
    "Fenu#CHR#「よし、いくぞ！！」",
    "地走りトカゲ#CHR#「かかってくるがよい！！」",
    nullptr,  // 11: the battle
    "地走りトカゲ#CHR#「ま、まいった・・・。#CHR#約束どおり、聖なる道具をお前にやろう。」",
    "Fenuは、[聖なる銅像]を手に入れた！",
    "地走りトカゲ#CHR#「お前ならきっと、#CHR#この道具を正しく使えるじゃろう・・・。#CHR#さらばじゃ。」",
    "地走りトカゲは消えていった・・・。",  // 15: after the cell above becomes floor
    "Fenu#CHR#「・・・ん？何か落ちているぞ。」",
    "Fenuは羽を手に入れた！",
    "＊これから、フィールドマップで[Enter]キーを押すと空を飛べます。#CHR#降りるときも[Enter]キーです。",
};
// Step 6 shows this line or the next one in place of its null page, as each of them goes on to a
// different step.
constexpr const char* kLizardPowered = "地走りトカゲ#CHR#「ん？」";
constexpr const char* kLizardUnpowered =
    "地走りトカゲ#CHR#「お前は不思議な力を身につけていないようだな。#CHR#（ホッ。）」";
constexpr const char* kLizardStartled = "Fenu#CHR#「な、なんだ？」";

constexpr const char* kDiamond[] = {
    "Fenu#CHR#「うわぁ、綺麗な石だなあ。」",
    "カーズドダイア#CHR#「・・・誰だ。」",
    "Fenu#CHR#「うわっ！石がしゃべった！？」",
    "カーズドダイア#CHR#「私はグロイスによって、#CHR#５００年もの間、この洞窟に封じられてきた・・・。」",
    "カーズドダイア#CHR#「私の中には憎しみだけがたまり、#CHR#私は自らの憎しみに呪われてしまったのだ・・・。」",
    "カーズドダイア#CHR#「・・・それで、お前は#CHR#こんなところに何をしに来た？」",
    "Fenu#CHR#「３つ目の聖なる道具を探しているんだ。」",
    "Fenu#CHR#「グロイスを倒すために・・・。」",
    "カーズドダイア#CHR#「なんと・・・グロイスを倒すだと！？」",
    "カーズドダイア#CHR#「・・・実は、その聖なる道具とは#CHR#この私のことなのだ。」",  // 9: then the music
    "Fenu#CHR#「えっ！？」",
    "カーズドダイア#CHR#「だが、呪われたままの私では、#CHR#お前の力にはなれぬ・・・。」",
    "カーズドダイア#CHR#「私を倒せば呪いは解け、#CHR#私は再び聖なる道具に戻れるだろう。」",
    "Fenu#CHR#「でも、そんなことをしたら・・・。」",
    "カーズドダイア#CHR#「迷うな！#CHR#グロイスを倒すのだろう！？」",
    "カーズドダイア#CHR#「さあ、私を倒すのだ！！」",
    "カーズドダイア#CHR#「う・・・呪いの力が・・・#CHR#抑えきれぬ・・・！」",
    "カーズドダイア#CHR#「いかん・・・私に触れるな！！」",
    "カーズドダイアが変化した！#CHR#すさまじい呪いの気が彼を取り巻いている！#CHR##COLOR#520近づかない方がいい！#/COLOR#",
    nullptr,  // 19: the battle
    "カーズドダイア#CHR#「ありがとう・・・。#CHR#やっと呪いから解き放たれた・・・。#CHR#さあ、私を連れて行ってくれ。」",
    "カーズドダイアは[聖なるダイア]に変化した！#CHR##CHR#Fenuは[聖なるダイア]を手に入れた！",
};

// ---------------------------------------------------------------- engine

DangFWindow& W() { return DangF(); }

bool Story(int flag) { return IsSet(G.StoryFlags[flag]); }

// A reference to the stored map, so a cell patched through it stays changed after the script ends.
std::string& Map() { return G.DungeonMaps[DungeonMapSlot()]; }

// The index of the cell in front of the hero; facing is 1 down, 2 left, 3 right, 4 up. At position
// 120 on a map 50 wide, facing down gives 170 and facing left 119. Another facing gives -1, which
// is no cell.
long Faced(int facing) {
  const long p = G.DungeonPos, w = G.DungeonMapWidth;
  switch (facing) {
    case 1: return p + w;
    case 2: return p - 1;
    case 3: return p + 1;
    case 4: return p - w;
    default: return -1;
  }
}

// Starts a script by showing its first text; step is the page that the next Enter will ask for,
// hence 1 for most openers. DgMessageOpen is set here, which stops the arrow keys and turns Enter
// from examining to advancing.
void Open(uint8_t id, uint8_t step, const char* text) {
  G.DgEventId = id;
  G.DgEventStep = step;
  G.DgMessageOpen = kFlagSet;
  W().ShowDungeonMessage(text);
}

// The page's text, and the step on.
bool TextPage(S s, int step) {
  const auto pages = ScriptPages(s);
  // A null page or a step past the end changes nothing and returns false, so a step that has no
  // text must be handled in ActingPage or the script stands still there.
  if (step < 0 || static_cast<size_t>(step) >= pages.size() || pages[static_cast<size_t>(step)] == nullptr)
    return false;
  G.DgEventStep = static_cast<uint8_t>(step + 1);
  W().ShowDungeonMessage(pages[static_cast<size_t>(step)]);
  return true;
}

// The event id is left as it is. That does no harm to the next script, because Advance runs only
// while a message is open and Open sets a new id first.
void Close() {
  G.DgEventStep = 0;
  G.DgMessageOpen = 0;
  W().DrawDungeonView();
}

// For the endings that leave the dungeon: the LeaveDungeon call comes right after, so the dungeon
// view is not drawn once more in between.
void CloseWithoutDrawing() {
  G.DgEventStep = 0;
  G.DgMessageOpen = 0;
}

void Battle() {
  G.BossBattle = kFlagSet;
  W().BossDeta();
  // Moves past the null page only after BossDeta has returned. The message flag stays set, so the
  // next Enter goes on with the page after the battle, 13 for the wisp.
  G.DgEventStep = static_cast<uint8_t>(G.DgEventStep + 1);
}

void Give(int item) {
  // The count stops at 255; a further gift leaves it unchanged.
  if (G.ItemCount[item] < 255) ++G.ItemCount[item];
}

// Pages 20 and 22 of the water spirit change the cell below or to the right
// of the hero by the facing; facing up they change nothing.
void SpiritCell(char digit) {
  if (G.DungeonFacing == 1 || G.DungeonFacing == 3) PatchCell(Map(), Faced(G.DungeonFacing), digit);
}

// The pages of each script that act; false leaves the page to its text.
bool ActingPage(S s, int step) {
  // Here step is the page that is due, not the one on the screen. Returning true means the step is
  // finished, including any text it shows; after false, Advance tries the plain page of that
  // number.
  switch (s) {
    case S::Switch:
    // Both have a single text, so the first Enter closes them. Voice has no list in ScriptPages,
    // so its text has to come from whoever opens it.
    case S::Voice: if (step >= 1) { Close(); return true; } return false;
    case S::Floor2Tablet: if (step == 7) { Close(); return true; } return false;
    case S::Floor3Tablet:
    case S::Diary: if (step == 5) { Close(); return true; } return false;
    case S::Crysta: if (step == 1 || step == 21) { Close(); return true; } return false;
    case S::Wisp:
      if (step == 12) { Battle(); return true; }
      if (step == 22) { CloseWithoutDrawing(); LeaveDungeonToWorld(); return true; }
      return false;
    case S::WaterSpirit:
      if (step == 12) { Battle(); return true; }
      if (step == 20) { SpiritCell('1'); return TextPage(s, step); }
      if (step == 22) { SpiritCell('5'); return TextPage(s, step); }
      if (step == 23) { Close(); return true; }
      return false;
    case S::Guardian:
      if (step == 9) { Battle(); return true; }
      if (step == 11) {
        // Does by hand what TextPage would do, step to 12 and page 11 on the screen, but with the
        // gift and the story flag in place before the text is typed.
        G.DgEventStep = 12;
        Give(Item::HolyVessel);
        G.StoryFlags[StoryFlag::HolyVesselFound] = kFlagSet;
        W().ShowDungeonMessage(ScriptPages(s)[11]);
        return true;
      }
      // The facing still points at the guardian, because OnKeyDown ignores the arrow keys while
      // the message is open. The cell becomes floor before the page is shown.
      if (step == 13) { PatchCell(Map(), Faced(G.DungeonFacing), '1'); return TextPage(s, step); }
      if (step == 14) { CloseWithoutDrawing(); LeaveDungeonToFirstTown(); return true; }
      return false;
    case S::Lizard:
      if (step == 2) {
        TextPage(s, step);
        // From here on Enter no longer advances; only the keys 1, 2 and 3 get through, to
        // AnswerLizard. TextPage has already set step 3, so the talk goes on there once the
        // question is answered.
        G.DgAnswerPending = kFlagSet;
        return true;
      }
      if (step == 6) {
        // With quiz power the talk takes steps 7 and 8, the glow and the weakened lizard. Without
        // it the step jumps to 9, which skips both. The two ways meet at page 9 and lead to the
        // battle at step 11.
        if (G.QuizPower != 0) {
          G.DgEventStep = 7;
          W().ShowDungeonMessage(kLizardPowered);
        } else {
          G.DgEventStep = 9;
          W().ShowDungeonMessage(kLizardUnpowered);
        }
        return true;
      }
      if (step == 7) {
        // Only arms the glow. It plays at the next DrawDungeonView, where DrawKouka finds both
        // flags set and clears them afterwards.
        G.EffectOn = kFlagSet;
        G.EffectKind = 1;
        G.EffectPending = kFlagSet;
        return TextPage(s, step);
      }
      if (step == 11) { Battle(); return true; }
      if (step == 13) {
        // The statue, its story flag and the changed cell of the world map go together in this one
        // step, so none of them can be had without the others.
        Give(Item::HolyStatue);
        G.StoryFlags[StoryFlag::HolyStatueFound] = kFlagSet;
        PatchCell(G.WorldMap, kMagmaEntrance, '7');
        return TextPage(s, step);
      }
      // The lizard's script opens only when the hero faces up, so the cell one map width back is
      // the one it stands on.
      if (step == 15) { PatchCell(Map(), G.DungeonPos - G.DungeonMapWidth, '1'); return TextPage(s, step); }
      if (step == 19) {
        CloseWithoutDrawing();
        G.WorldPos = static_cast<int16_t>(kFaceWoodsExitCell);
        LeaveDungeonToWorld();
        return true;
      }
      return false;
    case S::Diamond:
      if (step == 9) {
        TextPage(s, step);
        PlayMusic(G.MusicOther2, 1);
        return true;
      }
      if (step == 19) { Battle(); return true; }
      if (step == 21) {
        TextPage(s, step);
        Give(Item::HolyDiamond);
        G.StoryFlags[StoryFlag::FinalPhase] = kFlagSet;
        return true;
      }
      if (step == 22) { CloseWithoutDrawing(); LeaveDungeonToWorld(); return true; }
      return false;
    case S::Chest:
      // The chest has no list in ScriptPages, so at any other step TextPage finds nothing and
      // Enter has no effect.
      if (step == 2) { CloseChest(); return true; }
      return false;
    case S::Quiz: AdvanceQuiz(); return true;
    case S::None: return false;
  }
  return false;
}

void Advance() {
  const S s = RunningScript();
  const int step = G.DgEventStep;
  if (!ActingPage(s, step)) TextPage(s, step);
}

// The lizard's question: 1 the ground rises, 2 closes, 3 only ends the
// waiting. Keys that come while the ground rises are dropped.
bool g_rising = false;

void AnswerLizard(int ch) {
  // The loop below pumps events while DgAnswerPending is still set, so a second key 1 could come
  // in here and start the rise again inside the first. This flag drops it.
  if (g_rising) return;
  if (ch == '1') {
    g_rising = true;
    const long above = G.DungeonPos - G.DungeonMapWidth;
    for (char digit : kLizardRising) {
      // Each digit is written into the map itself and drawn from there, so the last one stays as
      // the cell's code when the loop ends.
      PatchCell(Map(), above, digit);
      W().DrawDungeonView();
      plat::Pump();
      plat::Wait(0.081);
    }
    g_rising = false;
    W().ShowDungeonMessage(kLizardStartled);
    G.DgAnswerPending = 0;
  } else if (ch == '2') {
    G.DgAnswerPending = 0;
    Close();
  } else if (ch == '3') {
    G.DgAnswerPending = 0;
  }
}

void Answer(int ch) {
  switch (RunningScript()) {
    case S::Chest: AnswerChestPrompt(ch); return;
    case S::Quiz: AnswerQuiz(ch); return;
    case S::Lizard: AnswerLizard(ch); return;
    default:
      // For the other scripts only 2 has a meaning, which is to close; 1 and 3 leave the question
      // waiting.
      if (ch == '2') {
        G.DgAnswerPending = 0;
        Close();
      }
      return;
  }
}

void Examine() {
  const int facing = G.DungeonFacing;
  const long faced = Faced(facing);
  const int code = CellCode(Map(), faced, G.DungeonMapWidth, G.DungeonMapHeight);
  DangFWindow& w = W();
  // The choice of script is kept apart in ScriptForFacedCell, and this switch only runs its
  // opener. The opener sets the event id from which RunningScript finds the same script again at
  // the following keys.
  switch (ScriptForFacedCell(G.DungeonNo, G.WellFloor, facing, faced, code)) {
    case S::Switch: w.DgEvent_01(); break;
    case S::Floor2Tablet: w.DgEvent_02(); break;
    case S::Floor3Tablet: w.DgEvent_03(); break;
    case S::Crysta: w.DgEvent_04(); break;
    case S::Diary: w.DgEvent_05(); break;
    case S::Wisp: w.BossEvent_01(); break;
    case S::WaterSpirit: w.BossEvent_02(); break;
    case S::Guardian: w.BossEvent_03(); break;
    case S::Lizard: w.BossEvent_04(); break;
    case S::Diamond: w.BossEvent_05(); break;
    case S::Quiz:
      if (const QuizRow* q = QuizAt(faced)) OpenQuiz(q->k);
      break;
    default: break;
  }
}

// The item and magic windows over the dungeon, which they disable while
// they are open. A program without them registered ignores the keys.
void OpenToolWindow(Tool tool) {
  if (ToolRegistered(tool)) OpenTool(tool, Scene::Dungeon);
}

}  // namespace

DungeonScript RunningScript() {
  // Ids are shared between dungeons: 2 is the wisp in the forest, the switch in the well and the
  // diary in the face woods. The id therefore has a meaning only together with G.DungeonNo, which
  // must not change while a script is open. Id 1 is the chest in all of them.
  const int id = G.DgEventId;
  if (id == 1) return S::Chest;
  switch (G.DungeonNo) {
    case Dungeon::Forest: return id == 2 ? S::Wisp : S::None;
    case Dungeon::DesertSouthEast: return id == 2 ? S::WaterSpirit : id == 3 ? S::Crysta : S::None;
    case Dungeon::Well:
      switch (id) {
        case 2: return S::Switch;
        case 3: return S::Floor2Tablet;
        case 4: return S::Voice;
        case 5: return S::Floor3Tablet;
        case 6: return S::Guardian;
        default: return S::None;
      }
    case Dungeon::FaceWoods:
      if (id == 2) return S::Diary;
      // The ids 3 to 9 are the seven quiz tablets, which is why the lizard comes after them with
      // 10.
      if (id >= 3 && id <= 9) return S::Quiz;
      return id == 10 ? S::Lizard : S::None;
    case Dungeon::MagmaLayer1:
    case Dungeon::MagmaLayer2: return id == 2 ? S::Diamond : S::None;
    default: return S::None;
  }
}

std::span<const char* const> ScriptPages(DungeonScript s) {
  // The spans point into constant arrays and stay valid. They can hold null entries, so a caller
  // has to test a page before using it, as TextPage does.
  switch (s) {
    case S::Switch: return kSwitch;
    case S::Floor2Tablet: return kFloor2Tablet;
    case S::Floor3Tablet: return kFloor3Tablet;
    case S::Crysta: return kCrystaLater;
    case S::Diary: return kDiary;
    case S::Wisp: return kWisp;
    case S::WaterSpirit: return kWaterSpirit;
    case S::Guardian: return kGuardian;
    case S::Lizard: return kLizard;
    case S::Diamond: return kDiamond;
    default: return {};
  }
}

DungeonScript ScriptForFacedCell(int dungeonNo, int wellFloor, int facing, long faced, int code) {
  // A cell code has no fixed meaning across dungeons: 3 is the wisp in the forest but a tablet in
  // the face woods. Each case also limits the sides from which the hero can examine the cell.
  const bool up = facing == 4, down = facing == 1, left = facing == 2, right = facing == 3;
  switch (dungeonNo) {
    case Dungeon::Forest: return code == 3 && up ? S::Wisp : S::None;
    case Dungeon::DesertSouthEast:
      if (code == 6 && (right || down || up)) return S::WaterSpirit;
      return code == 7 && facing >= 1 && facing <= 4 ? S::Crysta : S::None;
    case Dungeon::Well:
      if (code == 4 && up) return wellFloor == 1 ? S::Switch : wellFloor == 2 ? S::Floor2Tablet
                                : wellFloor == 3 ? S::Floor3Tablet : S::None;
      return wellFloor == 3 && code == 9 && (left || right || up) ? S::Guardian : S::None;
    case Dungeon::FaceWoods:
      // The diary and the quiz tablets share code 3, so the position tells them apart: cell 4409
      // is the diary, and another cell is a quiz only if QuizAt knows it.
      if (code == 3 && up) return faced == 4409 ? S::Diary : QuizAt(faced) ? S::Quiz : S::None;
      return code == 4 && up ? S::Lizard : S::None;
    case Dungeon::MagmaLayer1:
    case Dungeon::MagmaLayer2: return code == 5 && (left || right || up) ? S::Diamond : S::None;
    default: return S::None;
  }
}

void DangFWindow::OnKeyPress(int ch) {
  // Keys that come while a text is still being typed are dropped, so Enter cannot ask for the next
  // page before the current one is complete.
  if (IsSet(G.MessageTyping)) return;
  if (ch == '\r' && !IsSet(G.DgMessageOpen)) {
    Examine();
    return;
  }
  if (ch == '\r' && IsSet(G.DgMessageOpen) && !IsSet(G.DgAnswerPending)) {
    Advance();
    return;
  }
  // While a question waits, Enter matches neither case above, so the player has to answer with a
  // number to go on.
  if (IsSet(G.DgAnswerPending) && (ch == '1' || ch == '2' || ch == '3')) Answer(ch);
  if (ch == 'A' || ch == 'a') OpenToolWindow(Tool::Items);
  if (ch == 'S' || ch == 's') OpenToolWindow(Tool::Magic);
}

void DangFWindow::DgEvent_01() {
  // The switch works as soon as it is examined, before its text appears. Examining it again only
  // writes the same flag and the same cell once more.
  G.WellFlags[0] = kFlagSet;
  PatchCell(G.DungeonMaps[2], 2129, '1');
  Open(2, 1, kSwitch[0]);
}
void DangFWindow::DgEvent_02() { Open(3, 1, kFloor2Tablet[0]); }
void DangFWindow::DgEvent_03() { Open(5, 1, kFloor3Tablet[0]); }
void DangFWindow::DgEvent_04() {
  // Tested from the latest stage of the story back to the earliest, since the earlier flags stay
  // set here: with both the vessel and the statue found, the statue's line must win. With none of
  // them set, the ordinary page is shown.
  if (Story(StoryFlag::FinalPhase))
    Open(3, 21, kCrystaFinal);
  else if (Story(StoryFlag::HolyStatueFound))
    Open(3, 21, kCrystaStatue);
  else if (Story(StoryFlag::HolyVesselFound))
    Open(3, 21, kCrystaVessel);
  else
    Open(3, 1, kCrystaLater[0]);
}
void DangFWindow::DgEvent_05() { Open(2, 1, kDiary[0]); }
void DangFWindow::BossEvent_01() { Open(2, 1, kWisp[0]); }
void DangFWindow::BossEvent_02() { Open(2, 1, kWaterSpirit[0]); }
void DangFWindow::BossEvent_03() { Open(6, 1, kGuardian[0]); }
void DangFWindow::BossEvent_04() { Open(10, 1, kLizard[0]); }
void DangFWindow::BossEvent_05() { Open(2, 1, kDiamond[0]); }

}  // namespace game
