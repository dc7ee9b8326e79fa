// The king of the desert palace: the first audience with the quest and the
// storeroom key, the reminder, the report that arms the storeroom trap, and
// in the final phase the final battle and the ending, which runs on to the
// afterword on black and the end of the program.
#include "field/mati_f.h"
#include "field/world_map.h"
#include "frame/music_player.h"
#include "frame/shutdown.h"
#include "state/game_state.h"
#include "state/ids.h"

namespace game {

namespace {

bool Flag(int storyFlag) { return IsSet(G.StoryFlags[storyFlag]); }

// The first audience: Enter on page n (1 to 9) shows element n - 1.
const char* const kAudience[] = {
    "Fenu:「この星には、何が起こっているんですか？」",
    "国王:「うむ。#CHR#実はな、#COLOR#141南東の洞窟#/COLOR#にいる#COLOR#325精霊#/COLOR#が、この町の周りの大切な湖を汚しに来るのだ。」",
    "国王:「我々は何もしていない。#CHR#なのに突然やってきて、こんな事をされては、#CHR#我々の生活ですら脅かされてしまう。」",
    "国王:「そこでだ。#CHR#あの悪しき精霊たちを、君の手で追い払ってほしいのだ。」",
    "国王:「やってくれるか？」",
    "Fenu:「やりましょう。」",
    "国王:「そうか！#CHR#やってくれるか。#CHR#では、お礼として、上の階にある宝を授けよう。」",
    "Fenu:「ありがとうございます。」",
    "国王:「それでは、よろしく頼むぞ！」",
};

// The report: Enter on page 101 to 104.
const char* const kReport[] = {
    "Fenu:「言われたとおり、倒しました。」",
    "王様:「そうか。よくやった。」",
    "王様:「褒美をやろう。右の階段を上がって、倉庫へ行くがよい。」",
    "Fenu:「???」",
};

// The final phase: Enter on page 151 to 155.
const char* const kFinal[] = {
    "Fenu:「・・・」",
    "王様:「・・むっ！？なんだそれは！？」",
    "Fenu:「グロイス・・・許せない・・。」",
    "グロイス:「そ、そんな道具があっても私にかなうものか。」",
    "Fenu:「いくぞ！！」",
};

// After the battle: Enter on page 157 to 167.
const char* const kClosing[] = {
    "Fenu:「終わった・・・。」",
    "Fenuの大活躍のおかげでこの星は救われました。",
    "王様も、普通の王様に戻りました。",
    "少し欲張りだった王様は",
    "自然を大事にする心を忘れ",
    "自分の権力のことばかりを考えていたので",
    "それに「悪い心」であるグロイスが",
    "入り込んだのでしょう。",
    "王様#CHR#「Fenu、ありがとう。#CHR#これからはもっとこの星を大事にしていくよ。」",
    "Fenu#CHR#「お願いしますね。」",
    "Fenuは使命を果たしました。",
};

// The afterword on black: Enter on page 171 to 179.
const char* const kAfterword[] = {
    "せっかくですので、このメッセージを#CHR#最後まで読んでいただけるとうれしいです。",
    "このゲームは、自分のプログラミングの腕で#CHR#どこまでのものが作れるのか、#CHR#それを試すつもりで作り始めました。",
    "中でも、シューティング風の戦闘は#CHR#思っていた以上に作るのが大変で、#CHR#何度もくじけそうになりました。",
    "それでも最後まで作り上げることができたのは、#CHR#体験版を遊んでくださった皆さんからの#CHR#はげましのメッセージのおかげです。",
    "ただ、完成までの時間が足りなくなってしまい、#CHR#不具合の修正や難しさの調整には#CHR#あまり時間をかけられませんでした。",
    "そのせいで、プログラムの出来は#CHR#満足のいくものにはなりませんでした。#CHR#ごめんなさい。",
    "それでも、持てる力のすべてを注いで作りました。#CHR#その思いが少しでも伝わっていたら、#CHR#とてもうれしいです。",
    "最後に、テストプレイをしてくださった皆さん、#CHR#そして体験版のアンケートに答えてくださった皆さん、#CHR#本当にありがとうございました。",
    "２００２年　春　　Parvelin 制作者#CHR##CHR#Enterキーを押すと、ゲームを終了します。#CHR#最後まで遊んでくださって、ありがとうございました！",
};

template <size_t N>
bool InRun(int step, int first, const char* const (&)[N]) {
  return step >= first && step < first + static_cast<int>(N);
}

}  // namespace

// PalaceTalk_05 — the king, by the story so far.
void MatiFWindow::PalaceTalk_05() {
  G.TalkId = 5;
  G.Talking = kFlagSet;
  G.TalkStep = 1;
  if (!Flag(StoryFlag::KingQuestAccepted)) {
    ShowTownMessage("国王#CHR#「おお、よく来てくれた！」");
  } else if (!Flag(StoryFlag::WaterSpiritBeaten)) {
    ShowTownMessage("国王#CHR#「さあ、行ってくれ！頼んだぞ。」");
  } else if (Flag(StoryFlag::FinalPhase)) {
    PlayMusic(G.MusicBoss2, 1);
    ShowTownMessage("国王#CHR#「おお、探していたのだ。#CHR#この前はひどいことをした。謝る。」");
    G.TalkStep = 151;
  } else {
    ShowTownMessage("国王#CHR#「戻ってきたか。#CHR#それで、精霊はどうした？」");
    G.TalkStep = 101;
  }
}

bool MatiFWindow::TurnKingPage() {
  const int step = G.TalkStep;
  if (!Flag(StoryFlag::KingQuestAccepted)) {
    if (InRun(step, 1, kAudience)) {
      NextPage(kAudience[step - 1]);
    } else if (step == 10) {
      NextPage("Fenuは、[宮殿の倉庫の鍵]を手に入れた！");
      G.ItemCount[Item::StoreroomKey] = 1;
    } else if (step == 11) {
      EndTalk();
      G.StoryFlags[StoryFlag::KingQuestAccepted] = kFlagSet;
      PatchCell(G.WorldMap, kDesertSouthEastCell, '7');
    } else {
      return false;
    }
    return true;
  }
  if (step == 1) {
    EndTalk();
  } else if (InRun(step, 101, kReport)) {
    NextPage(kReport[step - 101]);
  } else if (step == 105) {
    EndTalk();
    G.StoryFlags[StoryFlag::KingRewardGiven] = kFlagSet;
  } else if (InRun(step, 151, kFinal)) {
    NextPage(kFinal[step - 151]);
  } else if (step == 156) {
    G.BossBattle = kFlagSet;
    BossDeta();
    G.TalkStep = 157;
  } else if (InRun(step, 157, kClosing)) {
    NextPage(kClosing[step - 157]);
  } else if (step == 168) {
    G.EffectOn = kFlagSet;
    G.EffectKind = 2;
    G.EffectPending = kFlagSet;
    G.HeroHidden = kFlagSet;
    NextPage("そして、消えていきました。");
  } else if (step == 169) {
    NextPage("＜＜おしまい＞＞");
  } else if (step == 170) {
    G.CreditsMode = kFlagSet;
    SetCaption("＜制作者から＞");
    NextPage("「Parvelin」を最後までプレイしていただき、ありがとうございました。");
  } else if (InRun(step, 171, kAfterword)) {
    NextPage(kAfterword[step - 171]);
  } else if (step == 180) {
    Shutdown();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
