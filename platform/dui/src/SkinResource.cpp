/*
 * Parses the index xml/resource.xml into lookup tables and answers queries from them. Load builds
 * its tables in locals and moves them in under the exclusive lock, so readers see the old skin or
 * the new one; MergeLayer then adds entries from further archives. A table path that begins with
 * "@n:" points into layer n, which lets ReadFile and LoadLayout reach both kinds of archive
 * through ReadMemberLocked. Lookups hold the shared lock, while the alias setters write under the
 * exclusive one.
 */
#include "SkinResource.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <functional>

namespace {

// Copies elements and attributes only; text, comments and the like are dropped. The reference to
// the new child stays valid because the recursion grows that child's own list, not this one.
void Convert(const pugi::xml_node& in, DuiXmlNode& out) {
  out.tag = in.name();
  for (const auto& a : in.attributes()) out.attrs.emplace_back(a.name(), a.value());
  for (const auto& c : in.children()) {
    if (c.type() != pugi::node_element) continue;
    out.children.emplace_back();
    Convert(c, out.children.back());
  }
}

}  // namespace

bool CSkinResource::ParseXml(const std::string& text, DuiXmlNode& out) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return false;
  pugi::xml_node root = doc.document_element();
  if (!root) return false;
  // Convert appends, so a node that is being reused has to be emptied first. The failures above
  // return earlier and leave out untouched.
  out = DuiXmlNode{};
  Convert(root, out);
  return true;
}

// A failed load returns before any member is written, so the skin in use stays.
bool CSkinResource::Load(std::unique_ptr<CSkinArchive> archive, const std::string& lang) {
  std::string text;
  if (!archive || !archive->Read("xml/resource.xml", text)) return false;
  DuiXmlNode root;
  if (!ParseXml(text, root)) return false;

  std::map<std::string, std::string> config, strings, images, layouts;
  std::map<std::string, DuiFontInfo> fonts;
  // An entry without a language counts for every language; otherwise its text has to equal lang
  // exactly.
  auto langMatches = [&](const DuiXmlNode& n) {
    std::string l = n.Attr("lang");
    return l.empty() || l == lang;
  };
  // String files first, so that the index's own strings win.
  for (const auto& n : root.children) {
    if (n.tag != "res" || n.Attr("type") != "res" || !langMatches(n)) continue;
    std::string file, content;
    file = n.Attr("file");
    DuiXmlNode strRoot;
    // A string file that cannot be read or parsed is passed over and does not fail the load.
    if (!archive->Read(file, content) || !ParseXml(content, strRoot)) continue;
    // Walks nested elements too; a later entry of the same name replaces an earlier one.
    std::function<void(const DuiXmlNode&)> walk = [&](const DuiXmlNode& s) {
      if (s.HasAttr("name") && s.HasAttr("value")) strings[s.Attr("name")] = s.Attr("value");
      for (const auto& c : s.children) walk(c);
    };
    walk(strRoot);
  }
  for (const auto& n : root.children) {
    if (n.tag != "res") continue;
    std::string type = n.Attr("type");
    std::string name = n.Attr("name");
    if (type == "cfg") {
      config[name] = n.Attr("value");
    } else if (type == "str") {
      if (langMatches(n)) strings[name] = n.Attr("value");
    } else if (type == "xml") {
      layouts[name] = n.Attr("file");
    } else if (type == "img") {
      images[name] = n.Attr("file");
    } else if (type == "font") {
      // Entries for an older system ("os") are alternatives for it only.
      if (!langMatches(n) || !n.Attr("os").empty()) continue;
      DuiFontInfo f;
      f.face = n.Attr("font");
      f.size = DuiAttr::ParseInt(n.Attr("size"), 12);
      f.bold = DuiAttr::ParseBool(n.Attr("bold"));
      fonts[name] = f;
    }
  }
  // Reading and parsing are done by now, so readers wait only for the moves.
  std::unique_lock lk(m_mutex);
  m_archive = std::move(archive);
  m_config = std::move(config);
  m_strings = std::move(strings);
  m_images = std::move(images);
  m_layouts = std::move(layouts);
  m_fonts = std::move(fonts);
  return true;
}

bool CSkinResource::IsLoaded() const {
  std::shared_lock lk(m_mutex);
  return m_archive != nullptr;
}

// A missing name and an empty value both give an empty string; HasString tells them apart.
static std::string Lookup(const std::map<std::string, std::string>& m, const std::string& k) {
  auto it = m.find(k);
  return it == m.end() ? std::string() : it->second;
}

std::string CSkinResource::GetConfig(const std::string& name) const {
  std::shared_lock lk(m_mutex);
  return Lookup(m_config, name);
}

std::string CSkinResource::GetString(const std::string& name) const {
  std::shared_lock lk(m_mutex);
  return Lookup(m_strings, name);
}

bool CSkinResource::HasString(const std::string& name) const {
  std::shared_lock lk(m_mutex);
  return m_strings.count(name) != 0;
}

// Replaces [NAME] by the string of that name in one pass; inserted text is not scanned again. With
// OK = Fine, "[a[OK]" first yields the key "a[OK", so only the first bracket is copied; the next
// round finds "OK" and the result is "[aFine".
std::string CSkinResource::ExpandStringRefs(const std::string& text) const {
  if (text.find('[') == std::string::npos) return text;
  std::shared_lock lk(m_mutex);
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('[', pos);
    if (open == std::string::npos) break;
    size_t close = text.find(']', open + 1);
    if (close == std::string::npos) break;
    std::string key = text.substr(open + 1, close - open - 1);
    auto it = m_strings.find(key);
    if (it == m_strings.end() || key.find('[') != std::string::npos) {
      out.append(text, pos, open + 1 - pos);
      pos = open + 1;
      continue;
    }
    out.append(text, pos, open - pos);
    out += it->second;
    pos = close + 1;
  }
  // Copies what follows the last reference, including an opening bracket that is not closed.
  out.append(text, pos, std::string::npos);
  return out;
}

std::string CSkinResource::GetSkin(const std::string& name) const {
  std::shared_lock lk(m_mutex);
  return Lookup(m_images, name);
}

// Copies the path that alias has now, so a later change of alias does not carry over. An unknown
// alias stores an empty path under name.
void CSkinResource::SetSkinAlias(const std::string& name, const std::string& alias) {
  std::unique_lock lk(m_mutex);
  m_images[name] = Lookup(m_images, alias);
}

void CSkinResource::SetStringAlias(const std::string& name, const std::string& alias) {
  std::unique_lock lk(m_mutex);
  m_strings[name] = Lookup(m_strings, alias);
}

bool CSkinResource::GetFont(const std::string& name, DuiFontInfo& out) const {
  std::shared_lock lk(m_mutex);
  auto it = m_fonts.find(name);
  if (it == m_fonts.end()) return false;
  out = it->second;
  return true;
}

bool CSkinResource::ReadFile(const std::string& path, std::string& out) const {
  std::shared_lock lk(m_mutex);
  if (!m_archive) return false;
  std::string member = path;
  // "skin:logo" looks up "logo"; the path found may carry a layer prefix, which ReadMemberLocked
  // resolves.
  if (member.rfind("skin:", 0) == 0) {
    auto it = m_images.find(member.substr(5));
    if (it == m_images.end()) return false;
    member = it->second;
  }
  return ReadMemberLocked(member, out);
}

bool CSkinResource::LoadLayout(const std::string& layoutName, DuiXmlNode& out) const {
  std::string file, text;
  {
    // The lock covers the lookup and the read but not the parse, which works on a local copy.
    std::shared_lock lk(m_mutex);
    auto it = m_layouts.find(layoutName);
    if (it == m_layouts.end() || !m_archive) return false;
    file = it->second;
    if (!ReadMemberLocked(file, text)) return false;
  }
  return ParseXml(text, out);
}

// The caller holds m_mutex. "@1:xml/a.xml" gives n = 1 and reads "xml/a.xml" from m_layers[1]; an
// "@" path without a colon gets n = m_layers.size(), which the range check turns down.
bool CSkinResource::ReadMemberLocked(const std::string& path, std::string& out) const {
  if (path.size() > 1 && path[0] == '@') {
    size_t colon = path.find(':');
    size_t n = colon == std::string::npos ? m_layers.size() : size_t(std::atoi(path.c_str() + 1));
    return n < m_layers.size() && m_layers[n].second->Read(path.substr(colon + 1), out);
  }
  return m_archive && m_archive->Read(path, out);
}

bool CSkinResource::MergeLayer(const std::string& layerName, std::unique_ptr<CSkinArchive> archive) {
  std::string text;
  DuiXmlNode root;
  if (!archive || !archive->Read("xml/resource.xml", text) || !ParseXml(text, root)) return false;
  std::unique_lock lk(m_mutex);
  // A layer name already present counts as success, and the new archive is dropped.
  for (const auto& layer : m_layers)
    if (layer.first == layerName) return true;
  // The number is the index this layer gets from emplace_back below, so both have to happen under
  // the same lock. emplace leaves taken names alone, so the main skin and earlier layers win.
  const std::string prefix = "@" + std::to_string(m_layers.size()) + ":";
  for (const auto& n : root.children) {
    if (n.tag != "res") continue;
    const std::string type = n.Attr("type"), name = n.Attr("name");
    if (type == "xml") {
      m_layouts.emplace(name, prefix + n.Attr("file"));
    } else if (type == "img") {
      m_images.emplace(name, prefix + n.Attr("file"));
    } else if (type == "str") {
      m_strings.emplace(name, n.Attr("value"));
    } else if (type == "font") {
      DuiFontInfo f;
      f.face = n.Attr("font");
      f.size = DuiAttr::ParseInt(n.Attr("size"), 12);
      f.bold = DuiAttr::ParseBool(n.Attr("bold"));
      m_fonts.emplace(name, f);
    }
  }
  m_layers.emplace_back(layerName, std::move(archive));
  return true;
}
