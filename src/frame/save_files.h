// The three save slots: record, summary and marker files, the summary text
// and the slot captions.  The save and load windows call these.
//
// Record file ("save1.kvd" ...), little-endian, no gaps:
//   Note (16-bit byte count k, then k bytes; written empty)
//   PlaySeconds WorldViewA WorldViewB WorldPos Spare      16-bit each
//   WorldFacing                                          byte
//   EncounterSteps EnemyLevel BattleCount MaxShots       16-bit each
//   Hp HpM Mp MpM Sc ScM Lv Kou Bou                      16-bit each
//   ItemCount 100 bytes, MagicLearned 50 x 16-bit,
//   TreasureTaken 1000 x 16-bit, StoryFlags 1000 x 16-bit
// With the empty note a record file is 4239 bytes long.
//
// Writes replace files as a whole through flushed temporary files, so a
// crash or a full disk in the middle of a save leaves the previous save
// intact; every write reports failure instead of claiming success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "state/save_record.h"

namespace game {

inline constexpr int kSaveSlotCount = 3;  // slots 1 to 3
inline constexpr size_t kSaveRecordBytes = 4239;
inline constexpr const char* kSaveMarkerFile = "savearka.kvd";
inline constexpr const char* kSaveMarkerText = "ファイルはあります。";

// SaveSlotFile — the record file of a slot, "save1.kvd" to "save3.kvd".
std::string SaveSlotFile(int slot);
// SaveSummaryFile — the summary file of a slot, "savesub1.kvd" to
// "savesub3.kvd".
std::string SaveSummaryFile(int slot);

// The byte form of a record, and back.  Decoding honours the note's byte
// count; it refuses (false, `out` untouched) data too short for a whole
// record.  Bytes after the record are ignored.
plat::files::Bytes EncodeSaveRecord(const SaveRecord& record);
bool DecodeSaveRecord(const uint8_t* data, size_t n, SaveRecord& out);

// A statistic as stored: the field is 16 bits, so values above 32767 (the
// experience of late levels, the last level's 99999) are saved as 32767 and
// values below -32768 as -32768.
int16_t StatForSave(long value);

// FillSaveRecord — fills the staging record SaveSlots[slot] from the game state
// and the hero's statistics.  Slots outside 1 to 3 are ignored.
void FillSaveRecord(int slot);

// SaveSlots[slot] to its record file.  False on a bad slot or a failed write.
bool WriteSaveRecordFile(int slot);
// A whole save of a slot: SaveSlots[slot] to its record file, the summary
// file and the marker file, written as one (all three new, or all three as
// they were, see ReplaceFiles).  False on a bad slot or any failure.
bool WriteSaveFiles(int slot);
// The record file into SaveSlots[slot].  A missing, short or otherwise
// unreadable file is refused (false) and the staging record is left as it
// was; a record that is read is then checked by ValidateSaveRecord.
bool ReadSaveRecordFile(int slot);

// Brings every value of a record into the range the game can run with and
// returns how many values it had to change (0 for every record the game
// writes): EncounterSteps 0 to the largest roll, BattleCount not negative,
// EnemyLevel 1 to 255, MaxShots 1 to 2, WorldPos a cell of the
// 200 x 150 world map (else the starting cell 4606), WorldFacing 1 to 4
// (else 1), PlaySeconds not negative, Lv 1 to the last level, HpM at least 1
// and Hp 1 to HpM, Mp 0 to MpM, the other statistics not negative, and
// every flag -1 or 0 (a flag counts as set only when it holds -1).
int ValidateSaveRecord(SaveRecord& record);

// "Hp^HpM^Mp^MpM^Lv^PlayTimeText^" from the statistics store.
std::string SummaryText();
// Replaces the summary file of a slot with SummaryText().
bool WriteSummaryFile(int slot);
// The summary text of a slot; empty when the file is missing or empty.
std::string ReadSummaryText(int slot);

// The number a text begins with: leading blanks skipped, an optional sign,
// digits with an optional decimal part; 0 when there is none.
double LeadingNumber(const std::string& text);
// A slot is used when the number its summary begins with is not 0.
bool SlotUsed(const std::string& summary);
bool SlotUsed(int slot);

// Captions of the slot buttons.
std::string EmptySlotCaption(int slot);  // "SAVE1:なし"
// SlotCaption — the caption of a used slot from the current statistics and play
// time.
std::string SlotCaption(int slot);
// SlotCaptionFromSummary — the caption of slot n from its summary text.
std::string SlotCaptionFromSummary(int slot, const std::string& summary);

// The marker file: written after every save; a save exists when its text is
// not empty.
bool WriteMarkerFile();
bool MarkerSaysSaveExists();

}  // namespace game
