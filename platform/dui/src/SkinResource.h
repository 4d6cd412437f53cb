// The skin's index "xml/resource.xml" and what it names: configuration
// values, strings, fonts, images and the layout table. Aliases may change
// image and string entries after loading; readers run on any thread.
#pragma once

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>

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

  // Parses XML text into a node tree; false when it is not well formed.
  static bool ParseXml(const std::string& text, DuiXmlNode& out);

 private:
  mutable std::shared_mutex m_mutex;
  std::unique_ptr<CSkinArchive> m_archive;
  std::map<std::string, std::string> m_config, m_strings, m_images, m_layouts;
  std::map<std::string, DuiFontInfo> m_fonts;
};
