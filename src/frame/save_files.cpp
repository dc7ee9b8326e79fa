/*
 * Turns a save slot into files and back. For a save, FillSaveRecord copies the game state and
 * statistics into G.SaveSlots, and WriteSaveFiles then encodes that record together with a short
 * summary and a marker. The writers store whatever the slot holds, so it has to be filled first.
 * Loading decodes into a local record, corrects its values and only then replaces the slot.
 * Captions can be built from the summary alone, without reading the full record.
 */
#include "frame/save_files.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/level_table.h"
#include "state/saved_fields.h"

namespace game {
namespace {

using plat::files::Bytes;
using plat::files::GetI16;
using plat::files::PutI16;

constexpr int kWorldCells = 200 * 150;
constexpr int16_t kStartWorldPos = 4606;
// Fixed part of a record after the note's count.
constexpr size_t kFixedBytes = kSaveRecordBytes - 2;

bool ValidSlot(int slot) { return slot >= 1 && slot <= kSaveSlotCount; }

std::string SlotHead(int slot) { return "SAVE" + std::to_string(slot) + ":"; }

// Reads fields in order from a buffer already known to be long enough.
struct Reader {
  const uint8_t* p;
  int16_t I16() {
    int16_t v = GetI16(p);
    p += 2;
    return v;
  }
  uint8_t U8() { return *p++; }
};

// A stray value such as 1 is cleared, not turned into -1. The result is the number of flags
// changed.
template <size_t N>
int FixFlags(int16_t (&flags)[N]) {
  int fixes = 0;
  for (int16_t& f : flags) {
    if (f != 0 && f != -1) {
      f = 0;
      ++fixes;
    }
  }
  return fixes;
}

// Returns 1 when the value was changed, so that callers can add up the corrections. Both bounds
// must fit in T, as they are cast to it.
template <typename T>
int Clamp(T& v, long lo, long hi) {
  if (v < lo) {
    v = static_cast<T>(lo);
    return 1;
  }
  if (v > hi) {
    v = static_cast<T>(hi);
    return 1;
  }
  return 0;
}

}  // namespace

std::string SaveSlotFile(int slot) {
  return "save" + std::to_string(slot) + ".kvd";
}

std::string SaveSummaryFile(int slot) {
  return "savesub" + std::to_string(slot) + ".kvd";
}

// The file holds no field names or offsets, so the order here must match DecodeSaveRecord. The
// sizes add up to 2 + 10 + 1 + 26 + 100 + 100 + 2000 + 2000 = 4239 bytes.
Bytes EncodeSaveRecord(const SaveRecord& r) {
  Bytes out;
  out.reserve(kSaveRecordBytes + r.Note.size());
  // The note is always written empty.
  PutI16(out, 0);
  // The fifth value is the place of Spare, written as 0 whatever the record holds.
  for (int16_t v : {r.PlaySeconds, r.WorldViewA, r.WorldViewB, r.WorldPos,
                    int16_t{0}})
    PutI16(out, v);
  out.push_back(r.WorldFacing);
  for (int16_t v : {r.EncounterSteps, r.EnemyLevel, r.BattleCount, r.MaxShots,
                    r.Hp, r.HpM, r.Mp, r.MpM, r.Sc, r.ScM, r.Lv, r.Kou, r.Bou})
    PutI16(out, v);
  out.insert(out.end(), std::begin(r.ItemCount), std::end(r.ItemCount));
  for (int16_t v : r.MagicLearned) PutI16(out, v);
  for (int16_t v : r.TreasureTaken) PutI16(out, v);
  for (int16_t v : r.StoryFlags) PutI16(out, v);
  return out;
}

bool DecodeSaveRecord(const uint8_t* data, size_t n, SaveRecord& out) {
  if (n < 2) return false;
  // A note count with the high bit set cannot be a note of the game; it is
  // read as unsigned like every text count, which makes the file too short.
  const size_t k = static_cast<uint16_t>(GetI16(data));
  // Subtracting from n in this order cannot wrap below zero: n is at least 2, and the second test
  // runs only when n - 2 covers k. With 4239 bytes, k = 0 leaves exactly kFixedBytes, while k = 1
  // leaves one byte too few and is refused.
  if (n - 2 < k || n - 2 - k < kFixedBytes) return false;
  SaveRecord r;
  r.Note = plat::files::Cp932ToUtf8(data + 2, k);
  Reader in{data + 2 + k};
  r.PlaySeconds = in.I16();
  r.WorldViewA = in.I16();
  r.WorldViewB = in.I16();
  r.WorldPos = in.I16();
  r.Spare = in.I16();
  r.WorldFacing = in.U8();
  r.EncounterSteps = in.I16();
  r.EnemyLevel = in.I16();
  r.BattleCount = in.I16();
  r.MaxShots = in.I16();
  for (int16_t* s : {&r.Hp, &r.HpM, &r.Mp, &r.MpM, &r.Sc, &r.ScM, &r.Lv,
                     &r.Kou, &r.Bou})
    *s = in.I16();
  for (uint8_t& v : r.ItemCount) v = in.U8();
  for (int16_t& v : r.MagicLearned) v = in.I16();
  for (int16_t& v : r.TreasureTaken) v = in.I16();
  for (int16_t& v : r.StoryFlags) v = in.I16();
  out = std::move(r);
  return true;
}

int16_t StatForSave(long value) {
  return static_cast<int16_t>(std::clamp<long>(
      value, std::numeric_limits<int16_t>::min(),
      std::numeric_limits<int16_t>::max()));
}

void FillSaveRecord(int slot) {
  if (!ValidSlot(slot)) return;
  SaveRecord& r = G.SaveSlots[slot];
  r.Note.clear();
  VisitSavedMembers(G, r, [](const auto& member, auto& field) { CopySaved(field, member); });
  // The statistics come from their own store and may exceed 16 bits, so each passes through
  // StatForSave.
  const HeroStats& s = Stats();
  for (const SavedStat& st : kSavedStats) r.*st.field = StatForSave(s.Value(st.stat));
}

bool WriteSaveRecordFile(int slot) {
  if (!ValidSlot(slot)) return false;
  return plat::files::ReplaceFile(SaveSlotFile(slot),
                                  EncodeSaveRecord(G.SaveSlots[slot]));
}

bool WriteSaveFiles(int slot) {
  if (!ValidSlot(slot)) return false;
  std::vector<plat::files::FileContent> files(3);
  files[0] = {SaveSlotFile(slot), EncodeSaveRecord(G.SaveSlots[slot])};
  files[1].fileName = SaveSummaryFile(slot);
  files[2].fileName = kSaveMarkerFile;
  // Both texts are encoded before ReplaceFiles is called; if either fails, the chain stops and no
  // file is replaced.
  return plat::files::EncodeTaggedString(SummaryText(), files[1].data) &&
         plat::files::EncodeTaggedString(kSaveMarkerText, files[2].data) &&
         plat::files::ReplaceFiles(files);
}

bool ReadSaveRecordFile(int slot) {
  if (!ValidSlot(slot)) return false;
  // The longest record has a note of 65535 bytes.
  Bytes b = plat::files::ReadBytes(SaveSlotFile(slot),
                                   kSaveRecordBytes + 0xFFFF);
  SaveRecord r;
  if (!DecodeSaveRecord(b.data(), b.size(), r)) return false;
  // The number of corrections is dropped: a record that needed some is still loaded.
  ValidateSaveRecord(r);
  G.SaveSlots[slot] = std::move(r);
  return true;
}

int ValidateSaveRecord(SaveRecord& r) {
  int fixes = 0;
  // The counters a step or a battle start counts on: each within what the
  // game itself can reach, so the next count cannot overflow.
  fixes += Clamp(r.EncounterSteps, 0, kMaxEncounterSteps);
  fixes += Clamp(r.BattleCount, 0, kMaxBattleCount);
  fixes += Clamp(r.EnemyLevel, 1, kMaxEnemyLevel);
  fixes += Clamp(r.MaxShots, 1, 2);
  // A position outside 0 to 29999 goes to the starting cell, not to the nearest bound.
  if (r.WorldPos < 0 || r.WorldPos >= kWorldCells) {
    r.WorldPos = kStartWorldPos;
    ++fixes;
  }
  if (r.WorldFacing < 1 || r.WorldFacing > 4) {
    r.WorldFacing = 1;
    ++fixes;
  }
  // A 16-bit value cannot exceed 32767, so only the lower bound can act here; the same holds for
  // HpM, MpM and the loop below.
  fixes += Clamp(r.PlaySeconds, 0, 32767);
  fixes += Clamp(r.Lv, 1, kMaxLevel);
  // The maximum is settled before the current value because it serves as that value's upper bound:
  // HpM -5 with Hp 80 becomes 1 and 1, two corrections. MpM and Mp follow the same order.
  fixes += Clamp(r.HpM, 1, 32767);
  fixes += Clamp(r.Hp, 1, r.HpM);
  fixes += Clamp(r.MpM, 0, 32767);
  fixes += Clamp(r.Mp, 0, r.MpM);
  for (int16_t* s : {&r.Sc, &r.ScM, &r.Kou, &r.Bou}) fixes += Clamp(*s, 0, 32767);
  fixes += FixFlags(r.MagicLearned);
  fixes += FixFlags(r.TreasureTaken);
  fixes += FixFlags(r.StoryFlags);
  return fixes;
}

// Every field, the last included, ends with ^, because SlotCaptionFromSummary takes up a field
// only on reaching its ^. Hp has to come first, as SlotUsed judges a slot by the leading number.
std::string SummaryText() {
  const HeroStats& s = Stats();
  std::string t;
  for (Stat k : {Stat::Hp, Stat::HpM, Stat::Mp, Stat::MpM, Stat::Lv})
    t += s.Text(k) + "^";
  return t + G.PlayTimeText + "^";
}

bool WriteSummaryFile(int slot) {
  if (!ValidSlot(slot)) return false;
  plat::files::Bytes b;
  return plat::files::EncodeTaggedString(SummaryText(), b) &&
         plat::files::ReplaceFile(SaveSummaryFile(slot), b);
}

std::string ReadSummaryText(int slot) {
  if (!ValidSlot(slot)) return {};
  return plat::files::ReadTaggedString(SaveSummaryFile(slot));
}

// Reading stops at the first character that does not fit, so "120^150^" gives 120 and "12.5^"
// gives 12 + 5 * 0.1 = 12.5.
double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  double sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  double value = 0;
  auto digit = [&](size_t j) {
    // The cast is needed because isdigit is undefined for negative values, which bytes of Japanese
    // text can have as plain char.
    return j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]));
  };
  for (; digit(i); ++i) value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; digit(i); ++i, scale /= 10) value += (text[i] - '0') * scale;
  }
  return sign * value;
}

bool SlotUsed(const std::string& summary) { return LeadingNumber(summary) != 0; }

// A slot number out of range yields an empty summary and so counts as unused.
bool SlotUsed(int slot) { return SlotUsed(ReadSummaryText(slot)); }

std::string EmptySlotCaption(int slot) { return SlotHead(slot) + "なし"; }

// Built from the live statistics, not from the slot's file, so it fits a slot just saved from
// them. Its layout must stay the same as that of SlotCaptionFromSummary.
std::string SlotCaption(int slot) {
  const HeroStats& s = Stats();
  return SlotHead(slot) + "HP" + s.Text(Stat::Hp) + "/" + s.Text(Stat::HpM) +
         " MP" + s.Text(Stat::Mp) + "/" + s.Text(Stat::MpM) + " Lv-" +
         s.Text(Stat::Lv) + " Time=" + G.PlayTimeText;
}

// For slot 1, "120^150^30^40^5^0:2:5^" becomes "SAVE1:HP120/150 MP30/40 Lv-5 Time=0:2:5". Text
// after the last ^ and fields beyond the sixth are left out.
std::string SlotCaptionFromSummary(int slot, const std::string& summary) {
  if (!SlotUsed(summary)) return EmptySlotCaption(slot);
  // Entry k - 1 goes before field k. The first is null and not read, since field 1 gets the slot
  // head instead.
  static const char* const kJoin[] = {nullptr, "/", " MP", "/", " Lv-", " Time="};
  std::string caption;
  std::string field;
  int k = 0;
  for (char c : summary) {
    if (c != '^') {
      field += c;
      continue;
    }
    ++k;
    if (k == 1) {
      caption = SlotHead(slot) + "HP" + field;
      field.clear();
    } else if (k <= 6) {
      caption += kJoin[k - 1] + field;
      field.clear();
    }
  }
  return caption;
}

bool WriteMarkerFile() {
  plat::files::Bytes b;
  return plat::files::EncodeTaggedString(kSaveMarkerText, b) &&
         plat::files::ReplaceFile(kSaveMarkerFile, b);
}

// The text is not compared with kSaveMarkerText; whatever is not empty counts.
bool MarkerSaysSaveExists() {
  return !plat::files::ReadTaggedString(kSaveMarkerFile).empty();
}

}  // namespace game
