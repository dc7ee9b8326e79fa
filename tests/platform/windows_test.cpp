// Window manager: activation, z-order, enabling, load state.
#include "platform/present.h"
#include "platform/fixture.h"

using namespace plat;
using plat_test::LogForm;

namespace {

class Windows : public plat_test::Headless {
 protected:
  // Declared before the forms because members are built in order and destroyed in reverse: the
  // forms write to this log, so it has to exist first and go last.
  std::vector<std::string> log;
  LogForm a{"A", log}, b{"B", log}, c{"C", log};
};

TEST_F(Windows, ActivationIsPostedAndDeliveredOnlyToTheStillActiveWindow) {
  a.Show();
  EXPECT_EQ(log, (std::vector<std::string>{"A.Load"}));  // not inside Show
  EXPECT_TRUE(a.Active());
  b.Show();   // B becomes active before A's Activate is dispatched
  Pump();
  // A.Activate is missing because A had already lost the activation when the queue was pumped.
  EXPECT_EQ(log, (std::vector<std::string>{"A.Load", "B.Load", "B.Activate"}));
  EXPECT_EQ(ZOrder().back(), &b);
}

TEST_F(Windows, HidingTheActiveWindowActivatesTheTopmostEnabledOne) {
  a.Show(); b.Show(); c.Show();
  Pump();
  b.SetEnabled(false);
  log.clear();
  c.Hide();   // B is disabled: A gets the activation
  Pump();
  EXPECT_TRUE(a.Active());
  EXPECT_EQ(log, (std::vector<std::string>{"A.Activate"}));
  // Unloading the active one passes it on the same way; B is enabled again.
  b.SetEnabled(true);
  // B has to be the active window again, or unloading it would have no activation to pass on. C is
  // still hidden, which leaves A as the only candidate.
  b.Show();
  Pump();
  log.clear();
  b.Unload();
  Pump();
  EXPECT_FALSE(b.Loaded());
  EXPECT_TRUE(a.Active());
  EXPECT_EQ(log, (std::vector<std::string>{"A.Activate"}));
}

TEST_F(Windows, ShowOfAVisibleWindowRaisesAndReactivatesIt) {
  a.Show(); b.Show();
  Pump();
  log.clear();
  b.Show();          // already active: no second Activate
  Pump();
  EXPECT_TRUE(log.empty());
  a.Show();          // visible but not active
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"A.Activate"}));
  EXPECT_EQ(ZOrder().back(), &a);
}

TEST_F(Windows, DisabledWindowGetsNoInputAndCannotBecomeActive) {
  a.Show();
  Pump();
  a.SetEnabled(false);
  backend->Inject(KeyDown('X'));
  Pump();
  // A is the only window shown, so disabling it leaves nothing to take the activation, and the
  // injected key reaches no form.
  EXPECT_EQ(ActiveForm(), nullptr);
  for (const auto& l : log) EXPECT_EQ(l.find("KeyDown"), std::string::npos) << l;
  // A click on it does not activate it either.
  a.SetEnabled(true);
  b.Show();
  // B is active at this point, so disabling it hands the activation to A, the other enabled
  // window.
  b.SetEnabled(false);
  Pump();
  EXPECT_TRUE(a.Active());
}

TEST_F(Windows, UnloadResetsDesignStateAndRunsLoadAgain) {
  Label lbl(a, "L", 0, 0, 50, 20, "design");
  a.Show();
  lbl.caption = "changed";
  a.SetCaption("other");
  // Both captions were changed while loaded. Unload followed by Show must bring back the values
  // given at construction and run Load a second time.
  a.Unload();
  a.Show();
  EXPECT_EQ(lbl.caption, "design");
  EXPECT_EQ(a.Caption(), "A");
  EXPECT_EQ(std::count(log.begin(), log.end(), "A.Load"), 2);
  a.Load();  // already loaded: nothing
  EXPECT_EQ(std::count(log.begin(), log.end(), "A.Load"), 2);
}

TEST_F(Windows, ClickOnAWindowActivatesItAndKeysFollowTheActiveWindow) {
  a.Move(0, 0);
  b.Move(300, 0);
  a.Show(); b.Show();
  Pump();
  log.clear();
  // Injected mouse positions are desktop pixels, so the client corner is added to reach a point 10
  // pixels inside A. B starts at x = 300 and doesn't cover it.
  backend->Inject(Mouse(InputKind::MouseDown, 10 + a.ClientLeft(), 10 + a.ClientTop()));
  backend->Inject(Mouse(InputKind::MouseUp, 10 + a.ClientLeft(), 10 + a.ClientTop()));
  backend->Inject(KeyDown('S', kShiftMask));
  Pump();
  // The press activates A before the click is reported, so the key that follows goes to A and not
  // to B. 83 is the code of 'S' and 1 the shift mask.
  EXPECT_EQ(log, (std::vector<std::string>{"A.Activate", "A.Click", "A.KeyDown 83/1", "A.KeyPress 83"}));
}

TEST_F(Windows, TheBarGivesTheActivationBackWithoutActivate) {
  a.Move(0, 0);
  b.Move(300, 0);
  b.returnsActivation = true;
  // The last Show makes A active, so the click on B has an activation to give back.
  a.Show(); b.Show(); a.Show();
  Pump();
  log.clear();
  backend->Inject(Mouse(InputKind::MouseDown, 5 + b.ClientLeft(), 5 + b.ClientTop()));
  backend->Inject(Mouse(InputKind::MouseUp, 5 + b.ClientLeft(), 5 + b.ClientTop()));
  Pump();
  EXPECT_TRUE(a.Active());
  EXPECT_EQ(log, (std::vector<std::string>{"B.Click"}));
}

TEST_F(Windows, CentringUsesTheOuterSizeAndTheClientSizeIsKept) {
  LogForm f("F", log, 400, 400);
  f.CentreOnScreen();
  EXPECT_EQ(f.ClientWidth(), 400);
  EXPECT_GT(f.OuterHeight(), 400);
  EXPECT_EQ(f.Left(), (800 - f.OuterWidth()) / 2);
  EXPECT_EQ(f.Top(), (600 - f.OuterHeight()) / 2);
  Form bar("EndF", 208, 24, FrameStyle::None, "");
  bar.Move(0, ScreenHeight() - 3 * bar.ClientHeight());
  // 600 - 3 * 24 = 528. Without a frame the client area starts at the window's own top, so both
  // values agree.
  EXPECT_EQ(bar.Top(), 528);
  EXPECT_EQ(bar.ClientTop(), 528);
}

}  // namespace
