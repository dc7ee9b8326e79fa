/*
 * Reads and writes whole files as bytes and converts text between UTF-8 and code page 932. A file
 * name is joined to the program folder, opened through a check that admits regular files, then
 * read or written in a loop that copes with partial transfers. Replacing files goes through
 * temporary names and renames instead, with the old contents linked aside for a rollback. The
 * folder and the fault hook are shared static state, so a folder set later affects just the calls
 * that follow. Tagged strings are built on top of the byte and conversion functions.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace plat::files {
namespace {

// On Linux this link names the running binary, so the result does not depend on the working
// directory; the current directory is the fallback when the link cannot be read.
std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string& Folder() {
  static std::string folder = ExecutableFolder();
  return folder;
}

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

// Whether an injected fault fails this step.
bool Fails(FileStep step, const std::string& path) {
  const FaultHook& hook = Hook();
  // The emptiness test comes first because calling an empty std::function throws.
  return hook && hook(step, path);
}

bool WriteAll(int fd, const Bytes& data, const std::string& path) {
  if (Fails(FileStep::Write, path)) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may accept fewer bytes than asked, so the loop resumes at the first unwritten byte.
    done += static_cast<size_t>(w);
  }
  return true;
}

// Opens without ever waiting (a named pipe with no writer would block a
// plain open or read for ever) and keeps the descriptor only for a regular
// file; -1 otherwise.
int OpenRegular(const std::string& path, int flags, mode_t mode = 0) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st {};
  // The check is made on the open descriptor, not the path, so it describes the very object that
  // will be read or written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

Bytes ReadFrom(int fd, size_t maxBytes, bool* whole) {
  Bytes out;
  uint8_t buf[8192];
  bool ended = false;
  // One byte past the limit tells a file of exactly maxBytes from a longer one.
  while (out.size() <= maxBytes) {
    // With maxBytes 10000 the first request is for 8192 bytes and, if that is filled, the next for
    // 1809. Getting all 10001 means the file is longer, so the extra byte is cut off below and
    // ended stays false.
    size_t want = std::min(sizeof buf, maxBytes + 1 - out.size());
    ssize_t r = ::read(fd, buf, want);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) ended = true;
    if (r <= 0) break;
    out.insert(out.end(), buf, buf + r);
  }
  if (out.size() > maxBytes) out.resize(maxBytes);
  if (whole) *whole = ended;
  return out;
}

void SyncFolder() {
  int dir = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// A new file holding data, flushed to the device; false (and no file) on
// failure.
bool WriteTemporary(const std::string& temp, const Bytes& data) {
  ::unlink(temp.c_str());
  if (Fails(FileStep::Create, temp)) return false;
  // With O_EXCL the open fails if the name exists again after the unlink, so the data lands in a
  // newly created file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, temp);
  // The flush has to succeed before the caller renames this file into place; otherwise the new
  // name could survive a power loss without its data.
  if (ok && (Fails(FileStep::Flush, temp) || ::fsync(fd) != 0)) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// One iconv conversion; `bad` is appended for each input unit iconv refuses
// (`skipUtf8` makes a refused unit a whole UTF-8 character, else one byte).
std::string Convert(const char* to, const char* from, const char* in, size_t n,
                    const std::string& bad, bool skipUtf8) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char buf[1024];
  char* src = const_cast<char*>(in);
  size_t left = n;
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r != static_cast<size_t>(-1)) break;
    // The output buffer is full, not the input bad: iconv has already advanced src and left, so
    // the next pass continues with an empty buffer.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a truncated sequence at the end): skip one unit.
    out += bad;
    size_t skip = 1;
    if (skipUtf8) {
      // Continuation bytes have the form 10xxxxxx. For a refused C3 A9 the skip grows from 1 to 2,
      // giving one replacement for the character instead of two.
      while (skip < left && (static_cast<uint8_t>(src[skip]) & 0xC0) == 0x80)
        ++skip;
    }
    src += skip;
    left -= skip;
    // Returns the converter to its initial state so the refused unit does not affect what follows.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buf;
  size_t room = sizeof buf;
  // A null input asks iconv for any closing bytes a stateful encoding still owes.
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf, static_cast<size_t>(dst - buf));
  iconv_close(cd);
  return out;
}

}  // namespace

void SetProgramFolder(const std::string& folder) { Folder() = folder; }
const std::string& ProgramFolder() { return Folder(); }
std::string PathOf(const std::string& fileName) {
  return (std::filesystem::path(Folder()) / fileName).string();
}

Bytes ReadBytes(const std::string& fileName, size_t maxBytes) {
  const std::string path = PathOf(fileName);
  if (Fails(FileStep::Read, path)) {
    errno = EIO;
    return {};
  }
  int fd = OpenRegular(path, O_RDWR | O_CREAT, 0644);
  // A file without write permission fails the read-write open above but may still be readable.
  if (fd < 0) fd = OpenRegular(path, O_RDONLY);
  if (fd < 0) return {};
  Bytes out = ReadFrom(fd, maxBytes, nullptr);
  ::close(fd);
  return out;
}

Bytes ReadPath(const std::string& path, size_t maxBytes, bool* whole) {
  // Set before the early returns, so each failure reports an incomplete read.
  if (whole) *whole = false;
  if (Fails(FileStep::Read, path)) {
    errno = EIO;
    return {};
  }
  int fd = OpenRegular(path, O_RDONLY);
  if (fd < 0) return {};
  Bytes out = ReadFrom(fd, maxBytes, whole);
  ::close(fd);
  return out;
}

bool StampOf(const std::string& path, FileStamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.device = static_cast<uint64_t>(st.st_dev);
  out.inode = static_cast<uint64_t>(st.st_ino);
  out.size = static_cast<uint64_t>(st.st_size);
  // Widened to 64 bits before multiplying; 2 s and 5 ns become 2000000005.
  out.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  out.changedNs = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

bool WriteBytesInPlace(const std::string& fileName, const Bytes& data) {
  const std::string path = PathOf(fileName);
  if (Fails(FileStep::Create, path)) return false;
  int fd = OpenRegular(path, O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, path);
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool ReplaceFile(const std::string& fileName, const Bytes& data) {
  return ReplaceFiles({{fileName, data}});
}

bool ReplaceFiles(const std::vector<FileContent>& files) {
  const size_t n = files.size();
  std::vector<std::string> paths(n), temps(n), kept(n);
  for (size_t i = 0; i < n; ++i) {
    paths[i] = PathOf(files[i].fileName);
    // The temporary name is in the target's own folder because rename cannot cross file systems.
    temps[i] = paths[i] + ".tmp";
    kept[i] = paths[i] + ".old";
  }
  auto removeAll = [](const std::vector<std::string>& list, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) ::unlink(list[i].c_str());
  };
  // 1. Every new content in a flushed temporary file.
  for (size_t i = 0; i < n; ++i) {
    if (!WriteTemporary(temps[i], files[i].data)) {
      // Entry i is left out since WriteTemporary has removed its own failed file.
      removeAll(temps, 0, i);
      return false;
    }
  }
  // 2. Every previous file kept under a second name until the renames are done.
  std::vector<bool> had(n, false);
  for (size_t i = 0; i < n; ++i) {
    ::unlink(kept[i].c_str());
    if (!Exists(paths[i])) continue;
    // A hard link gives the old content a second name while the original path stays in place, with
    // no data copied.
    if (Fails(FileStep::Keep, kept[i]) || ::link(paths[i].c_str(), kept[i].c_str()) != 0) {
      removeAll(kept, 0, i);
      removeAll(temps, 0, n);
      return false;
    }
    had[i] = true;
  }
  // 3. The renames; a failed one puts the files renamed before it back.
  for (size_t i = 0; i < n; ++i) {
    if (Fails(FileStep::Rename, paths[i]) || std::rename(temps[i].c_str(), paths[i].c_str()) != 0) {
      // If the second of three renames fails, file 0 gets its old content back, or is removed if
      // it did not exist before. Temporaries 1 and 2 and their kept links are then deleted; those
      // of file 0 were already used up by the renames.
      for (size_t j = 0; j < i; ++j) {
        if (had[j])
          std::rename(kept[j].c_str(), paths[j].c_str());
        else
          ::unlink(paths[j].c_str());
      }
      removeAll(kept, i, n);
      removeAll(temps, i, n);
      SyncFolder();
      return false;
    }
  }
  // Until here the kept links are the way back to the old contents, so they go after the last
  // rename.
  removeAll(kept, 0, n);
  // Make the renames themselves durable.
  SyncFolder();
  return true;
}

void DeleteFile(const std::string& fileName) {
  ::unlink(PathOf(fileName).c_str());
}

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

int16_t GetI16(const uint8_t* p) {
  // Bytes FE FF combine to 0xFFFE, which reads as -2.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void PutI16(Bytes& out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

std::string Cp932ToUtf8(const uint8_t* data, size_t n) {
  return Convert("UTF-8", "CP932", reinterpret_cast<const char*>(data), n,
                 "\xEF\xBF\xBD", false);
}

std::string Cp932ToUtf8(const Bytes& data) {
  return Cp932ToUtf8(data.data(), data.size());
}

Bytes Utf8ToCp932(const std::string& text) {
  std::string s = Convert("CP932", "UTF-8", text.data(), text.size(), "?", true);
  return Bytes(s.begin(), s.end());
}

std::string DecodeTaggedString(const uint8_t* data, size_t n, size_t* used) {
  if (used) *used = std::min(n, kTaggedHeader);
  if (n < kTaggedHeader || GetI16(data) != kTextTag) return {};
  // Going through uint16_t keeps counts above 32767 positive; sign extension would turn them into
  // huge sizes.
  size_t count = static_cast<uint16_t>(GetI16(data + 2));
  // With 10 bytes present and a stored count of 20, the text is the 6 bytes after the header and
  // used becomes 10.
  count = std::min(count, n - kTaggedHeader);
  if (used) *used = kTaggedHeader + count;
  return Cp932ToUtf8(data + kTaggedHeader, count);
}

bool EncodeTaggedString(const std::string& text, Bytes& out) {
  Bytes body = Utf8ToCp932(text);
  // Tested before anything is appended, so a refused text leaves out as it was.
  if (body.size() > kMaxTaggedBytes) return false;
  PutI16(out, kTextTag);
  PutI16(out, static_cast<int16_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return true;
}

std::string ReadTaggedString(const std::string& fileName) {
  // The limit is the header plus the largest 16-bit count, 65539 bytes in all.
  Bytes b = ReadBytes(fileName, kTaggedHeader + 0xFFFF);
  return DecodeTaggedString(b.data(), b.size());
}

bool WriteTaggedString(const std::string& fileName, const std::string& text) {
  Bytes out;
  // A text that is too long stops before the file is opened. Old bytes beyond a shorter new text
  // may remain, but the stored count keeps the decoder from reading them.
  return EncodeTaggedString(text, out) && WriteBytesInPlace(fileName, out);
}

}  // namespace plat::files
