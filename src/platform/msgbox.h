// Modal message boxes, drawn by us in Japanese. While one is open nothing
// else runs: no timer, no other window's event.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Question, Exclamation, Stop };
enum class MsgAnswer { Ok, Yes, No };

inline constexpr const char* kAppTitle = "Parvelin";

struct MsgRecord {
  std::string text;
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  std::string title;
  MsgAnswer answer = MsgAnswer::Ok;
};

// Shows the box and returns the answer. An empty title gives the
// application's title.
MsgAnswer MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const std::string& title = {});

// A responder answers boxes without showing them (headless); it may decline
// by returning false, and then the box runs its modal loop.
using MsgResponder = std::function<bool(const MsgRecord& box, MsgAnswer& answer)>;
void SetMsgResponder(MsgResponder responder);
const std::vector<MsgRecord>& MsgLog();   // every box shown, with its answer
void ClearMsgLog();
bool MsgBoxOpen();
const MsgRecord* OpenMsgBox();
// The desktop position of a button's centre of the topmost open box (0: Yes/OK).
bool MsgBoxButtonCentre(int index, int& x, int& y);

}  // namespace plat
