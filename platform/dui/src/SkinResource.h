// The skin's index "xml/resource.xml" and what it names: configuration
// values, strings, fonts, images and the layout table. Aliases may change
// image and string entries after loading; readers run on any thread.
#pragma once

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "SkinArchive.h"
#include "dui/DuiObject.h"
#include "dui/DuiSystem.h"

class CSkinResource {
 public:
  // False when the archive has no readable index.
  bool Load(std::unique_ptr<CSkinArchive> archive, const std::string& lang);
  bool IsLoaded() const;

  std::string GetConfig(const std::string& name) const;
  std::string GetString(const std::string& name) const;
  bool HasString(const std::string& name) const;
  std::string ExpandStringRefs(const std::string& text) const;
  std::string GetSkin(const std::string& name) const;
  void SetSkinAlias(const std::string& name, const std::string& alias);
  void SetStringAlias(const std::string& name, const std::string& alias);
  bool GetFont(const std::string& name, DuiFontInfo& out) const;
  // A member by path, or by "skin:NAME" through the image table.
  bool ReadFile(const std::string& path, std::string& out) const;
  bool LoadLayout(const std::string& layoutName, DuiXmlNode& out) const;
  // Adds the entries of another skin's index whose names are not taken; the
  // layer's members are read from its own archive. Once per layer name.
  bool MergeLayer(const std::string& layerName, std::unique_ptr<CSkinArchive> archive);

  // Parses XML text into a node tree; false when it is not well formed.
  static bool ParseXml(const std::string& text, DuiXmlNode& out);

 private:
  mutable std::shared_mutex m_mutex;
  // A member by its table path: "@n:" paths are members of layer n.
  bool ReadMemberLocked(const std::string& path, std::string& out) const;

  std::unique_ptr<CSkinArchive> m_archive;
  std::vector<std::pair<std::string, std::unique_ptr<CSkinArchive>>> m_layers;
  std::map<std::string, std::string> m_config, m_strings, m_images, m_layouts;
  std::map<std::string, DuiFontInfo> m_fonts;
};
