/*
 * Sets a picture's image through its attribute and reads it back under the lock.
 */
#include "dui/DuiPicture.h"

void CDuiPicture::SetImage(const std::string& image) { SetAttribute("image", image); }

std::string CDuiPicture::GetImage() const {
  std::lock_guard lk(m_mutex);
  return m_strImage;
}
