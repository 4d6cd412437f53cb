// The toolkit as the window tests start it: headless, with the program's own skin.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include "dui/DuiSystem.h"
#include "skin/EmbeddedSkin.h"

namespace pagestest {

inline void StartHeadlessToolkit() {
  setenv("KORVANE_HEADLESS", "1", 1);
  RegisterKorvaneSkin();
  new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
  ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());
}

}  // namespace pagestest
