// "img"/"picture": shows an image of the skin or a file.
#pragma once

#include "dui/ControlBase.h"

class CDuiPicture : public CControlBase {
 public:
  using CControlBase::CControlBase;
  void SetImage(const std::string& image);
  std::string GetImage() const;
};
