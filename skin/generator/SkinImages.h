// The skin's pictures, drawn from their names: every image entry of the
// index and the few pictures that layouts and code name by path.
#pragma once

#include <memory>
#include <string>

#include <gfx/Canvas.h>

namespace skinpack {

// The picture of an image entry or archive path ("IDB_ICON_INFO",
// "skins\\simage\\rising.png"); null for a name that has no picture of its
// own, so a new index entry without one fails the pack.
std::unique_ptr<gfx::Bitmap> DrawSkinImage(const std::string& name);

}  // namespace skinpack
