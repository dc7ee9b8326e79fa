// The program folder and the files in it.
//
// Every game file lies in the program folder and is handled as raw bytes.
// Opening a file that does not exist creates it, empty.  Numbers on disk are
// little-endian; 16-bit values are signed.  Text is UTF-8 inside the program
// and code page 932 on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat::files {

using Bytes = std::vector<uint8_t>;

// The folder every game file lies in: the executable's folder by default,
// injectable for tests and the headless driver.
void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();
// The full path of a file of the program folder.
std::string PathOf(const std::string& fileName);

// No game file is anywhere near this size; reads stop here so a stray huge
// file cannot exhaust memory.
inline constexpr size_t kMaxReadBytes = size_t{16} << 20;

// Reads up to maxBytes from the start of a program-folder file.  A missing
// file is created empty and reads as no bytes; so does one that cannot be
// opened.  Only a regular file is read: a named pipe, a device or a folder in
// its place reads as no bytes at once, and no open or read ever waits.
Bytes ReadBytes(const std::string& fileName, size_t maxBytes = kMaxReadBytes);

// Reads up to maxBytes of a regular file given by its full path; nothing is
// created, and anything else (missing, a pipe, a device, a folder) reads as
// no bytes without waiting.  `whole`, when given, is set to whether the file
// was read to its end (false for a file longer than maxBytes and for one
// that could not be read).
Bytes ReadPath(const std::string& path, size_t maxBytes, bool* whole = nullptr);

// What tells one version of a file from another without reading it: its
// device, inode, size and change times.  False when the path names no
// regular file.
struct FileStamp {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
bool StampOf(const std::string& path, FileStamp& out);

// Writes bytes from the first byte of the file, creating it if needed; the
// file is not shortened, so bytes past the end of the data stay.  False when
// any step fails.
bool WriteBytesInPlace(const std::string& fileName, const Bytes& data);

// Replaces the file with exactly these bytes so that no moment exists in which
// neither the old nor the new content is on disk: the bytes go to a temporary
// file beside it, are flushed to the device, and the temporary file is then
// renamed over the old one.  False (and the old file untouched) on failure.
bool ReplaceFile(const std::string& fileName, const Bytes& data);

// Replaces several program-folder files as one: either every file gets its
// new bytes or every file keeps what it held.  All the new contents are
// written to temporary files and flushed before any file is touched; the
// previous files are kept (as hard links) until the last rename is done and
// are put back when a rename fails.  A failure before the renames removes
// the temporary files and changes nothing.  False on any failure.
struct FileContent {
  std::string fileName;
  Bytes data;
};
bool ReplaceFiles(const std::vector<FileContent>& files);

// Deletes a program-folder file; a file that is not there is not an error.
void DeleteFile(const std::string& fileName);

// A seam for tests: every step by which the writers above change the disk
// (creating a file, writing, flushing, keeping a previous file, renaming) and
// every read asks the hook first with the step and the path it works on; true
// makes that step fail as a full disk or a bad sector would (a failed read
// reads no bytes, with errno EIO).  An empty hook (the default) fails nothing.
enum class FileStep { Create, Write, Flush, Keep, Rename, Read };
using FaultHook = std::function<bool(FileStep step, const std::string& path)>;
void SetFaultHook(FaultHook hook);

// Little-endian signed 16-bit values.
int16_t GetI16(const uint8_t* p);
void PutI16(Bytes& out, int16_t v);

// Code page 932 <-> UTF-8 (iconv "CP932": 81 60 is "～" U+FF5E, 87 40 "①").
// A byte sequence that is not CP932 becomes U+FFFD, one per bad byte; a
// character CP932 cannot hold becomes "?".
std::string Cp932ToUtf8(const uint8_t* data, size_t n);
std::string Cp932ToUtf8(const Bytes& data);
Bytes Utf8ToCp932(const std::string& text);

// TaggedString — the on-disk form of one text value:
//   offset 0: 16-bit type tag, always 8
//   offset 2: 16-bit byte count n
//   offset 4: n bytes of CP932 text, no terminator
inline constexpr int16_t kTextTag = 8;
inline constexpr size_t kTaggedHeader = 4;
// Texts written by the game stay below this many CP932 bytes.
inline constexpr size_t kMaxTaggedBytes = 32767;

// Decodes the TaggedString at the start of data.  Defined results for bad
// input: fewer than 4 bytes, or a tag other than 8, give the empty text; a
// count larger than the bytes present gives the text of the bytes that are
// there; the count is taken as unsigned (0 to 65535).  `used`, when given,
// receives the number of bytes consumed (header plus text bytes present).
std::string DecodeTaggedString(const uint8_t* data, size_t n,
                               size_t* used = nullptr);
// Encodes a text; false when its CP932 form is longer than kMaxTaggedBytes.
bool EncodeTaggedString(const std::string& text, Bytes& out);

// Reads one TaggedString from the start of a file (a missing file is created
// empty and reads as the empty text).
std::string ReadTaggedString(const std::string& fileName);
// Writes one TaggedString at the start of a file, in place.
bool WriteTaggedString(const std::string& fileName, const std::string& text);

}  // namespace plat::files
