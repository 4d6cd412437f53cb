// The encoders a picture is saved with, found by MIME type the way a saved
// report finds its encoder: "image/" + the file's extension, compared without
// regard to case. PNG, BMP, JPEG, GIF and TIFF; "image/jpg" or "image/tif"
// name none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

// Pixels in rows from the top, four bytes each: red, green, blue and a
// straight (not premultiplied) alpha.
struct RgbaPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

bool HasImageEncoder(const std::string& mimeType);

// The file of a JPEG, GIF or TIFF encoder; nothing for another type or when
// encoding fails. JPEG has no alpha: the picture is laid on white. GIF keeps
// up to 255 colours and shows pixels less than half opaque as transparent.
// TIFF keeps every channel.
std::optional<std::vector<uint8_t>> EncodeImage(const std::string& mimeType, const RgbaPixels& pixels);

// "image/" + the text after the last "." of the path, lower case; empty when
// the path has no such text.
std::string MimeTypeOfPath(const std::string& path);

}  // namespace gfx
