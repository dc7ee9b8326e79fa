// Fuzz target for the save record, tagged string and summary readers: any
// bytes must decode to a defined result without over-reading, and a decoded
// record must come out of the range checks stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/save_files.h"
#include "platform/files.h"
#include "state/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::SaveRecord record;
  if (game::DecodeSaveRecord(data, size, record)) {
    game::ValidateSaveRecord(record);
    if (game::ValidateSaveRecord(record) != 0) std::abort();
    game::DecodeSaveRecord(game::EncodeSaveRecord(record).data(),
                           game::kSaveRecordBytes, record);
  }
  size_t used = 0;
  const std::string summary = plat::files::DecodeTaggedString(data, size, &used);
  if (used > size) std::abort();
  for (int slot = 1; slot <= game::kSaveSlotCount; ++slot)
    game::SlotCaptionFromSummary(slot, summary);
  game::SlotUsed(summary);
  plat::files::Bytes again;
  if (plat::files::EncodeTaggedString(summary, again))
    plat::files::DecodeTaggedString(again.data(), again.size());
  return 0;
}
