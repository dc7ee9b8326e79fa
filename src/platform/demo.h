// A tiny set of windows that stands in for the game until its start-up is
// registered: a scene window redrawn by a 20 ms timer, a list window and a
// bar with a quit button. Also used by the platform tests.
#pragma once

#include "platform/forms.h"

namespace plat {

class DemoScene : public Form {
 public:
  DemoScene();
  PictureBox main;
  Label info;
  TimerControl timer1;
  int frames = 0;
  int keys = 0;
  void OnLoad() override;
  void OnActivate() override;
  void OnKeyDown(int keyCode, int shift) override;
  void Draw();
 protected:
  void Reset() override { frames = 0; keys = 0; }
};

class DemoList : public Form {
 public:
  DemoList();
  ListBox list;
  Button ask, close;
  Label status;
  void OnLoad() override;
};

class DemoBar : public Form {
 public:
  DemoBar();
  Button quit, help;
  void OnLoad() override;
};

struct Demo {
  DemoScene scene;
  DemoList list;
  DemoBar bar;
};
Demo& TheDemo();
// Shows the demo windows and sets a step hook that runs a 10 ms step loop.
void StartDemo();

}  // namespace plat
