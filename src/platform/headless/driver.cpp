/*
 * Drives a program from a text script on a headless desktop and turns the way it ended into a
 * message and an exit code. Parse has to accept the script first, since the later steps index
 * words without checking them again. Run then installs a backend whose scriptStep callback calls
 * Step, which executes lines until one has to wait and returns the time it next wants control. The
 * script's place between those calls is held in next_, scriptTime_ and untilStart_. Exceptions
 * carry the end of the script, a failure or the program's own end back up to Run.
 */
#include "platform/headless/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "platform/events.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/vb.h"

namespace plat {

namespace {

// Thrown from inside the step callback to unwind the running program; Run reports it as a normal
// finish with code 0.
struct ScriptEnd {};
// Fallbacks for drivers that have no dumpHook or setHook of their own.
std::function<std::string()> g_dumpHook;
Driver::SetHook g_setHook;
// Ends the run with code 2 and this text as the message.
struct ScriptFailure {
  std::string text;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string JsonString(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') { o += '\\'; o += static_cast<char>(c); }
    else if (c == '\n') o += "\\n";
    else if (c < 0x20) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); o += b; }
    else o += static_cast<char>(c);
  }
  return o + "\"";
}

const char* ButtonsName(MsgButtons b) { return b == MsgButtons::YesNo ? "yesno" : "ok"; }
const char* IconName(MsgIcon i) {
  switch (i) {
    case MsgIcon::Question: return "question";
    case MsgIcon::Exclamation: return "exclamation";
    case MsgIcon::Stop: return "stop";
    default: return "none";
  }
}
const char* AnswerName(MsgAnswer a) { return a == MsgAnswer::Yes ? "yes" : a == MsgAnswer::No ? "no" : "ok"; }

// Key names: Left, Enter, F1 ..., a letter (upper case means with Shift) or a digit.
bool KeyByName(const std::string& name, int& code, int& shift) {
  shift = 0;
  std::string n = name;
  // Strips modifiers from the front one at a time: "ctrl+shift+a" leaves "a" with two mask bits
  // set. A plus sign in last place is not a separator, so "ctrl+" stays whole and matches no key.
  for (;;) {
    const auto plus = n.find('+');
    if (plus == std::string::npos || plus + 1 == n.size()) break;
    const std::string mod = Lower(n.substr(0, plus));
    if (mod == "shift") shift |= kShiftMask;
    else if (mod == "ctrl") shift |= kCtrlMask;
    else if (mod == "alt") shift |= kAltMask;
    else return false;
    n = n.substr(plus + 1);
  }
  static const struct { const char* name; int code; } named[] = {
      {"left", key::Left}, {"up", key::Up}, {"right", key::Right}, {"down", key::Down}, {"enter", key::Enter},
      {"esc", key::Esc}, {"escape", key::Esc}, {"space", key::Space}, {"backspace", key::Backspace},
      {"shift", key::Shift}, {"ctrl", key::Ctrl}, {"alt", key::Alt}};
  if (n.size() == 1) {
    const char c = n[0];
    // Both cases give the upper-case code: 'a' is 97 - 32 = 65, the same as 'A', and only the
    // Shift bit tells them apart.
    if (c >= 'a' && c <= 'z') { code = c - 32; return true; }
    if (c >= 'A' && c <= 'Z') { code = c; shift |= kShiftMask; return true; }
    if (c >= '0' && c <= '9') { code = c; return true; }
  }
  const std::string l = Lower(n);
  for (const auto& k : named)
    if (l == k.name) { code = k.code; return true; }
  if (l.size() >= 2 && l[0] == 'f') {
    const int f = std::atoi(l.c_str() + 1);
    if (f >= 1 && f <= 12) { code = key::F1 + f - 1; return true; }
  }
  return false;
}

Form* FormByName(const std::string& name) {
  for (Form* f : AllForms())
    if (f->Name() == name) return f;
  return nullptr;
}

}  // namespace

void SetDumpHook(std::function<std::string()> hook) { g_dumpHook = std::move(hook); }
void SetSetHook(Driver::SetHook hook) { g_setHook = std::move(hook); }

// Builds the desktop's state as one JSON object. Dump removes the last character to append more
// fields, so the text has to end with the closing brace and nothing after it.
std::string DesktopStateJson() {
  std::ostringstream o;
  const auto& z = ZOrder();
  o << "{\"windows\":[";
  bool first = true;
  for (Form* f : AllForms()) {
    // Stays -1 for a form that is not in the stacking list.
    int zi = -1;
    for (size_t i = 0; i < z.size(); ++i)
      if (z[i] == f) zi = static_cast<int>(i);
    o << (first ? "" : ",") << "{\"name\":" << JsonString(f->Name()) << ",\"loaded\":" << (f->Loaded() ? "true" : "false")
      << ",\"visible\":" << (f->Visible() ? "true" : "false") << ",\"enabled\":" << (f->Enabled() ? "true" : "false")
      << ",\"active\":" << (f->Active() ? "true" : "false") << ",\"caption\":" << JsonString(f->Caption())
      << ",\"z\":" << zi << ",\"left\":" << f->Left() << ",\"top\":" << f->Top() << "}";
    first = false;
  }
  o << "],\"msgboxes\":[";
  first = true;
  for (const MsgRecord& m : MsgLog()) {
    o << (first ? "" : ",") << "{\"text\":" << JsonString(m.text) << ",\"buttons\":\"" << ButtonsName(m.buttons)
      << "\",\"icon\":\"" << IconName(m.icon) << "\",\"title\":" << JsonString(m.title) << ",\"answer\":\""
      << AnswerName(m.answer) << "\"}";
    first = false;
  }
  o << "],\"open_msgbox\":";
  if (const MsgRecord* m = OpenMsgBox()) o << JsonString(m->text);
  else o << "null";
  o << "}";
  return o.str();
}

// Reads the whole script before anything runs, so a malformed line is reported by number at once
// and not halfway through a run. Stops at the first bad line.
bool Driver::Parse(std::istream& in, std::string& error) {
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // A hash cuts the line wherever it stands, even inside the value of a set command.
    const auto hash = text.find('#');
    if (hash != std::string::npos) text.resize(hash);
    std::istringstream ws(text);
    Line l{number, {}, {}};
    // Both spellings are kept: commands are compared in lower case, while window names, paths and
    // key letters need their own case.
    for (std::string w; ws >> w;) {
      l.lower.push_back(Lower(w));
      l.words.push_back(std::move(w));
    }
    if (l.words.empty()) continue;
    const std::string& cmd = l.lower[0];
    const size_t n = l.words.size();
    int code = 0, shift = 0;
    bool ok = true;
    if (cmd == "key" || cmd == "keydown" || cmd == "keyup") ok = n == 2 && KeyByName(l.words[1], code, shift);
    else if (cmd == "click" || cmd == "dblclick" || cmd == "move") ok = n >= 2 && n <= 4;
    else if (cmd == "wheel") ok = n == 3;
    else if (cmd == "answer") ok = n == 2 && (Lower(l.words[1]) == "yes" || Lower(l.words[1]) == "no" || Lower(l.words[1]) == "ok");
    else if (cmd == "wait") ok = n == 2 && std::atof(l.words[1].c_str()) >= 0;
    else if (cmd == "until") {
      const std::string c = n >= 2 ? Lower(l.words[1]) : "";
      const bool named = c == "active" || c == "visible" || c == "hidden" || c == "loaded" || c == "unloaded";
      // Counts the words before an optional "within N". "until visible Main within 5" has base 3
      // and 5 words; "until msgbox within 5" has base 2 and 4 words.
      const size_t base = named ? 3 : 2;
      ok = (named || c == "msgbox" || c == "nomsgbox") && (n == base || (n == base + 2 && Lower(l.words[base]) == "within"));
    } else if (cmd == "dump" || cmd == "png") ok = n == 2;
    else if (cmd == "set") ok = n >= 3;
    else if (cmd == "time") {
      int h = 0, m = 0, s = 0;
      ok = n == 2 && std::sscanf(l.words[1].c_str(), "%d:%d:%d", &h, &m, &s) == 3;
      // "01:02:03" gives 3600 + 120 + 3 = 3723 seconds.
      if (ok) options.startSecondsOfDay = h * 3600.0 + m * 60 + s;
    } else if (cmd == "ticks") {
      ok = n == 2;
      // Base 0 accepts decimal, 0x hexadecimal and leading-zero octal; the cast keeps the low 32
      // bits.
      if (ok) options.tickBase = static_cast<uint32_t>(std::strtoull(l.words[1].c_str(), nullptr, 0));
    } else if (cmd == "limit") {
      ok = n == 2 && std::atof(l.words[1].c_str()) > 0;
      if (ok) options.limitMs = std::atof(l.words[1].c_str()) * 1000.0;
    } else if (cmd == "end" || cmd == "close") ok = n == 1;
    else ok = false;
    if (!ok) {
      error = "line " + std::to_string(number) + ": cannot read \"" + text + "\"";
      return false;
    }
    // Settings have gone into options already and apply from the start of the run wherever they
    // stand in the script, so they are not queued as steps.
    if (cmd != "time" && cmd != "ticks" && cmd != "limit") lines_.push_back(std::move(l));
  }
  return true;
}

// Desktop coordinates from "X Y", "Form X Y", "Form.Control [X Y]" or "Form".
bool Driver::Position(const Line& l, size_t from, int& x, int& y) {
  const auto& w = l.words;
  // Two words count as desktop coordinates only if the first begins with a digit; otherwise the
  // first is looked up as a window name.
  if (w.size() == from + 2 && std::isdigit(static_cast<unsigned char>(w[from][0])) != 0) {
    x = std::atoi(w[from].c_str());
    y = std::atoi(w[from + 1].c_str());
    return true;
  }
  const std::string& target = w[from];
  const auto dot = target.find('.');
  Form* f = FormByName(target.substr(0, dot));
  if (!f) throw ScriptFailure{"line " + std::to_string(l.number) + ": no window " + target.substr(0, dot)};
  int ox = f->ClientLeft(), oy = f->ClientTop(), cw = f->ClientWidth(), ch = f->ClientHeight();
  if (dot != std::string::npos) {
    Control* c = f->FindControl(target.substr(dot + 1));
    if (!c) throw ScriptFailure{"line " + std::to_string(l.number) + ": no control " + target};
    ox += c->left;
    oy += c->top;
    cw = c->width;
    ch = c->height;
  }
  if (w.size() >= from + 3) {
    x = ox + std::atoi(w[from + 1].c_str());
    y = oy + std::atoi(w[from + 2].c_str());
  } else {
    // Without an offset the target is the middle: a control 10 pixels into the client area and 40
    // wide gives x = client left + 10 + 20.
    x = ox + cw / 2;
    y = oy + ch / 2;
  }
  return true;
}

void Driver::KeyLine(const Line& l, bool down, bool up) {
  int code = 0, shift = 0;
  // The result can be ignored because Parse has already refused names that do not resolve.
  KeyByName(l.words[1], code, shift);
  auto send = [&](InputKind kind, int k, int s) {
    InputEvent e;
    e.kind = kind;
    e.key = k;
    e.shift = s;
    backend_->Inject(e);
  };
  // Modifiers go down first and come up last, each as its own key.
  int held = 0;
  const int mods[3][2] = {{kShiftMask, key::Shift}, {kCtrlMask, key::Ctrl}, {kAltMask, key::Alt}};
  if (down) {
    // The mask grows with each press and shrinks with each release. For "ctrl+A", Shift goes down
    // with the Shift bit, Ctrl with both, then A with both; on the way up Shift reports only Ctrl
    // and Ctrl reports 0. Comparing with code keeps "shift+shift" from sending the Shift key
    // twice.
    for (const auto& m : mods)
      if ((shift & m[0]) && code != m[1]) { held |= m[0]; send(InputKind::KeyDown, m[1], held); }
    send(InputKind::KeyDown, code, shift);
  }
  if (up) {
    send(InputKind::KeyUp, code, shift);
    held = shift;
    for (const auto& m : mods)
      if ((shift & m[0]) && code != m[1]) { held &= ~m[0]; send(InputKind::KeyUp, m[1], held); }
  }
}

bool Driver::Condition(const Line& l) {
  const std::string& c = l.lower[1];
  if (c == "msgbox") return OpenMsgBox() != nullptr;
  if (c == "nomsgbox") return OpenMsgBox() == nullptr;
  Form* f = FormByName(l.words[2]);
  // Windows are made on first use: one that does not exist yet is unloaded.
  if (!f) return c == "hidden" || c == "unloaded";
  if (c == "active") return f->Active() && f->Visible();
  if (c == "visible") return f->Visible();
  if (c == "hidden") return !f->Visible();
  if (c == "loaded") return f->Loaded();
  return !f->Loaded();
}

void Driver::Dump(const std::string& path) {
  std::string s = DesktopStateJson();
  // Drops the closing brace so that more fields can follow; it is put back below.
  s.pop_back();
  s += ",\"time_ms\":" + std::to_string(backend_->NowMs()) + ",\"tick\":" + std::to_string(backend_->Ticks());
  // The hook's text goes in unquoted, so it has to be a complete JSON value itself.
  if (dumpHook) s += ",\"game\":" + dumpHook();
  else if (g_dumpHook) s += ",\"game\":" + g_dumpHook();
  s += "}\n";
  if (path == "-") {
    std::cout << s;
    return;
  }
  std::ofstream out(path);
  out << s;
  if (!out) throw ScriptFailure{"cannot write " + path};
}

void Driver::Screenshot(const std::string& path) {
  if (!SaveDesktopPng(path)) throw ScriptFailure{"cannot write " + path};
}

// Performs one line. False means an "until" whose condition does not hold yet, and the same line
// must be tried again.
bool Driver::Execute(const Line& l, double now) {
  const std::string& cmd = l.lower[0];
  const size_t n = l.words.size();
  if (cmd == "wait") {
    // Returns here because the end of the function would set scriptTime_ back to now. "wait 1.5"
    // at 2000 ms makes the next line due at 3500 ms.
    scriptTime_ = now + std::atof(l.words[1].c_str()) * 1000.0;
    return true;
  }
  if (cmd == "until") {
    // A negative value means no "until" is pending. The start time survives the retries and is
    // cleared on success, so each "until" gets its full limit, 60 seconds unless given.
    if (untilStart_ < 0) untilStart_ = now;
    if (Condition(l)) {
      untilStart_ = -1;
      return true;
    }
    const bool named = n >= 3 && l.lower[1] != "msgbox" && l.lower[1] != "nomsgbox";
    const size_t base = named ? 3 : 2;
    const double limit = n == base + 2 ? std::atof(l.words[base + 1].c_str()) : 60.0;
    if (now - untilStart_ > limit * 1000.0)
      throw ScriptFailure{"line " + std::to_string(l.number) + ": condition not met within " + std::to_string(limit) + " s"};
    return false;
  }
  if (cmd == "key") KeyLine(l, true, true);
  else if (cmd == "keydown") KeyLine(l, true, false);
  else if (cmd == "keyup") KeyLine(l, false, true);
  else if (cmd == "click" || cmd == "dblclick" || cmd == "move") {
    int x = 0, y = 0;
    Position(l, 1, x, y);
    InputEvent e;
    e.x = x;
    e.y = y;
    if (cmd == "move") {
      e.kind = InputKind::MouseMove;
      backend_->Inject(e);
    } else {
      for (int i = 0; i < (cmd == "dblclick" ? 2 : 1); ++i) {
        e.kind = InputKind::MouseDown;
        backend_->Inject(e);
        e.kind = InputKind::MouseUp;
        backend_->Inject(e);
      }
    }
  } else if (cmd == "wheel") {
    // Passes Position only the target, because "wheel Main 3" would otherwise look like a name
    // with a coordinate after it. The wheel therefore turns at the middle of the window or
    // control.
    Line at{l.number, {l.words[0], l.words[1]}, {l.lower[0], l.lower[1]}};
    InputEvent e;
    Position(at, 1, e.x, e.y);
    e.kind = InputKind::Wheel;
    e.wheel = std::atoi(l.words[2].c_str());
    backend_->Inject(e);
  } else if (cmd == "answer") {
    const std::string& a = l.lower[1];
    // Answers are queued ahead of the boxes they are for and used in order, so the line has to
    // come before the one that opens the box.
    answers_.push_back(a == "yes" ? MsgAnswer::Yes : a == "no" ? MsgAnswer::No : MsgAnswer::Ok);
  } else if (cmd == "set") {
    // The value is the rest of the line, its words joined by one blank.
    std::string value = l.words[2];
    for (size_t i = 3; i < n; ++i) value += " " + l.words[i];
    const SetHook& hook = setHook ? setHook : g_setHook;
    std::string why = "nothing can be set";
    if (!hook || !hook(l.words[1], value, why))
      throw ScriptFailure{"line " + std::to_string(l.number) + ": cannot set " + l.words[1] + ": " + why};
  } else if (cmd == "dump") Dump(l.words[1]);
  else if (cmd == "png") Screenshot(l.words[1]);
  else if (cmd == "close") {
    InputEvent e;
    e.kind = InputKind::Quit;
    backend_->Inject(e);
  } else if (cmd == "end") throw ScriptEnd{};
  // Leaves the next line due at once, so commands without a wait between them run in the same
  // Step.
  scriptTime_ = now;
  return true;
}

// Runs every line that is due; returns when the script next wants to run.
double Driver::Step(double now) {
  for (;;) {
    if (now < scriptTime_) return scriptTime_;
    // Running out of lines ends the run just as an "end" line does.
    if (next_ >= lines_.size()) throw ScriptEnd{};
    if (!Execute(lines_[next_], now)) return now + 1;  // a condition: look again 1 ms later
    ++next_;
  }
}

int Driver::Run(const std::function<void()>& entry) {
  HeadlessBackend backend(options);
  backend_ = &backend;
  SetBackend(&backend);
  ResetDesktop();
  ResetEvents();
  ClearMsgLog();
  // Takes the oldest queued answer for a box. A box with only an OK button uses one up too,
  // whatever it says, and is answered Ok.
  SetMsgResponder([this](const MsgRecord& box, MsgAnswer& a) {
    if (answers_.empty()) return false;  // the box opens; keys or clicks answer it
    a = answers_.front();
    answers_.erase(answers_.begin());
    if (box.buttons == MsgButtons::Ok) a = MsgAnswer::Ok;
    return true;
  });
  pilotNext_ = 0;
  backend.scriptStep = [this, &backend](double now) {
    // The pilot runs before the script at the same moment and returns its next time; the earlier
    // of the two times is handed back so neither is late.
    if (pilot && now >= pilotNext_) pilotNext_ = pilot(backend, now);
    const double next = Step(now);
    return pilot ? std::min(next, pilotNext_) : next;
  };
  int code = 0;
  try {
    // The inner block turns a VbError into a FatalError. It has to be nested, since a handler
    // cannot pass an exception to another handler of the same try.
    try {
      entry();
      RunLoop();
    } catch (const VbError& e) {
      throw FatalError{e.text};
    }
  } catch (const ScriptEnd&) {
    message = "script finished";
  } catch (const ProgramEnd&) {
    message = "program ended";
    // What is left may still look at the end state.
    backend.scriptStep = nullptr;
    try {
      // Goes on from the line that was current when the program ended. Dumps and screenshots are
      // still taken and waits are skipped, but a line that needs a running program, such as a
      // click or a pending "until", makes the run fail with code 2.
      for (; next_ < lines_.size(); ++next_) {
        const std::string& cmd = lines_[next_].lower[0];
        if (cmd == "dump") Dump(lines_[next_].words[1]);
        else if (cmd == "png") Screenshot(lines_[next_].words[1]);
        else if (cmd != "end" && cmd != "wait") {
          message = "program ended before line " + std::to_string(lines_[next_].number);
          code = 2;
          break;
        }
      }
    } catch (const ScriptFailure& f) {
      message = f.text;
      code = 2;
    }
  } catch (const FatalError& e) {
    message = "fatal error: " + e.text;
    code = 1;
  } catch (const ScriptFailure& f) {
    message = f.text;
    code = 2;
  } catch (const TestTimeout& t) {
    message = "timeout: " + t.text;
    code = 2;
  }
  // The callbacks refer to this driver and to the backend on this stack frame, so they are
  // detached before both pointers to it are cleared and it is destroyed.
  backend.scriptStep = nullptr;
  SetMsgResponder(nullptr);
  SetStepHook(nullptr);
  SetBackend(nullptr);
  backend_ = nullptr;
  return code;
}

}  // namespace plat
