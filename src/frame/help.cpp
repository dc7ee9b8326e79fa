/*
 * Shows the help text in a scrolling window. ShowHelp loads the window, Open reads the file and
 * breaks its lines to the page width, and Draw paints the rows from top_ on. Scrolling only moves
 * top_ within its limits and draws again. Wrapping and drawing measure on the same page surface,
 * so each must leave the text font set there for the line height that VisibleLines takes.
 */
#include "frame/help.h"

#include <algorithm>
#include <filesystem>

#include "platform/events.h"
#include "platform/files.h"
#include "platform/wrap.h"

namespace game {

namespace {
// Must be set before the help is opened; an empty path counts as a missing file.
std::string g_helpFile;

constexpr int kPageWidth = 560, kPageHeight = 360, kMargin = 8;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36;
const plat::Color kHeadingColour = plat::Rgb(0, 0, 160);
const plat::FontSpec kTextFont{"ＭＳ Ｐゴシック", 10.5, false, false};
const plat::FontSpec kHeadingFont{"ＭＳ Ｐゴシック", 10.5, true, false};

bool IsHeading(const std::string& line) { return line.rfind("# ", 0) == 0; }

// The room for text on a line of the page: the margins and the position bar.
constexpr int kTextWidth = kPageWidth - 2 * kMargin - 8;
// What a wrapped line carries on: a bullet's text under the text, a key's
// explanation two characters in.
const char* kBulletIndent = "　";
const char* kKeyIndent = "　　";

// The file's lines broken to the page's width in the page's fonts; a heading
// stays one heading per piece.
std::vector<std::string> WrapToPage(const std::vector<std::string>& lines, plat::Surface& s) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const bool heading = IsHeading(line);
    // The mark is taken off so that it is not measured, and put back on each piece so that Draw
    // still knows a heading.
    const std::string text = heading ? line.substr(2) : line;
    const std::string indent = text.rfind("・", 0) == 0 ? kBulletIndent
                               : text.find(" : ") != std::string::npos ? kKeyIndent
                                                                      : "";
    // Measured in the font Draw will use, as bold text can have another width.
    s.font = heading ? kHeadingFont : kTextFont;
    const int indentWidth = s.TextWidth(indent);
    bool first = true;
    std::string rest = text;
    while (true) {
      // The full width is 560 - 16 - 8 = 536 pixels. With an indent of 20, later lines get 516.
      const int width = first ? kTextWidth : kTextWidth - indentWidth;
      // Only the first piece is used. The rest is wrapped afresh because the width changes after
      // the first line.
      const std::vector<std::string> pieces =
          plat::WrapText(rest, width, [&s](const std::string& t) { return s.TextWidth(t); });
      const std::string piece = pieces.empty() ? "" : pieces.front();
      out.push_back((heading ? "# " : "") + (first ? "" : indent) + piece);
      // An empty piece would take nothing off the rest, and the loop would not end. A blank line
      // leaves here too, after being kept as one empty row.
      if (pieces.size() <= 1 || piece.empty()) break;
      // Whatever did not fit goes on the next line, which is narrower by
      // the indent.
      rest = rest.substr(rest.find(piece) + piece.size());
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      first = false;
    }
  }
  s.font = kTextFont;
  return out;
}
}  // namespace

void SetHelpFile(const std::string& path) { g_helpFile = path; }
const std::string& HelpFile() { return g_helpFile; }

// A delta of 1 moves three lines towards the start. The cast requires the page's owner to be a
// HelpWindow.
void HelpPage::Wheel(int delta) { static_cast<HelpWindow&>(Owner()).ScrollBy(-3 * delta); }

HelpWindow::HelpWindow()
    : Form("Help", kPageWidth, kPageHeight + 40, plat::FrameStyle::FixedDialog, "ヘルプ"),
      Page(*this, "Page", 0, 0, kPageWidth, kPageHeight),
      PageUp(*this, "PageUp", kMargin, kPageHeight + 8, 40, 25, "▲"),
      PageDown(*this, "PageDown", kMargin + 48, kPageHeight + 8, 40, 25, "▼"),
      Close(*this, "Close", kPageWidth - 88, kPageHeight + 8, 80, 25, "閉じる"),
      TakeKeys(*this, "TakeKeys", 1, false) {
  // Runs once per opening from the bar, showing the window again so that it takes the keys. The
  // Visible test keeps a help closed in the meantime from coming back.
  TakeKeys.onTimer = [this] {
    TakeKeys.SetEnabled(false);
    if (Visible()) Show();
  };
  PageUp.onClick = [this] { ScrollBy(-VisibleLines()); };
  PageDown.onClick = [this] { ScrollBy(VisibleLines()); };
  Close.onClick = [this] { CloseHelp(); };
}

void HelpWindow::Reset() {
  lines_.clear();
  top_ = 0;
  missing_ = false;
}

void HelpWindow::OnLoad() { CentreOnScreen(); }

int HelpWindow::VisibleLines() const {
  // The lower limit of 1 prevents a division by zero. A line height of 14 gives 344 / 14 = 24
  // rows.
  const int lineHeight = std::max(1, Page.surface.TextHeight("あ"));
  return std::max(1, (kPageHeight - 2 * kMargin) / lineHeight);
}

std::string FittingPart(const plat::Surface& s, const std::string& line, int width) {
  // Longer lines are measured by character, so the whole of a huge line is never measured at once.
  if (line.size() <= 256 && s.TextWidth(line) <= width) return line;
  // Character by character until the next one would pass the edge.
  int used = 0;
  size_t end = 0;
  while (end < line.size()) {
    // Steps over UTF-8 continuation bytes, so a cut cannot split a character; "あ" moves `next` by
    // three bytes.
    size_t next = end + 1;
    while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
    used += s.TextWidth(line.substr(end, next - end));
    if (used > width) break;
    end = next;
  }
  return line.substr(0, end);
}

void HelpWindow::Open() {
  Reset();
  bool whole = false;
  plat::files::Bytes bytes;
  if (!g_helpFile.empty()) bytes = plat::files::ReadPath(g_helpFile, kMaxHelpBytes, &whole);
  plat::files::FileStamp stamp;
  // The file's stamp decides whether it is missing, not the bytes read, so an empty file does not
  // bring up the notice.
  if (g_helpFile.empty() || !plat::files::StampOf(g_helpFile, stamp)) {
    missing_ = true;
    lines_ = {"# ヘルプファイルが見つかりません。", "",
              "ヘルプファイル「" + std::filesystem::path(g_helpFile).filename().string() +
                  "」がプログラムのフォルダーにありません。",
              "", g_helpFile};
  } else {
    lines_ = HelpLines(std::string(bytes.begin(), bytes.end()));
  }
  // The notice is wrapped as well, and from here on line counts mean wrapped rows.
  lines_ = WrapToPage(lines_, Page.surface);
  Draw();
}

void HelpWindow::CloseHelp() {
  Hide();
  // The keys go back to the game's window, not to the bar that opened the help.
  plat::Form* active = plat::ActiveForm();
  // An active window that keeps its activation already has the keys.
  if (active && !active->returnsActivation) return;
  const auto& z = plat::ZOrder();
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    plat::Form* f = *it;
    // Skips windows such as the bar that hand activation back. If none fits, no window is shown.
    if (f != this && !f->returnsActivation && f->Visible() && f->Enabled()) {
      f->Show();
      return;
    }
  }
}

void HelpWindow::ScrollBy(int lines) {
  // With 100 lines and 24 rows the last top is 76, which keeps the final page full. A text that
  // fits gives 0.
  const int last = std::max(0, LineCount() - VisibleLines());
  const int top = std::clamp(top_ + lines, 0, last);
  if (top == top_) return;
  top_ = top;
  Draw();
}

void HelpWindow::OnKeyDown(int keyCode, int) {
  switch (keyCode) {
    case plat::key::Up: ScrollBy(-1); break;
    case plat::key::Down: ScrollBy(1); break;
    case kKeyPageUp: ScrollBy(-VisibleLines()); break;
    case kKeyPageDown:
    case plat::key::Space: ScrollBy(VisibleLines()); break;
    // Home and End ask for the whole length and rely on the clamp in ScrollBy to stop at the edge.
    case kKeyHome: ScrollBy(-LineCount()); break;
    case kKeyEnd: ScrollBy(LineCount()); break;
    case plat::key::Esc: CloseHelp(); break;
    default: break;
  }
}

void HelpWindow::Draw() {
  plat::Surface& s = Page.surface;
  s.SetBackColor(plat::Rgb(255, 255, 255));
  s.font = kTextFont;
  const int lineHeight = s.TextHeight("あ");
  const int rows = VisibleLines();
  for (int r = 0; r < rows && top_ + r < LineCount(); ++r) {
    const std::string& line = lines_[static_cast<size_t>(top_ + r)];
    const bool heading = IsHeading(line);
    s.font = heading ? kHeadingFont : kTextFont;
    s.foreColor = heading ? kHeadingColour : plat::Rgb(0, 0, 0);
    s.currentX = kMargin;
    s.currentY = kMargin + r * lineHeight;
    s.Print(FittingPart(s, heading ? line.substr(2) : line, kPageWidth - 2 * kMargin - 8));
  }
  // Where the page lies in the text: a thin bar at the right edge.
  if (LineCount() > rows) {
    const int track = kPageHeight - 2 * kMargin;
    // Multiplying before dividing keeps the whole-number result exact enough: 100 lines, 24 rows
    // and top_ 50 put the bar from 8 + 172 = 180 to 8 + 254 = 262.
    const int y0 = kMargin + track * top_ / LineCount();
    const int y1 = kMargin + track * std::min(LineCount(), top_ + rows) / LineCount();
    s.FilledBox(kPageWidth - 6, kMargin, kPageWidth - 3, kPageHeight - kMargin, plat::Rgb(224, 224, 224));
    s.FilledBox(kPageWidth - 6, y0, kPageWidth - 3, y1, plat::Rgb(128, 128, 128));
  }
  s.font = kTextFont;
}

HelpWindow& Help() {
  static HelpWindow w;
  return w;
}

void ShowHelp() {
  HelpWindow& h = Help();
  // Taken before Show, which can change the active window.
  plat::Form* from = plat::ActiveForm();
  h.Load();
  h.Open();
  h.Show();
  if (from && from->returnsActivation) h.TakeKeys.SetEnabled(true);
}

}  // namespace game
