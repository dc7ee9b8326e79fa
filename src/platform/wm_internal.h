// Window manager internals shared by the event dispatch and the message box.
#pragma once

#include "platform/backend.h"

namespace plat {

class Form;

struct QueuedEvent {
  enum Kind { Input, Activate, Paint } kind = Input;
  Form* form = nullptr;
  InputEvent input;
};

void PostEvent(QueuedEvent e);
void ForgetQueuedFor(Form* f);
void PollInput();
void DispatchInput(const InputEvent& in);
void MsgBoxInput(const InputEvent& in);
// Whether input waits in the queue (what an open message box dispatches).
bool InputQueued();
// How many dispatched handlers (events or timers) are running now.
int DispatchDepth();
// Whether the running code is the top-level loop's own pass or the battle
// step, outside any handler: its pumps never wait for a picture slot.
bool InTopLevelPass();

}  // namespace plat
