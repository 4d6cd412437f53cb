// korvane-skin-pack <skin folder> <zip out> <c++ out>: packs the skin's XML
// files, the pictures drawn for every image entry of its index and the alert
// chime into one zip archive, and writes that archive as a C++ array for the
// program to carry. Members have fixed dates, so the same sources give the same bytes.
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include <pugixml.hpp>

#include "SkinImages.h"
#include "SkinSounds.h"

namespace fs = std::filesystem;

namespace {

// Pictures that layouts and code name by their archive path.
const char* const kPathImages[] = {
    "skins\\simage\\rising.png",         "skins\\simage\\falling.png",        "skins\\simage\\edit1.png",
    "skins\\simage\\delete.png",         "skins\\simage\\computer.png",       "skins\\simage\\computer1.png",
    "skins\\default\\code_bk.png",       "skins\\default\\priceboard.png",    "skins\\default\\BT_SCROLL_UP.png",
    "skins\\default\\BT_SCROLL_DOWN.png", "skins\\default\\BT_SCROLL_LEFT.png", "skins\\default\\BT_SCROLL_RIGHT.png",
    "skins\\image\\bg.bmp",          "skins\\default\\BT_RED.PNG",     "skins\\default\\BT_GREEN.PNG",
};

// "skins\\default\\x.png " -> "skins/default/x.png".
std::string MemberName(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  while (!path.empty() && path.back() == ' ') path.pop_back();
  return path;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The bytes of a drawn picture in the format its file name asks for.
bool DrawnBytes(const std::string& key, const std::string& member, const fs::path& scratch, std::string& out) {
  auto bmp = skinpack::DrawSkinImage(key);
  if (bmp == nullptr) {
    std::fprintf(stderr, "korvane-skin-pack: no picture is drawn for %s\n", key.c_str());
    return false;
  }
  const fs::path file = scratch / "picture";
  const bool bmpFormat = member.size() > 4 && member.compare(member.size() - 4, 4, ".bmp") == 0;
  if (!(bmpFormat ? bmp->SaveBmp(file.string()) : bmp->SavePng(file.string()))) return false;
  out = ReadAll(file);
  return !out.empty();
}

bool AddMember(zipFile zf, const std::string& name, const std::string& bytes) {
  zip_fileinfo info{};
  info.tmz_date.tm_year = 2024;
  info.tmz_date.tm_mday = 1;
  if (zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9) != ZIP_OK)
    return false;
  const bool ok = bytes.empty() || zipWriteInFileInZip(zf, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
  return zipCloseFileInZip(zf) == ZIP_OK && ok;
}

bool WriteArray(const std::string& zipBytes, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "// Written by korvane-skin-pack from skin/; do not edit.\n#include <cstddef>\n\n"
      << "extern const unsigned char kKorvaneSkinZip[] = {";
  for (size_t i = 0; i < zipBytes.size(); ++i) {
    if (i % 20 == 0) out << "\n";
    out << unsigned(static_cast<unsigned char>(zipBytes[i])) << ',';
  }
  out << "\n};\nextern const std::size_t kKorvaneSkinZipSize = " << zipBytes.size() << ";\n";
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: korvane-skin-pack <skin folder> <zip out> <c++ out>\n");
    return 2;
  }
  const fs::path root = argv[1];
  pugi::xml_document index;
  if (!index.load_file((root / "xml" / "resource.xml").c_str())) {
    std::fprintf(stderr, "korvane-skin-pack: %s/xml/resource.xml does not parse\n", argv[1]);
    return 1;
  }
  // Members by archive name, sorted so the archive is reproducible.
  std::map<std::string, std::string> members;
  for (const auto& entry : fs::recursive_directory_iterator(root / "xml"))
    if (entry.is_regular_file())
      members[fs::relative(entry.path(), root).generic_string()] = ReadAll(entry.path());

  std::string scratchTemplate = (fs::temp_directory_path() / "korvane-skin-XXXXXX").string();
  if (mkdtemp(scratchTemplate.data()) == nullptr) return 1;
  const fs::path scratch = scratchTemplate;
  int failures = 0;
  auto draw = [&](const std::string& key, const std::string& file) {
    std::string bytes;
    if (DrawnBytes(key, file, scratch, bytes))
      members[MemberName(file)] = std::move(bytes);
    else
      ++failures;
  };
  for (const pugi::xml_node res : index.child("root").children("res"))
    if (std::string(res.attribute("type").value()) == "img") draw(res.attribute("name").value(), res.attribute("file").value());
  for (const char* path : kPathImages) draw(path, path);
  members["Warn.wav"] = skinpack::AlertChimeWav();
  fs::remove_all(scratch);
  if (failures != 0) {
    std::fprintf(stderr, "korvane-skin-pack: %d pictures could not be drawn\n", failures);
    return 1;
  }

  const std::string zipPath = argv[2];
  zipFile zf = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
  if (zf == nullptr) return 1;
  bool ok = true;
  for (const auto& [name, bytes] : members) ok = AddMember(zf, name, bytes) && ok;
  ok = zipClose(zf, nullptr) == ZIP_OK && ok;
  if (!ok || !WriteArray(ReadAll(zipPath), argv[3])) {
    std::fprintf(stderr, "korvane-skin-pack: writing %s failed\n", argv[2]);
    return 1;
  }
  return 0;
}
