// One HTML page laid out by litehtml and drawn through gfx: text with pango
// and the Chinese face, boxes, borders, list markers and local images. Only
// files of the page's own folder are read; nothing is fetched from a network.
// Not thread-safe: its owner serialises every call.
#pragma once

#include <memory>
#include <string>

#include <gfx/Canvas.h>

class CHtmlPage {
 public:
  // HTML text (UTF-8); relative references resolve in baseFolder ("" = none).
  CHtmlPage(const std::string& html, const std::string& baseFolder);
  ~CHtmlPage();
  CHtmlPage(const CHtmlPage&) = delete;
  CHtmlPage& operator=(const CHtmlPage&) = delete;

  // Lays the page out for the width (again only when the width changed).
  void Layout(int width, int viewHeight);
  int Height() const;
  // Draws the page with its top-left corner at (x, y), clipped to the rectangle.
  void Draw(gfx::Canvas& canvas, int x, int y, const gfx::RectF& clip);
  // The address of the link at a point of the page, or empty.
  std::string LinkAt(int x, int y);
  std::string Title() const;

  struct Container;

 private:
  std::unique_ptr<Container> m_container;
};
