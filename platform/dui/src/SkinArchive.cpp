/*
 * Serves skin files by name from a zip held in memory or from a folder on disk, behind one Read
 * call. Both forms pass names through NormalizeName, so case and slash style do not matter. The
 * zip form unpacks its members into a map while opening and needs neither minizip nor the source
 * bytes afterwards. The folder form opens nothing in advance and searches the disk at each Read.
 */
#include "SkinArchive.h"

#include <minizip/ioapi.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Makes the key used for both storing and looking up. ".\Skin\Main.XML" followed by a carriage
// return becomes "skin/main.xml". Backslashes are turned before the leading "./" is looked for,
// otherwise ".\" would survive.
std::string CSkinArchive::NormalizeName(const std::string& path) {
  std::string s = path;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  std::replace(s.begin(), s.end(), '\\', '/');
  while (s.rfind("./", 0) == 0) s.erase(0, 2);
  while (!s.empty() && s[0] == '/') s.erase(0, 1);
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 can be as plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

namespace {

// minizip reads the archive from memory through these callbacks.
struct MemFile {
  // Borrowed from OpenZip's caller, and needed just until unzClose.
  const std::string* data;
  uint64_t pos = 0;
};

voidpf MemOpen(voidpf opaque, const void*, int) {
  // The opaque pointer is the string OpenZip put into io.opaque; the file name is ignored.
  return new MemFile{static_cast<const std::string*>(opaque)};
}
uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemFile*>(stream);
  // A read near the end is cut short: with 10 bytes left, a request for 64 copies 10 and returns
  // 10. At the end it returns 0.
  uint64_t avail = f->data->size() > f->pos ? f->data->size() - f->pos : 0;
  uLong n = uLong(std::min<uint64_t>(size, avail));
  std::memcpy(buf, f->data->data() + f->pos, n);
  f->pos += n;
  return n;
}
uLong MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<MemFile*>(stream)->pos; }
long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemFile*>(stream);
  uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? f->pos : f->data->size();
  uint64_t target = base + offset;
  // A position equal to the size is allowed, since seeking to the end is how the length is found.
  // Beyond it the seek fails and the position stays as it was.
  if (target > f->data->size()) return -1;
  f->pos = target;
  return 0;
}
int MemClose(voidpf, voidpf stream) {
  delete static_cast<MemFile*>(stream);
  return 0;
}
int MemError(voidpf, voidpf) { return 0; }

// Every member is inflated once when the skin is opened; the skin is read
// only at start and is small next to the program.
class ZipArchive : public CSkinArchive {
 public:
  bool Read(const std::string& path, std::string& out) const override {
    auto it = m_members.find(NormalizeName(path));
    if (it == m_members.end()) return false;
    out = it->second;
    return true;
  }
  // Keys are normalized names, so members differing only in case or slashes share an entry and the
  // later one in the archive replaces the earlier.
  std::map<std::string, std::string> m_members;
};

class FolderArchive : public CSkinArchive {
 public:
  explicit FolderArchive(fs::path root) : m_root(std::move(root)) {}
  bool Read(const std::string& path, std::string& out) const override {
    std::string norm = NormalizeName(path);
    if (norm.empty()) return false;
    // Walk the components, matching each without regard to case.
    fs::path cur = m_root;
    std::stringstream ss(norm);
    std::string part;
    while (std::getline(ss, part, '/')) {
      // An empty, "." or ".." component makes the whole lookup fail, so "a//b" and "a/../b" are
      // not found.
      if (part.empty() || part == "." || part == "..") return false;
      std::error_code ec;
      fs::path found;
      // If the folder cannot be opened the loop has no entries, and the lookup ends as not found.
      for (const auto& e : fs::directory_iterator(cur, ec)) {
        std::string n = e.path().filename().string();
        std::string low = n;
        std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // The wanted part is already lower case. If two entries differ only in case, whichever the
        // directory lists first is taken.
        if (low == part) {
          found = e.path();
          break;
        }
      }
      if (found.empty()) return false;
      cur = found;
    }
    std::error_code ec;
    // The last component may have matched a folder, which is not readable as a file.
    if (!fs::is_regular_file(cur, ec)) return false;
    std::ifstream in(cur, std::ios::binary);
    if (!in) return false;
    std::ostringstream os;
    os << in.rdbuf();
    out = os.str();
    return true;
  }

 private:
  fs::path m_root;
};

// A member larger than this is refused, so a damaged archive cannot make
// the toolkit allocate without bound.
constexpr uint64_t kMaxMemberSize = 64u << 20;

}  // namespace

std::unique_ptr<CSkinArchive> CSkinArchive::OpenZip(const std::string& bytes) {
  zlib_filefunc64_def io{};
  io.zopen64_file = MemOpen;
  io.zread_file = MemRead;
  io.zwrite_file = MemWrite;
  io.ztell64_file = MemTell;
  io.zseek64_file = MemSeek;
  io.zclose_file = MemClose;
  io.zerror_file = MemError;
  // The cast is needed because opaque is a plain void pointer; MemOpen turns it back to const and
  // the callbacks do not write to it.
  io.opaque = const_cast<std::string*>(&bytes);
  unzFile zf = unzOpen2_64("memory", &io);
  if (!zf) return nullptr;
  auto archive = std::make_unique<ZipArchive>();
  bool ok = true;
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      // Failing to read a member's header rejects the whole archive, whereas a member that is too
      // large or cannot be unpacked is merely left out.
      ok = false;
      break;
    }
    std::string member = name;
    // Entries ending in a slash are folders and carry no content.
    if (member.empty() || member.back() == '/' || member.back() == '\\') continue;
    if (info.uncompressed_size > kMaxMemberSize) continue;
    if (unzOpenCurrentFile(zf) != UNZ_OK) continue;
    std::string content(size_t(info.uncompressed_size), '\0');
    // The size limit of 64 MiB keeps this length within both unsigned and int. An empty member
    // needs no read and counts as complete with 0 bytes.
    int n = content.empty() ? 0 : unzReadCurrentFile(zf, content.data(), unsigned(content.size()));
    // Closing is where minizip reports a checksum mismatch after a full read, so its result is
    // part of deciding whether the content is good.
    bool crcOk = unzCloseCurrentFile(zf) == UNZ_OK;
    // A short read, a read error (negative n) or a bad checksum drops this member and leaves the
    // others usable.
    if (n == int(content.size()) && crcOk) archive->m_members[NormalizeName(member)] = std::move(content);
  }
  unzClose(zf);
  if (!ok) return nullptr;
  return archive;
}

std::unique_ptr<CSkinArchive> CSkinArchive::OpenFolder(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return nullptr;
  return std::make_unique<FolderArchive>(folder);
}
