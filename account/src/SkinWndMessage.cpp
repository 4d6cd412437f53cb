/*
 * Serves requests to read or save the window background, kept as a type plus a picture number,
 * colour or file name under one configuration key. The overload without a store makes its own and
 * hands over to the one that does the work. Pointers travel inside wParam and lParam, and the
 * result is 1 when served, 0 when refused.
 */
#include "account/SkinWndMessage.h"

#include <string>

#include "dui/RegConfig.h"

namespace {
const char* const kConfigKey = "Software\\quorland\\Korvane\\Config";
}

LRESULT OnSkinWndMessage(WPARAM wParam, UINT code, LPARAM lParam) {
  CRegConfig store;
  return OnSkinWndMessage(store, wParam, code, lParam);
}

LRESULT OnSkinWndMessage(CRegConfig& store, WPARAM wParam, UINT code, LPARAM lParam) {
  switch (code) {
    case SKIN_WND_READ_KIND:
      if (wParam == 0) return 0;
      *reinterpret_cast<int*>(wParam) = static_cast<int>(store.GetDword(kConfigKey, "BkType", 0));
      return 1;
    case SKIN_WND_READ_SETTING:
      // What lParam points at depends on wParam: an int for a picture or colour, a std::string for
      // a file.
      if (lParam == 0) return 0;
      switch (wParam) {
        case BK_TYPE_PICTURE:
          *reinterpret_cast<int*>(lParam) = static_cast<int>(store.GetDword(kConfigKey, "BkPicRes", 0));
          return 1;
        case BK_TYPE_COLOR:
          *reinterpret_cast<int*>(lParam) = static_cast<int>(store.GetDword(kConfigKey, "BkColor", 0));
          return 1;
        case BK_TYPE_FILE:
          *reinterpret_cast<std::string*>(lParam) = store.GetString(kConfigKey, "BkPicFile", "");
          return 1;
        default:
          return 0;
      }
    case SKIN_WND_STORE:
      switch (wParam) {
        case BK_TYPE_PICTURE:
        case BK_TYPE_COLOR:
          store.SetDword(kConfigKey, "BkType", static_cast<uint32_t>(wParam));
          // Here lParam is the number itself, not a pointer, so 0 is a value to store.
          store.SetDword(kConfigKey, wParam == BK_TYPE_PICTURE ? "BkPicRes" : "BkColor", static_cast<uint32_t>(lParam));
          return 1;
        case BK_TYPE_FILE:
          // Checked before the first write, so a null pointer leaves the stored type unchanged.
          if (lParam == 0) return 0;
          store.SetDword(kConfigKey, "BkType", BK_TYPE_FILE);
          store.SetString(kConfigKey, "BkPicFile", *reinterpret_cast<const std::string*>(lParam));
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
