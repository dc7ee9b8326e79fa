#include "platform/files.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace plat::files {
namespace {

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

bool WriteAll(int fd, const Bytes& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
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
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a truncated sequence at the end): skip one unit.
    out += bad;
    size_t skip = 1;
    if (skipUtf8) {
      while (skip < left && (static_cast<uint8_t>(src[skip]) & 0xC0) == 0x80)
        ++skip;
    }
    src += skip;
    left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buf;
  size_t room = sizeof buf;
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
  Bytes out;
  int fd = ::open(PathOf(fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(PathOf(fileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  uint8_t buf[8192];
  while (out.size() < maxBytes) {
    size_t want = std::min(sizeof buf, maxBytes - out.size());
    ssize_t r = ::read(fd, buf, want);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    out.insert(out.end(), buf, buf + r);
  }
  ::close(fd);
  return out;
}

bool WriteBytesInPlace(const std::string& fileName, const Bytes& data) {
  int fd = ::open(PathOf(fileName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data);
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool ReplaceFile(const std::string& fileName, const Bytes& data) {
  const std::string path = PathOf(fileName);
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void DeleteFile(const std::string& fileName) {
  ::unlink(PathOf(fileName).c_str());
}

int16_t GetI16(const uint8_t* p) {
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
  size_t count = static_cast<uint16_t>(GetI16(data + 2));
  count = std::min(count, n - kTaggedHeader);
  if (used) *used = kTaggedHeader + count;
  return Cp932ToUtf8(data + kTaggedHeader, count);
}

bool EncodeTaggedString(const std::string& text, Bytes& out) {
  Bytes body = Utf8ToCp932(text);
  if (body.size() > kMaxTaggedBytes) return false;
  PutI16(out, kTextTag);
  PutI16(out, static_cast<int16_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return true;
}

std::string ReadTaggedString(const std::string& fileName) {
  Bytes b = ReadBytes(fileName, kTaggedHeader + 0xFFFF);
  return DecodeTaggedString(b.data(), b.size());
}

bool WriteTaggedString(const std::string& fileName, const std::string& text) {
  Bytes out;
  return EncodeTaggedString(text, out) && WriteBytesInPlace(fileName, out);
}

}  // namespace plat::files
