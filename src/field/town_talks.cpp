// The talk engine of the town window (its key-press handler) and every talk
// of the towns and the palace but the special events (town_events.cpp) and
// the king's (king_talk.cpp).
#include <algorithm>

#include "field/enter_dungeon.h"
#include "field/mati_f.h"
#include "field/scene_view.h"
#include "field/town_table.h"
#include "platform/events.h"
#include "field/world_map.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

namespace {

bool Flag(int storyFlag) { return IsSet(G.StoryFlags[storyFlag]); }

// A talk opened by a step onto its cell: one first page, or another first
// page (and page number) once the forest boss is beaten.
struct Opening {
  int town;
  long cell;
  int talk;
  const char* name;  // the talk procedure
  const char* page;
  const char* afterForest = nullptr;  // nullptr: the same page whatever the flag
  int afterForestStep = 1;
  bool choice = false;
};

const char* const kThanks = "助けてくれてありがとう！";
const char* const kInnOffer = "君、よければ、泊まっていくかい？#CHR##CHR#1:はい#CHR#2:いいえ";
const char* const kTownHall =
    "こんにちは｡こちらは役所です｡ここでは、さまざまな情報を聞く事が出来ます。お望みの階を指定してください。";
const char* const kTownHallFloors =
    "#CHR#１階（1キー）：役所を出る#CHR#２階（2キー）：セーブ方法講習会#CHR#３階（3キー）：森の情報";
const char* const kTownHallFloorsAfter =
    "#CHR#１階（1キー）：役所を出る#CHR#２階（2キー）：セーブ方法講習会#CHR#３階（3キー）：この町の情報";
const char* const kSandyBeach = "東の砂浜に、変な物が打ち上げられてた、って聞いたよ。";

// The talks opened by a step (the welcome house, the town hall and the well
// of the First Town, the memo chest of the desert town and the Far East
// elder have procedures of their own).
const Opening kOpenings[] = {
    {Town::FirstTown, 2896, 2, "FirstTownTalk_02", "君、見かけない顔だね。#CHR#いったい、どこから来たんだい？", kThanks, 2},
    {Town::FirstTown, 1071, 3, "FirstTownTalk_03", kSandyBeach,
     "東の砂浜に、変な物が打ち上げられてた、って聞いたよ。#CHR##CHR#・#WAIT#050・#WAIT#050・#WAIT#050って、君のことだったのかい？",
     2},
    {Town::FirstTown, 2911, 4, "FirstTownTalk_04",
     "南東の森に、#COLOR#500火の玉#/COLOR#みたいな怪物が住みついたらしいんだ。#CHR#夜になると、森が赤く光って見えるよ。",
     kThanks, 2},
    {Town::FirstTown, 1083, 5, "FirstTownTalk_05", kInnOffer, nullptr, 1, true},
    {Town::FirstTown, 2923, 6, "FirstTownTalk_06",
     "この町のどこかに、#COLOR#005ヒミツの看板#/COLOR#があるっていう#CHR#うわさを聞いたことがあるよ。#CHR#いったい何が書いてあるんだろうね。"},
    {Town::FirstTown, 1093, 7, "FirstTownTalk_07",
     "町のはずれにある#COLOR#005井戸#/COLOR#には、#CHR#決して入ってはいけないよ。#CHR#昔から、そう言い伝えられているんだ。"},
    {Town::FirstTown, 2933, 8, "FirstTownTalk_08",
     "最近は怪物が増えたからね。#CHR#町の外に出る人なんて、#CHR#もう誰もいなくなっちゃったよ。"},
    {Town::DesertTown, 3209, 1, "DesertTownTalk_01", "ここは#COLOR#005砂漠の町#/COLOR#だよ。"},
    {Town::DesertTown, 3220, 2, "DesertTownTalk_02",
     "うちらの王様は、ほんまにええお方なんや。#CHR#いっつも町のもんのことを考えてくれはるんやで。"},
    {Town::DesertTown, 3229, 3, "DesertTownTalk_03",
     "#COLOR#005南東の洞窟#/COLOR#とこの町は、#CHR#どこかでつながってるような気がするんだよなあ。"},
    {Town::DesertTown, 2459, 5, "DesertTownTalk_05",
     "この国は税金がとっても安いのに、#CHR#どうしてあんなに立派な宮殿が建てられるんだろう。"},
    {Town::DesertTown, 2470, 6, "DesertTownTalk_06",
     "宮殿の人たちって、みんな同じ顔をしてるんだよ。#CHR#不思議だと思わない？"},
    {Town::DesertTown, 2479, 7, "DesertTownTalk_07",
     "怪物どもがいくら来たって平気さ。#CHR#この国は、おれたちが守ってみせるぞ！"},
    {Town::DesertTown, 2490, 8, "DesertTownTalk_08",
     "近くの洞窟から、怪物が出たり入ったり#CHR#しているらしいの。こわいわ。"},
    {Town::DesertTown, 1709, 9, "DesertTownTalk_09",
     "あの宮殿は、この町の自慢なんだ。#CHR#一度は中を見ていくといいよ。"},
    {Town::DesertTown, 1720, 10, "DesertTownTalk_10", "誰もいないようだ。"},
    {Town::DesertTown, 1729, 11, "DesertTownTalk_11", "あら、旅の人？#CHR#いったい、どこから来たの？"},
    {Town::DesertTown, 1740, 12, "DesertTownTalk_12",
     "ここだけの話だけどな・・・#CHR#おれは、どうもあの王様が信用できないんだ。"},
    {Town::FarEastTown, 1216, 1, "FarEastTalk_01", "「ここはファーイースタウンという町です。」"},
    {Town::FarEastTown, 2896, 2, "FarEastTalk_02",
     "「長老の家の所から、柵に囲まれた道があるんだけど、#CHR#誰も行ったことがないんだ。」"},
    {Town::FarEastTown, 1231, 3, "FarEastTalk_03", kInnOffer, nullptr, 1, true},
    {Town::FarEastTown, 2911, 4, "FarEastTalk_04",
     "「この世界のどこかには、#COLOR#005封印された魔法#/COLOR#が#CHR#眠っているといううわさだよ。」"},
    {Town::FarEastTown, 1246, 5, "FarEastTalk_05",
     "「東にある二つの家は、北が#COLOR#005長老の子供#/COLOR#の家、#CHR#南が#COLOR#005長老#/COLOR#の家だよ。」"},
    {Town::FarEastTown, 2926, 6, "FarEastTalk_06", "「誰もいないようだ。」"},
    {Town::FarEastTown, 1904, 7, "FarEastTalk_07",
     "「わしは長老の子供じゃ。#CHR#子供といっても、もう50歳になるがのう。」"},
};

// Enter on page `step` of a talk: the next page (then step + 1), or, with
// no text, the end of the talk.
struct PageTurn {
  int town;
  int talk;
  int step;
  const char* next;  // nullptr: Enter ends the talk
  bool choice = false;
};

const PageTurn kPages[] = {
    // First Town.
    {Town::FirstTown, 1, 1,
     "この町には、いろいろな人が住んでいます。#CHR#困ったときは、町の人たちから#COLOR#005情報#/COLOR#を#CHR#集めるといいですよ。"},
    {Town::FirstTown, 1, 2, nullptr},
    {Town::FirstTown, 1, 100, nullptr},
    {Town::FirstTown, 2, 1, nullptr},
    {Town::FirstTown, 2, 2, nullptr},
    {Town::FirstTown, 3, 1,
     "そういえば、最近この辺りで#CHR##COLOR#005青いもの#/COLOR#を見たって人がいたなあ。#CHR#いったい何だったんだろう。"},
    {Town::FirstTown, 3, 2, nullptr},
    {Town::FirstTown, 4, 1, "あの森には近づかないほうがいいよ。#CHR#命がいくつあっても足りないからね。"},
    {Town::FirstTown, 4, 2, nullptr},
    {Town::FirstTown, 5, 1, nullptr},
    {Town::FirstTown, 6, 1, nullptr},
    {Town::FirstTown, 7, 1, nullptr},
    {Town::FirstTown, 8, 1, nullptr},
    {Town::FirstTown, 9, 1, nullptr},
    {Town::FirstTown, 10, 1, nullptr},
    {Town::FirstTown, 11, 1,
     "「この看板から#COLOR#500南へ21歩#/COLOR#、#COLOR#500西へ57歩#/COLOR#。#CHR#その場所で#COLOR#005あること#/COLOR#をすれば、#CHR##COLOR#005ヒミツの宝#/COLOR#が見つかるであろう。」"},
    {Town::FirstTown, 11, 2, nullptr},
    {Town::FirstTown, 12, 1, nullptr},
    {Town::FirstTown, 101, 1,
     "＜井戸について＞#CHR#町の井戸には、何か#COLOR#005大切なヒミツ#/COLOR#が#CHR#隠されているようです。#CHR#ただし、今はまだ中に入ることはできません。"},
    {Town::FirstTown, 101, 2,
     "＜森について＞#CHR#この町から#COLOR#005東へ18歩、南へ18歩#/COLOR#の所に、#CHR#森のダンジョンがあります。#CHR#火の玉のような怪物は、そこからやって来るようです。"},
    {Town::FirstTown, 101, 3, "以上、イベント情報でした。"},
    {Town::FirstTown, 101, 4, nullptr},
    // Desert town: one page each, the memo chest two.
    {Town::DesertTown, 1, 1, nullptr},
    {Town::DesertTown, 2, 1, nullptr},
    {Town::DesertTown, 3, 1, nullptr},
    {Town::DesertTown, 4, 1, "宝箱を開けて、中身を頂戴しますか？#CHR##CHR#1:はい#CHR#2:いいえ", true},
    {Town::DesertTown, 4, 2, nullptr},
    {Town::DesertTown, 5, 1, nullptr},
    {Town::DesertTown, 6, 1, nullptr},
    {Town::DesertTown, 7, 1, nullptr},
    {Town::DesertTown, 8, 1, nullptr},
    {Town::DesertTown, 9, 1, nullptr},
    {Town::DesertTown, 10, 1, nullptr},
    {Town::DesertTown, 11, 1, nullptr},
    {Town::DesertTown, 12, 1, nullptr},
    // Palace ground floor (the king's pages are his own).
    {Town::PalaceGround, 1, 1, nullptr},
    {Town::PalaceGround, 2, 1, nullptr},
    {Town::PalaceGround, 3, 1, nullptr},
    {Town::PalaceGround, 4, 1, nullptr},
    {Town::PalaceGround, 6, 1, nullptr},
    {Town::PalaceGround, 7, 1, nullptr},
    // Palace upper floor: the chest prompt and the trap's lines.
    {Town::PalaceUpper, 3, 1, nullptr},
    // Far East Town.
    {Town::FarEastTown, 1, 1, nullptr},
    {Town::FarEastTown, 2, 1, "「だって、長老と50回も話をしなければ、開けてくれないっていううわさだし。」"},
    {Town::FarEastTown, 2, 2, "「でも、何があるのかなあ。」"},
    {Town::FarEastTown, 2, 3, "「気になるぅー！！」"},
    {Town::FarEastTown, 2, 4, nullptr},
    {Town::FarEastTown, 3, 1, nullptr},
    {Town::FarEastTown, 4, 1, "「でも、それがいくつあるのかは、#CHR#誰も知らないんだって。」"},
    {Town::FarEastTown, 4, 2, nullptr},
    {Town::FarEastTown, 5, 1, nullptr},
    {Town::FarEastTown, 6, 1, nullptr},
    {Town::FarEastTown, 7, 1,
     "「親父はとっても寂しがりでのう。#CHR#同じ人と、何度でも何度でも#CHR#話をしたがるんじゃよ。」"},
    {Town::FarEastTown, 7, 2, nullptr},
    // The elder: his first visit, the visits that count, the 50th, the
    // farewell.
    {Town::FarEastTown, 8, 1, "長老#CHR#「ワシはとっても寂しがりなのぢゃ。#CHR#おぬし、ワシと話をしないか？」"},
    {Town::FarEastTown, 8, 2, "長老#CHR#「ワシがおぬしを気に入ったらヒミツの場所へ行くことができるのぢゃ。」"},
    {Town::FarEastTown, 8, 3, "長老#CHR#「よろしく頼むぞ。」"},
    {Town::FarEastTown, 8, 4, nullptr},
    {Town::FarEastTown, 8, 50, "・・・（話し中）・・・"},
    {Town::FarEastTown, 8, 51, "長老#CHR#「ああ、楽しかった。また来るのじゃ。」"},
    {Town::FarEastTown, 8, 52, nullptr},
    {Town::FarEastTown, 8, 100, nullptr},
    {Town::FarEastTown, 8, 150, nullptr},
};

// The persons of the palace ground floor, in the order their talks are
// tried: PalaceTalk_01 to PalaceTalk_07.
const long kPalacePersons[] = {816, 824, 456, 464, TownCell::King, 989, 971};
const char* const kPalacePages[] = {
    "砂漠の宮殿へようこそ。#CHR#ささ、是非王とご謁見を。",
    "国王様は、あなたのおいでを#CHR#首を長くしてお待ちかねですよ。",
    "どうぞ、国王の悩みを聞いてあげてください。",
    "わたくしは、お慈悲深い国王様が大好きでございます。#CHR#どうか、国王様のお話を聞いてさしあげてください。",
    nullptr,  // the king
    "ここは宮殿の教会です。#CHR#え？宮殿の者がみな同じ顔をしているわけ、ですか？#CHR#・・・神様が、顔を作るのに#CHR#手を抜かれたのかもしれませんね。",
    "ここは、冒険者のために用意された、無料休憩所です。#CHR#休んで行かれますか？#CHR##CHR#1:はい#CHR#2:いいえ",
};

long FacedCell() {
  switch (G.TownFacing) {
    case 1: return G.TownPos + G.TownMapWidth;
    case 2: return G.TownPos - 1;
    case 3: return G.TownPos + 1;
    case 4: return G.TownPos - G.TownMapWidth;
    default: return G.TownPos;
  }
}

int CodeAt(long cell) { return CellCode(G.TownMaps[G.TownNo], cell, G.TownMapWidth, G.TownMapHeight); }

// Item counts are bytes: a gift stops at 255.
void Give(int item, int count) { G.ItemCount[item] = static_cast<uint8_t>(std::min(255, G.ItemCount[item] + count)); }

}  // namespace

void MatiFWindow::NextPage(const std::string& text) {
  ShowTownMessage(text);
  G.TalkStep = static_cast<uint8_t>(G.TalkStep + 1);
}

void MatiFWindow::EndTalk() {
  G.TalkStep = 0;
  DrawTownView();
  G.Talking = 0;
}

void MatiFWindow::OpenTalk(int talkId, int step, const std::string& text, bool choice) {
  G.TalkId = static_cast<uint8_t>(talkId);
  G.Talking = kFlagSet;
  G.TalkStep = static_cast<uint8_t>(step);
  if (choice) G.ChoicePending = kFlagSet;
  ShowTownMessage(text);
}

// The talk of a cell the hero has just stepped onto.
void MatiFWindow::OpenTalkAt(long cell) {
  if (G.TownNo == Town::FirstTown) {
    if (cell == 1056) return FirstTownTalk_01();
    if (cell == 1102) {
      // FirstTownTalk_09 — the town hall and its floors.
      OpenTalk(9, 1, std::string(kTownHall) + (Flag(StoryFlag::ForestBossBeaten) ? kTownHallFloorsAfter : kTownHallFloors),
               true);
      return;
    }
    if (cell == TownCell::Well) return FirstTownTalk_10();
  }
  if (G.TownNo == Town::DesertTown && cell == 3240) return DesertTownTalk_04();
  if (G.TownNo == Town::FarEastTown && cell == TownCell::Elder) return FarEastTalk_08();
  for (const Opening& o : kOpenings) {
    if (o.town != G.TownNo || o.cell != cell) continue;
    const bool after = o.afterForest && Flag(StoryFlag::ForestBossBeaten);
    OpenTalk(o.talk, after ? o.afterForestStep : 1, after ? o.afterForest : o.page, o.choice);
    return;
  }
}

// FirstTownTalk_01 — the welcome house; from the third visit on the
// annoyed line.
void MatiFWindow::FirstTownTalk_01() {
  ++WelcomeVisits;
  if (WelcomeVisits >= 3) {
    OpenTalk(1, 100,
             "君、何度も来るけど、いったい何なんだよう。#CHR#僕はあんまり物事をよく知らないから、他当たってくれないか。");
    return;
  }
  OpenTalk(1, 1, "ようこそ！#CHR#ここは#COLOR#005ファーストタウン#/COLOR#という町です。");
}

// FirstTownTalk_10 — the well: once the crystal freed the hero, the way
// down to the well's first floor.
void MatiFWindow::FirstTownTalk_10() {
  if (Flag(StoryFlag::CrystalFreed)) {
    Hide();
    G.ViaPassage = kFlagSet;
    G.WellFloor = 1;
    G.WellFromAbove = kFlagSet;
    EnterDungeon();
    return;
  }
  OpenTalk(10, 1, "井戸があるが、まだ関係ないようだ");
}

// DesertTownTalk_04 — the house with the memo chest.
void MatiFWindow::DesertTownTalk_04() {
  if (IsSet(G.TreasureTaken[Treasure::DesertTownMemo])) {
    OpenTalk(4, 2,
             "ここにあった宝箱、知らないかい？#CHR#中のメモに、#COLOR#005ファーストタウン#/COLOR#の#CHR##COLOR#005秘密の魔法書#/COLOR#のありかが書いてあったんだけど・・・。");
    return;
  }
  OpenTalk(4, 1, "誰もいないようだ。ん、#COLOR#005宝箱#/COLOR#があるぞ。");
}

// --- The key press --------------------------------------------------------

void MatiFWindow::OnKeyPress(int ch) {
  if (IsSet(G.TownMessageTyping)) return;
  // A choice lives for the key press that meets it: a choice that this
  // key's own page turn offers waits for the next key.
  const bool choice = IsSet(G.ChoicePending);
  if (ch == plat::key::Enter) {
    if (G.TownNo == Town::DesertTown || IsSet(G.Talking)) TurnPage();
    else if (!StartTalkWithEnter()) return;
  }
  if (choice) {
    G.ChoicePending = 0;
    Choose(ch);
  }
  SecretSpot(ch);
}

// Enter with no talk open: the object the hero faces. False when the key's
// handling ends here (a faced tile 4 of the First Town away from the sign).
bool MatiFWindow::StartTalkWithEnter() {
  const long faced = FacedCell();
  switch (G.TownNo) {
    case Town::FirstTown:
      if (CodeAt(faced) != 4) return true;
      if (G.TownFacing != 1 && (G.TownPos == 709 || G.TownPos == 711 || G.TownPos == 790)) {
        // FirstTownTalk_11 — the sign.
        OpenTalk(11, 1, "看板には、こう書いてある。");
        return true;
      }
      return false;
    case Town::PalaceGround:
      if (CodeAt(faced) != 4) return true;
      for (int i = 0; i < 7; ++i) {
        const long p = kPalacePersons[i];
        const long pos = G.TownPos;
        if (pos != p - 40 && pos != p - 1 && pos != p + 1 && pos != p + 40) continue;
        if (i == 4) PalaceTalk_05();
        else OpenTalk(i + 1, 1, kPalacePages[i], i == 6);
        return true;
      }
      return true;
    case Town::PalaceUpper:
      if (G.TownFacing == 3 && CodeAt(faced) == 6) Palace2FTalk_04();
      return true;
    case Town::FarEastTown:
      if (CodeAt(G.TownPos + G.TownMapWidth) == 6) FarEastTalk_09();
      return true;
    default:
      return true;
  }
}

void MatiFWindow::TurnPage() {
  if (G.TownNo == Town::PalaceGround && G.TalkId == 5 && TurnKingPage()) return;
  if (G.TownNo == Town::PalaceUpper && G.TalkId == 4 && TurnCrystalPage()) return;
  if (G.TownNo == Town::FarEastTown && G.TalkId == 9 && TurnSlotPage()) return;
  if (G.TownNo == Town::PalaceUpper && (G.TalkId == 1 || G.TalkId == 2) && G.TalkStep == 1) {
    // The storeroom key opens the door.
    PatchCell(G.TownMaps[Town::PalaceUpper], G.TalkId == 1 ? TownCell::StoreDoor : TownCell::TrapDoor, '1');
    EndTalk();
    return;
  }
  for (const PageTurn& p : kPages) {
    if (p.town != G.TownNo || p.talk != G.TalkId || p.step != G.TalkStep) continue;
    if (!p.next) {
      EndTalk();
      return;
    }
    if (p.choice) G.ChoicePending = kFlagSet;
    NextPage(p.next);
    return;
  }
}

// The numbered answers of the talks that offer a choice.
void MatiFWindow::Choose(int ch) {
  const int town = G.TownNo, talk = G.TalkId;
  const bool inn = (town == Town::FirstTown && talk == 5) || (town == Town::PalaceGround && talk == 7) ||
                   (town == Town::FarEastTown && talk == 3);
  if (inn) {
    if (ch == '1') Rest();
    else if (ch == '2') EndTalk();
    return;
  }
  if (town == Town::FirstTown && talk == 9) {
    if (ch == '1') {
      EndTalk();
    } else if (ch == '2') {
      ShowTownMessage(
          "＜セーブの方法について＞#CHR#セーブは、ワールドマップ上でしかできないのであ～る。#CHR#セーブするのには、#COLOR#025マップ上で[d]キーを押す#/COLOR#のであ～る。");
      G.TalkStep = 1;
    } else if (ch == '3') {
      G.TalkId = 101;
      G.TalkStep = 1;
      ShowTownMessage(
          "＜情報センター＞#CHR#こちらは、情報センターです。#CHR#ここでは、町の噂をもとに調査した情報を提供します。");
    }
    return;
  }
  if (town == Town::DesertTown && talk == 4) {
    if (ch == '1') {
      G.TalkStep = 2;
      G.TreasureTaken[Treasure::DesertTownMemo] = kFlagSet;
      G.ItemCount[Item::SecretMemo] = 1;
      ShowTownMessage("Fenuは、[ナゾのメモ]を手に入れた！！");
    } else if (ch == '2') {
      EndTalk();
    }
    return;
  }
  if (town == Town::PalaceUpper && talk == 3) {
    if (ch == '1') TreasureChest();
    else if (ch == '2') EndTalk();
    return;
  }
  if (town == Town::FarEastTown && talk == 9) {
    if (ch == '1') PlaySlot();
    else if (ch == '2') EndTalk();
  }
}

// The rest at an inn or the palace rest area.
void MatiFWindow::Rest() {
  INN();
  G.TalkStep = 1;
  ShowTownMessage("FenuのHP、MPが全回復しました。");
}

// A chest of the palace upper floor under the hero.
void MatiFWindow::TreasureChest() {
  G.TalkStep = 1;
  std::string& map = G.TownMaps[Town::PalaceUpper];
  if (G.TownPos == TownCell::ChestExp) {
    Give(Item::Exp200, 1);
    Give(Item::Herb, 5);
    ShowTownMessage("Fenuは、[経験値アップ200]#CHR#[ハーブ] 5個#CHR#を手に入れた！！");
    G.TreasureTaken[Treasure::PalaceChestExp] = kFlagSet;
    PatchCell(map, TownCell::ChestExp, '1');
  } else if (G.TownPos == TownCell::ChestSword) {
    G.ItemCount[Item::BlueSword] = 1;
    ShowTownMessage("Fenuは、[青い剣]を手に入れた！！");
    G.TreasureTaken[Treasure::PalaceChestSword] = kFlagSet;
    PatchCell(map, TownCell::ChestSword, '1');
  } else {
    ShowTownMessage("");
  }
}

}  // namespace game
