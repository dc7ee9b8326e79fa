/*
 * Puts up three demo windows and drives them from the event loop. StartDemo shows the windows of
 * the single shared Demo and installs a step hook; RunOneIteration calls that hook on each pass,
 * and it waits for a tick and pumps. The pump fires the scene's timer, whose callback redraws the
 * picture.
 */
#include "platform/demo.h"

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/vb.h"

namespace plat {

DemoScene::DemoScene()
    : Form("DemoScene", 417, 449, FrameStyle::FixedDialog, "Battle!!"),
      main(*this, "Main", 0, 0, 417, 449, Rgb(0, 128, 0)),
      info(*this, "Info", 8, 420, 400, 20, "矢印キーで動きます。"),
      timer1(*this, "Timer1", 20, true) {
  info.foreColor = Rgb(255, 255, 255);
  timer1.onTimer = [this] { Draw(); };
}

void DemoScene::OnLoad() { CentreOnScreen(); }
void DemoScene::OnActivate() { Draw(); }
void DemoScene::OnKeyDown(int, int) { ++keys; }

void DemoScene::Draw() {
  ++frames;
  Surface& s = main.surface;
  s.FilledBox(0, 0, 416, 410, Rgb(0, 128, 0));
  // The moduli keep the moving square inside the picture: x stays within 0 to 379 and y within 40
  // to 369, so its bottom edge reaches at most 405, above the line at 410. Frame 127 gives x = 381
  // % 380 = 1 and y = 40 + 254 = 294.
  const int x = (frames * 3) % 380, y = 40 + (frames * 2) % 330;
  s.FilledBox(x, y, x + 36, y + 36, Rgb(255, 255, 0));
  s.drawWidth = 3;
  s.Line(0, 410, 416, 410, Rgb(255, 255, 255));
  s.drawWidth = 1;
}

DemoList::DemoList()
    : Form("DemoList", 300, 200, FrameStyle::FixedDialog, "アイテム"),
      list(*this, "IList", 8, 8, 180, 146),
      ask(*this, "Ask", 200, 8, 65, 41, "ストック1       に追加"),
      close(*this, "CC", 200, 60, 89, 41, "キャンセル"),
      status(*this, "Status", 8, 160, 284, 34, "") {
  backColor = Rgb(255, 192, 128);
  list.onClick = [this] { status.caption = list.Text() + " を選びました"; };
  ask.onClick = [this] {
    if (list.ListIndex() < 0) MsgBox("リストを選んでください。", MsgButtons::Ok, MsgIcon::Stop);
    else status.caption = MsgBox("セーブしますか？", MsgButtons::YesNo) == MsgAnswer::Yes ? "はい" : "いいえ";
  };
  close.onClick = [this] { Hide(); };
}

void DemoList::OnLoad() {
  Move(16, 16);
  const char* names[] = {"薬草", "毒消し", "魔法の水", "羽根", "聖水", "鍵", "地図", "宝石", "剣", "盾", "兜",
                         "鎧", "指輪", "腕輪", "笛", "鈴", "砂時計"};
  // The bound must equal the number of names above. Item data counts from 1, so the first name
  // carries 1 and the last 17.
  for (int i = 0; i < 17; ++i) {
    list.AddItem(names[i]);
    list.SetItemData(list.NewIndex(), i + 1);
  }
}

DemoBar::DemoBar()
    : Form("DemoBar", 208, 24, FrameStyle::None, ""),
      quit(*this, "Command1", 0, 0, 105, 25, "終了"),
      help(*this, "Command2", 104, 0, 105, 25, "ヘルプ") {
  returnsActivation = true;
  quit.onClick = [] {
    if (MsgBox("終了してよろしいですか？", MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes) throw ProgramEnd{};
  };
  help.onClick = [] {
    MsgBox("ヘルプを表示します。");
    RequestHelp();
  };
}

void DemoBar::OnLoad() {
  Move(0, ScreenHeight() - 3 * ClientHeight());
  ZOrderTop();
}

Demo& TheDemo() {
  static Demo demo;
  return demo;
}

void StartDemo() {
  Demo& d = TheDemo();
  d.bar.Show();
  d.list.Show();
  d.scene.Show();
  // A step loop like the battle's: a step every 10 ms, a pump per step.
  static uint32_t lastStep = 0;
  lastStep = 0;
  // Returning true makes RunOneIteration skip its own wait and pump, so the hook has to pump
  // itself or input and timers would stall.
  SetStepHook([] {
    lastStep = WaitForStepTick(lastStep, 10);
    Pump();
    return true;
  });
}

}  // namespace plat
