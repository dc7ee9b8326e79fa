// The notation compiler: reads the labelled lines into tracks, walks each
// track's commands on a tick cursor and writes the events as MIDI chunks.
#include "mml.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace mml {

Error::Error(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

namespace {

// 1920 ticks; a written length must divide this exactly.
constexpr int kWhole = 4 * kTicksPerQuarter;

// One character of a track's text and the source line it came from.
struct Char {
  char c;
  int line;
};

struct Event {
  std::uint32_t tick;
  // Note offs come first so that a repeated key is released before it is struck again, and
  // settings come before the notes they should affect.
  int order;            // at one tick: 0 note off, 1 settings, 2 note on
  std::uint32_t serial; // keeps the written order among equals
  std::vector<std::uint8_t> bytes;
};

struct Track {
  std::string label;
  std::vector<Char> text;
  int first_line = 0;
};

// Plays one track's text from start to end. Step reads one command at pos_, and notes and rests
// move tick_ forward; settings stay in force until changed, also across repeats. Tempo events go
// to the list shared by all tracks, everything else to events_.
class TrackCompiler {
 public:
  TrackCompiler(const Track& track, int channel, std::vector<Event>& tempo)
      : text_(track.text), line_(track.first_line), channel_(channel), tempo_(tempo) {}

  // Moves the events out, so call it once per compiler; end() gives the track's length only
  // afterwards.
  std::vector<Event> Run();
  std::uint32_t end() const { return tick_; }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The '\0' at the end matches no digit, dot or sign, so the reading loops stop there without
  // their own end check.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_].c; }
  // Must not be called at the end of the text. It also moves line_, so Fail names the line of the
  // last character taken.
  char Next() {
    line_ = text_[pos_].line;
    return text_[pos_++].c;
  }
  [[noreturn]] void Fail(const std::string& message) const { throw Error(line_, message); }

  bool HasNumber() const { return std::isdigit(static_cast<unsigned char>(Peek())) != 0; }
  int Number(const char* what);
  int NumberIn(const char* what, int low, int high);
  std::uint32_t Length();
  int Accidental();
  int Pitch(char letter);
  void Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes, std::vector<Event>& to);
  void Sound(const std::vector<int>& keys, std::uint32_t ticks);
  std::uint32_t Gate(std::uint32_t ticks) const;
  void Step();

  // A reference, so the Track must outlive its compiler.
  const std::vector<Char>& text_;
  std::size_t pos_ = 0;
  int line_;
  int channel_;
  std::vector<Event>& tempo_;
  std::vector<Event> events_;
  std::uint32_t tick_ = 0;
  std::uint32_t serial_ = 0;
  int octave_ = 4;
  std::uint32_t default_length_ = kTicksPerQuarter;
  int velocity_ = 100;
  int gate_ = 8;
  struct Repeat {
    std::size_t start;
    int left;  // further passes still to play; -1 before the first ']'
  };
  std::vector<Repeat> repeats_;
};

int TrackCompiler::Number(const char* what) {
  if (!HasNumber()) Fail(std::string("a number is expected after ") + what);
  long value = 0;
  while (HasNumber()) {
    value = value * 10 + (Next() - '0');
    // Checked at each digit, so value cannot overflow however long the number is.
    if (value > 1000000) Fail(std::string("number too large after ") + what);
  }
  return static_cast<int>(value);
}

int TrackCompiler::NumberIn(const char* what, int low, int high) {
  int value = Number(what);
  if (value < low || value > high)
    Fail(std::string(what) + " must lie between " + std::to_string(low) + " and " +
         std::to_string(high) + ", not " + std::to_string(value));
  return value;
}

// A length: an optional divisor of the whole note, then dots. No divisor
// means the default length (whose own dots stay with it).
std::uint32_t TrackCompiler::Length() {
  std::uint32_t ticks = default_length_;
  if (HasNumber()) {
    int divisor = Number("a note");
    // 8 gives 240 ticks and 3 gives 640, but 7 is refused because rounded lengths would let tracks
    // drift apart. The test for 0 must come first, as % 0 is undefined.
    if (divisor == 0 || kWhole % divisor != 0)
      Fail("length " + std::to_string(divisor) + " does not divide a whole note");
    ticks = static_cast<std::uint32_t>(kWhole / divisor);
  }
  // Each dot adds half of the part before it: a quarter with two dots is 480 + 240 + 120 = 840. An
  // odd part cannot be halved exactly and is refused.
  std::uint32_t part = ticks;
  while (Peek() == '.') {
    Next();
    if (part % 2 != 0) Fail("too many dots");
    part /= 2;
    ticks += part;
  }
  return ticks;
}

// Signs add up, so "++" raises the note by two semitones.
int TrackCompiler::Accidental() {
  int shift = 0;
  while (Peek() == '+' || Peek() == '#' || Peek() == '-') shift += Next() == '-' ? -1 : 1;
  return shift;
}

int TrackCompiler::Pitch(char letter) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  // Octave 4 starts at key 60, so "c+" there is 61. The > and < commands do not limit octave_, so
  // the range check below catches an octave that has gone too far.
  int key = (octave_ + 1) * 12 + kSemitone[letter - 'a'] + Accidental();
  if (key < 0 || key > 127) Fail("note outside the MIDI range");
  return key;
}

void TrackCompiler::Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes,
                        std::vector<Event>& to) {
  to.push_back(Event{tick, order, serial_++, std::move(bytes)});
}

std::uint32_t TrackCompiler::Gate(std::uint32_t ticks) const {
  std::uint32_t sounding = ticks * static_cast<std::uint32_t>(gate_) / 8;
  // At least one tick, or the note off would share the note on's tick and be sorted before it.
  return std::max<std::uint32_t>(sounding, 1);
}

// Starts all keys at the cursor and releases them together after the gated time. The cursor still
// moves by the full length: a quarter at q7 sounds for 420 ticks and the next note starts at 480.
void TrackCompiler::Sound(const std::vector<int>& keys, std::uint32_t ticks) {
  const auto on = static_cast<std::uint8_t>(0x90 | channel_);
  const auto off = static_cast<std::uint8_t>(0x80 | channel_);
  for (int key : keys)
    Add(tick_, 2, {on, static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(velocity_)}, events_);
  for (int key : keys)
    Add(tick_ + Gate(ticks), 0, {off, static_cast<std::uint8_t>(key), 0}, events_);
  tick_ += ticks;
}

void TrackCompiler::Step() {
  char c = Next();
  if (std::isspace(static_cast<unsigned char>(c)) || c == '|') return;
  if ((c >= 'a' && c <= 'g') || c == 'n') {
    int key = c == 'n' ? NumberIn("n", 0, 127) : Pitch(c);
    // The comma keeps the key and the length apart: "n36,8" is key 36 as an eighth.
    if (c == 'n' && Peek() == ',') Next();
    std::uint32_t ticks = Length();
    // Tied lengths are summed into one note, so c4&c8 is struck once and lasts 720 ticks. A letter
    // after '&' only has to confirm the pitch; a bare length needs none.
    while (Peek() == '&') {
      Next();
      char t = Peek();
      if (t >= 'a' && t <= 'g') {
        Next();
        if (Pitch(t) != key) Fail("a tie joins notes of the same pitch");
      }
      ticks += Length();
    }
    Sound({key}, ticks);
    return;
  }
  switch (c) {
    case 'r':
      tick_ += Length();
      return;
    case '{': {
      std::vector<int> keys;
      int saved_octave = octave_;
      while (Peek() != '}') {
        if (AtEnd()) Fail("chord without '}'");
        char k = Next();
        if (k >= 'a' && k <= 'g') keys.push_back(Pitch(k));
        else if (k == '>') ++octave_;
        else if (k == '<') --octave_;
        else if (k != ' ' && k != '\t') Fail(std::string("'") + k + "' inside a chord");
      }
      Next();
      // Octave steps inside a chord end with it, so the next note is read in the octave from
      // before the '{'.
      octave_ = saved_octave;
      if (keys.empty()) Fail("empty chord");
      Sound(keys, Length());
      return;
    }
    case 'l': {
      std::uint32_t saved = default_length_;
      // Without this check Length would quietly return the old default.
      if (!HasNumber()) Fail("a number is expected after l");
      default_length_ = Length();
      if (default_length_ == 0) default_length_ = saved;
      return;
    }
    case 'o': octave_ = NumberIn("o", 0, 9); return;
    case '>': ++octave_; return;
    case '<': --octave_; return;
    case 'v': velocity_ = NumberIn("v", 0, 127); return;
    case 'q': gate_ = NumberIn("q", 1, 8); return;
    case '@':
      Add(tick_, 1, {static_cast<std::uint8_t>(0xC0 | channel_),
                     static_cast<std::uint8_t>(NumberIn("@", 0, 127))}, events_);
      return;
    case 'V':
    case 'P': {
      std::uint8_t controller = c == 'V' ? 7 : 10;
      Add(tick_, 1, {static_cast<std::uint8_t>(0xB0 | channel_), controller,
                     static_cast<std::uint8_t>(NumberIn(c == 'V' ? "V" : "P", 0, 127))}, events_);
      return;
    }
    case 'C':
      // Events already written carry the old channel in their status byte. Tempo events have no
      // channel and are not in events_, so a 't' at tick 0 may come before 'C'.
      if (tick_ != 0 || !events_.empty()) Fail("the channel is set before the first event");
      channel_ = NumberIn("C", 1, 16) - 1;
      return;
    case 't': {
      double bpm = Number("t");
      if (Peek() == '.') {
        Next();
        double scale = 0.1;
        while (HasNumber()) {
          bpm += (Next() - '0') * scale;
          scale /= 10;
        }
      }
      if (bpm < 10 || bpm > 600) Fail("tempo must lie between 10 and 600");
      // MIDI stores microseconds per quarter note in three bytes: 120 gives 500000, written 07 A1
      // 20. The lower limit of 10 gives 6000000, which still fits.
      auto micros = static_cast<std::uint32_t>(std::lround(60000000.0 / bpm));
      Add(tick_, 1, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(micros >> 16),
                     static_cast<std::uint8_t>(micros >> 8), static_cast<std::uint8_t>(micros)},
          tempo_);
      return;
    }
    case '[':
      // pos_ is already past the '[', so jumping back does not open the repeat again.
      repeats_.push_back({pos_, -1});
      return;
    case ']': {
      if (repeats_.empty()) Fail("']' without '['");
      // The count is read on every pass, which leaves pos_ behind it when the last pass falls
      // through.
      int count = HasNumber() ? NumberIn("]", 1, 99) : 2;
      Repeat& top = repeats_.back();
      // For "]3" left becomes 2, giving two jumps back and three passes in all. Dropping the entry
      // at the end lets an inner repeat start afresh on each outer pass.
      if (top.left < 0) top.left = count - 1;
      if (top.left > 0) {
        --top.left;
        pos_ = top.start;
      } else {
        repeats_.pop_back();
      }
      return;
    }
    default:
      Fail(std::string("unknown command '") + c + "'");
  }
}

std::vector<Event> TrackCompiler::Run() {
  while (!AtEnd()) Step();
  if (!repeats_.empty()) Fail("'[' without ']'");
  return std::move(events_);
}

// Writes 7 bits per byte, highest group first, with the top bit set on all but the last: 480
// becomes 83 60. Five groups hold any 32-bit value.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(groups[--n] | 0x80);
  out.push_back(groups[0]);
}

// Highest byte first, as MIDI files require.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutTrack(std::vector<std::uint8_t>& out, std::vector<Event> events, std::uint32_t end) {
  // Tempo events arrive track by track, so their ticks can run backwards; the time steps below
  // need them in rising order.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
  std::vector<std::uint8_t> body;
  std::uint32_t now = 0;
  for (const Event& e : events) {
    PutVarLen(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // The end marker waits until end, which keeps a closing rest. The max stops the unsigned
  // subtraction from wrapping if an event lies later.
  PutVarLen(body, std::max(end, now) - now);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

// Joins the lines of each label into one text, in order of first appearance. Comments are cut
// first, and blank lines are skipped but still counted so that messages name the right line.
std::vector<Track> ReadTracks(std::string_view source) {
  std::vector<Track> tracks;
  std::map<std::string, std::size_t> index;
  Track* current = nullptr;
  int line = 0;
  std::size_t begin = 0;
  while (begin < source.size()) {
    std::size_t stop = source.find('\n', begin);
    if (stop == std::string_view::npos) stop = source.size();
    std::string_view text = source.substr(begin, stop - begin);
    begin = stop + 1;
    ++line;
    if (std::size_t semi = text.find(';'); semi != std::string_view::npos) text = text.substr(0, semi);
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::size_t i = 0;
    if (std::isalpha(static_cast<unsigned char>(text[0]))) {
      while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
      if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
        throw Error(line, "a track label is followed by a blank");
      std::string label(text.substr(0, i));
      auto [it, added] = index.emplace(label, tracks.size());
      if (added) tracks.push_back(Track{label, {}, line});
      // Looked up again at every label line, because push_back may have moved the tracks.
      current = &tracks[it->second];
    } else if (text[0] != ' ' && text[0] != '\t') {
      throw Error(line, "a line starts with a track label or a blank");
    } else if (current == nullptr) {
      throw Error(line, "a continued line before any track label");
    }
    for (; i < text.size(); ++i) current->text.push_back(Char{text[i], line});
    // The added blank keeps a number at the end of one line from running into the next line.
    current->text.push_back(Char{' ', line});
  }
  if (tracks.empty()) throw Error(std::max(line, 1), "no tracks");
  // One channel for each track: 16 less the percussion channel.
  if (tracks.size() > 15) throw Error(line, "more than 15 tracks");
  return tracks;
}

}  // namespace

std::vector<std::uint8_t> Compile(std::string_view source) {
  std::vector<Track> tracks = ReadTracks(source);
  std::vector<Event> tempo;
  std::vector<std::vector<Event>> bodies;
  std::vector<std::uint32_t> ends;
  std::uint32_t end = 0;
  int channel = 0;
  for (const Track& track : tracks) {
    // Channels count from 0 here, so 9 is the one written C10, and the tenth track gets 10.
    if (channel == 9) ++channel;  // percussion only on request
    TrackCompiler compiler(track, channel++, tempo);
    bodies.push_back(compiler.Run());
    ends.push_back(compiler.end());
    end = std::max(end, compiler.end());
  }
  std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // One more than the labels, for the tempo track.
  std::size_t count = tracks.size() + 1;
  out.push_back(static_cast<std::uint8_t>(count >> 8));
  out.push_back(static_cast<std::uint8_t>(count));
  out.push_back(kTicksPerQuarter >> 8);
  out.push_back(kTicksPerQuarter & 0xFF);
  // The tempo track lasts as long as the longest track; each of the others keeps its own end.
  PutTrack(out, std::move(tempo), end);
  for (std::size_t i = 0; i < bodies.size(); ++i) PutTrack(out, std::move(bodies[i]), ends[i]);
  return out;
}

}  // namespace mml
