// The special events of the towns, run by the talk engine: the rest, the
// view's screen effects, the Far East elder, the crystal of the palace
// upper floor, the First Town's secret spot and the slot machine.
#include <algorithm>
#include <string>

#include "assets/pictures.h"
#include "state/hero_stats.h"
#include "field/mati_f.h"
#include "field/scene_view.h"
#include "field/slot_machine.h"
#include "field/town_table.h"
#include "field/world_map.h"
#include "frame/music_player.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/present.h"
#include "platform/vb.h"
#include "state/game_state.h"
#include "state/ids.h"
#include "state/scenes.h"

namespace game {

namespace {

bool Flag(int storyFlag) { return IsSet(G.StoryFlags[storyFlag]); }

void Give(int item, int count) { G.ItemCount[item] = static_cast<uint8_t>(std::min(255, G.ItemCount[item] + count)); }

constexpr int kSlotStake = 50;

// The crystal's pages 4 to 30, shown by Enter on pages 3 to 29.
const char* const kCrystalPages[] = {
    "クリスタ:「私の名はクリスタ。#CHR#遠い昔から、この星を見守ってきた水晶だ。」",
    "Fenu:「水晶がしゃべるなんて・・・。#CHR#それに、ここはいったいどこなんだ？」",
    "クリスタ:「驚くのも無理はない。#CHR#おまえをこの星に呼んだのは、この私なのだから。」",
    "Fenu:「えっ！？#CHR#ボクを東の砂浜に流れ着かせたのは、#CHR#あなただったのか！」",
    "クリスタ:「そうだ。#CHR#この星を救える者を、ずっと探していたのだ。」",
    "クリスタ:「今、この星は大きな災いに見舞われている。#CHR#森は荒れ、湖は汚れ、#CHR#生き物たちは凶暴になってしまった。」",
    "クリスタ:「その災いを招いたのは、#COLOR#500人間たち#/COLOR#だ。#CHR#自然を大事にせず、#CHR#欲のままに奪い続けてきたのだ。」",
    "Fenu:「人間が・・・？」",
    "クリスタ:「傷つけられた自然の怒りが、#CHR#植物や動物たちを狂わせてしまった。」",
    "クリスタ:「狂ってしまった者たちには、#CHR#もはや言葉は通じない。#CHR#話し合いで分かり合うことはできないのだ。」",
    "Fenu:「じゃあ、ボクが戦ってきた怪物たちも・・・。」",
    "クリスタ:「南東の洞窟の精霊も、湖を汚してなどいない。#CHR#むしろ、湖を守ろうとしていたのだ。」",
    "Fenu:「そんな・・・。#CHR#ボクは王様にだまされていたのか！」",
    "クリスタ:「そうだ。#CHR#本当の悪は、この国の王。#CHR#いや、王の心に入り込んだ#COLOR#500グロイス#/COLOR#なのだ。」",
    "クリスタ:「グロイスは人間の欲深い心に住みつき、#CHR#この星の災いを大きくしている。」",
    "Fenu:「それなら、今すぐグロイスを倒しに行こう！」",
    "クリスタ:「待て。#CHR#今のおまえでは、グロイスにはとてもかなわない。」",
    "クリスタ:「グロイスの力はあまりにも強い。#CHR#まともに戦えば、#CHR#おまえは一瞬で消されてしまうだろう。」",
    "Fenu:「じゃあ、どうすればいいんだ？」",
    "クリスタ:「この星には、#COLOR#005三つの聖なる道具#/COLOR#がある。#CHR#それらを集めれば、#CHR#グロイスの力を弱めることができるのだ。」",
    "クリスタ:「聖なる道具は、それぞれ別の場所に#CHR#ひっそりと隠されている。#CHR#見つけ出すのは、たやすいことではないぞ。」",
    "Fenu:「わかった。#CHR#必ず全部見つけてみせる！」",
    "クリスタ:「頼もしい言葉だ。#CHR#だが、おまえは今、#CHR#この倉庫に閉じ込められている。」",
    "Fenu:「そうだった・・・。#CHR#王様にだまされて、閉じ込められたんだ。」",
    "クリスタ:「まずはファーストタウンの井戸に行くがよい。#CHR#聖なる道具のうちの１つがあるはずだ。」",
    "Fenu:「ファーストタウンの井戸か・・・。#CHR#でも、どうやってここから出れば・・・。」",
    "クリスタ:「よし、ここから出してやろう。#CHR#聖なる道具が手に入ったら、私のところへ来なさい。#CHR#砂漠の南東のダンジョンで待っている。」",
};
constexpr int kCrystalLastPage = 30;
static_assert(sizeof kCrystalPages / sizeof kCrystalPages[0] == kCrystalLastPage - 3);

const char* const kElderLines[] = {
    "回目#CHR##CHR#長老#CHR#「おお、また来てくれたか。ささ、話をするのぢゃ。」 ",
    "回目#CHR##CHR#長老#CHR#「おぬしもねばるのう。でも、嬉しいぞ。」 ",
    "回目#CHR##CHR#長老#CHR#「ちょうど良い。話したいことがあったのぢゃ。」 ",
    "回目#CHR##CHR#長老#CHR#「・・今はあまり話すことがないのぢゃ。おぬしは何かあるか？」 ",
    "回目#CHR##CHR#長老#CHR#「やはり一人は退屈ぢゃのう。さあ、話をするのぢゃ。」 ",
};
const char* const kElderFarewell = "長老#CHR#「もう一人でも大丈夫ぢゃ。#CHR#飽きるほど話したからのう。」";

}  // namespace

// --- The rest -------------------------------------------------------------

void MatiFWindow::INN() {
  plat::FrameLoop paced;
  plat::Surface& m = Main.surface;
  auto box = [&](int v) {
    m.FilledBox(0, 0, MainS.surface.Width(), MainS.surface.Height(), plat::Rgb(v, v, v));
    plat::Pump();
  };
  for (int v = 255; v >= 0; v -= 17) box(v);
  for (int v = 0; v <= 255; v += 17) box(v);
  HeroStats& s = Stats();
  s.SetText(Stat::Hp, s.Text(Stat::HpM));
  s.SetText(Stat::Mp, s.Text(Stat::MpM));
}

// --- The screen effects ---------------------------------------------------

// The 20 circles of an effect, largest first, merged over the view (kind 1
// on the crystal's cell, kind 2 on the hero's); paced draws them on Main
// one by one at least 0.01 s apart, else all at once on MainS.
void MatiFWindow::EffectCircles(bool paced) {
  plat::Surface& s = paced ? Main.surface : MainS.surface;
  s.drawMode = plat::MixMode::Merge;
  s.fillStyle = plat::FillStyle::Solid;
  const bool crystal = G.EffectKind == 1;
  const double cx = crystal ? kTile * G.EffectTargetCell[0] + 20 : 220;
  const double cy = crystal ? kTile * G.EffectTargetCell[1] + 20 : 220;
  for (int i = 1; i <= 20; ++i) {
    const int v = (crystal ? 5 : 12) * (21 - i);
    const plat::Color c = plat::Rgb(v, v, crystal ? 0 : v);
    s.fillColor = c;
    s.Circle(cx, cy, crystal ? 15 * i : 4 * i, c);
    if (!paced) continue;
    plat::Pump();
    plat::Wait(0.01);
  }
  s.drawMode = plat::MixMode::Copy;
  s.fillStyle = plat::FillStyle::Transparent;
}

void MatiFWindow::DrawKouka() {
  if (!IsSet(G.EffectOn)) return;
  if (IsSet(G.EffectPending)) {
    if (G.EffectKind != 1 && G.EffectKind != 2) return;
    EffectCircles(true);
    G.EffectPending = 0;
    DrawTownView();
    return;
  }
  if (G.EffectKind != 1) return;
  // The steady glow while the crystal talks: the view is composed in MainS.
  MainS.surface.drawMode = plat::MixMode::Merge;
  MainS.surface.fillStyle = plat::FillStyle::Solid;
  DrawHeroSprite(MainS.surface, G.TownFacing, assets::Picture("Kyara"), assets::Picture("KyaraK"));
  EffectCircles(false);
  Main.surface.BitBlt(0, 0, Main.surface.Width(), Main.surface.Height(), MainS.surface, 0, 0, plat::Rop::SrcCopy);
  plat::Pump();
}

// --- The elder ------------------------------------------------------------

// FarEastTalk_08 — the elder: every visit counts; the 50th opens the fenced
// road, the later ones only say farewell.
void MatiFWindow::FarEastTalk_08() {
  ++ElderVisits;
  G.TalkId = 8;
  G.Talking = kFlagSet;
  const int n = ElderVisits;
  std::string page;
  if (Flag(StoryFlag::ElderSatisfied) || n >= 51) {
    G.TalkStep = 150;
    page = kElderFarewell;
  } else if (n == 1) {
    G.TalkStep = 1;
    page = "長老#CHR#「ワシが長老ぢゃ。」";
  } else if (n < 50) {
    G.TalkStep = 50;
    const int k = static_cast<int>(plat::Int(4.99999 * plat::Rnd()));
    page = "現在：" + std::to_string(n - 1) + kElderLines[k];
  } else {
    G.TalkStep = 100;
    page = "長老#CHR#「よし、ワシはおぬしを気に入った。#CHR#ヒミツの場所へと行くのぢゃ。」";
    G.StoryFlags[StoryFlag::ElderSatisfied] = kFlagSet;
    PatchCell(G.TownMaps[Town::FarEastTown], TownCell::FencedRoad, '0');
  }
  ShowTownMessage(page);
}

// --- The crystal ----------------------------------------------------------

// Palace2FTalk_04 — the crystal placed by the storeroom trap.
void MatiFWindow::Palace2FTalk_04() { OpenTalk(4, 1, "Fenu#CHR#「ん？#CHR#なんだこれは？？」"); }

bool MatiFWindow::TurnCrystalPage() {
  const int step = G.TalkStep;
  if (step == 1) {
    NextPage("ナゾの水晶:「何だこれは、ではないっ。」");
  } else if (step == 2) {
    G.EffectOn = kFlagSet;
    G.EffectKind = 1;
    G.EffectPending = kFlagSet;
    NextPage("Fenu:「うわっ、しゃべった！」");
  } else if (step >= 3 && step < kCrystalLastPage) {
    NextPage(kCrystalPages[step - 3]);
  } else if (step == kCrystalLastPage) {
    EndTalk();
    G.EffectOn = 0;
    G.StoryFlags[StoryFlag::CrystalFreed] = kFlagSet;
    PlayMusic(G.MusicMap, 1);
    Hide();
    ShowScene(Scene::WorldMap);
  } else {
    return false;
  }
  return true;
}

// --- The secret spot ------------------------------------------------------

// z pressed on the First Town's cell 2333: the 15th press finds the book
// when the desert town's memo was taken, else nothing and the count starts
// again.
void MatiFWindow::SecretSpot(int ch) {
  if ((ch != 'z' && ch != 'Z') || G.TownNo != Town::FirstTown || G.TownPos != TownCell::SecretSpot) return;
  if (++SecretSpotPresses != 15) return;
  G.TalkId = 12;
  G.TalkStep = 1;
  G.Talking = kFlagSet;
  if (IsSet(G.TreasureTaken[Treasure::DesertTownMemo])) {
    G.ItemCount[Item::SecretBook] = 1;
    ShowTownMessage("Fenuは、[秘密の魔法書]を手に入れた！！");
    G.TreasureTaken[Treasure::SecretSpot] = kFlagSet;
  } else {
    ShowTownMessage("・・・何もなかった。");
    SecretSpotPresses = 0;
  }
}

// --- The slot machine -----------------------------------------------------

// FarEastTalk_09 — the slot machine below the hero.
void MatiFWindow::FarEastTalk_09() { OpenTalk(9, 1, "スロットマシーンがある。"); }

bool MatiFWindow::TurnSlotPage() {
  switch (G.TalkStep) {
    case 1:
      NextPage(
          "Fenu#CHR#「なになに・・、このスロットはあなたの積んだ経験値50ポイントを賭けて、見事当たったらアイテムをプレゼント・・だって。」");
      return true;
    case 2:
      if (Stats().Value(Stat::Sc) >= kSlotStake) {
        G.ChoicePending = kFlagSet;
        NextPage("スロットをやりますか？#CHR##CHR#1:はい#CHR##CHR#2:いいえ#CHR##CHR#今の経験値：" +
                 Stats().Text(Stat::Sc));
      } else {
        ShowTownMessage("Fenu#CHR#「でも経験値が足りないから、できないな・・。」");
        G.TalkStep = 100;
      }
      return true;
    case 3:
    case 100:
      EndTalk();
      return true;
    default:
      return false;
  }
}

int SlotSymbol(double r) {
  const int raw = static_cast<int>(plat::Int(10.99999 * r));
  if (raw <= 4) return 1;
  if (raw <= 7) return 2;
  if (raw <= 9) return 3;
  return 4;
}

SlotOutcome SlotResult(int s1, int s2, int s3, bool jackpotGiven) {
  if (s1 == s2 && s2 == s3) {
    switch (s1) {
      case 1: return {Item::Chocolate, 1, "当たり！！#CHR##WAIT#050[チョコレート]を手に入れた！"};
      case 2: return {Item::Lavender, 1, "当たり！！#CHR##WAIT#050[ラベンダー]を手に入れた！"};
      case 3: return {Item::Exp1500, 1, "当たり！！#CHR##WAIT#050[経験値アップ1500]を手に入れた！"};
      default:
        if (!jackpotGiven) return {Item::SecretBook2, 1, "大当たり！！#CHR##WAIT#050[秘密の魔法書２]を手に入れた！", true};
        return {Item::Exp1500, 2,
                "大当たり！！だけどもう品切れ！#CHR##WAIT#050代わりに[経験値アップ1500]を２つ手に入れた！"};
    }
  }
  if ((s1 == 4 && s2 == 4) || (s2 == 4 && s3 == 4)) return {Item::Exp200, 1, "おしい！#CHR##WAIT#050[経験値アップ200]を手に入れた！"};
  if ((s1 == 3 && s2 == 3) || (s2 == 3 && s3 == 3)) return {Item::Herb, 1, "おしい！#CHR##WAIT#050[ハーブ]を手に入れた！"};
  return {-1, 0, "はずれ・・・"};
}

// One game: the stake, three reels from the one generator, the prize and
// the page that shows them turning. The talk stays on its page.
void MatiFWindow::PlaySlot() {
  Stats().Add(Stat::Sc, -kSlotStake);
  const int s1 = SlotSymbol(plat::Rnd());
  const int s2 = SlotSymbol(plat::Rnd());
  const int s3 = SlotSymbol(plat::Rnd());
  const SlotOutcome o = SlotResult(s1, s2, s3, Flag(StoryFlag::SlotJackpotGiven));
  if (o.item >= 0) Give(o.item, o.count);
  if (o.jackpot) G.StoryFlags[StoryFlag::SlotJackpotGiven] = kFlagSet;
  ShowTownMessage(
      "＜＜スロット＞＞#CHR#[444]・・・・・・秘密の魔法書２#CHR#[333]・・・・・・経験値アップ1500#CHR#[222]・・・・・・ラベンダー#CHR#[111]・・・・・・チョコレート#CHR#[44*]か[*44] ・・経験値アップ200#CHR#[33*]か[*33] ・・ハーブ#CHR##CHR##WAIT#200" +
      std::to_string(s1) + "     #WAIT#050" + std::to_string(s2) + "     #WAIT#050" + std::to_string(s3) +
      "#CHR##CHR##WAIT#050" + o.line);
}

}  // namespace game
