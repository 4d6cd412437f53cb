// The OTC quote list: every goods fills a buy row and a sell row of a grid,
// each starting with two image buttons that open an order for the goods.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the list needs of a grid control; the toolkit's grid implements it.
class COtcGrid {
 public:
  virtual ~COtcGrid() = default;
  virtual void InsertRow(int row, const std::string& rowId) = 0;
  // Creates a "button" control with the position "5, 5, -5, 35" and the image
  // as "img-btn", and places it into the cell; false when it cannot be created.
  virtual bool SetButton(int row, int column, const std::string& name, const std::string& image) = 0;
  // Sets a cell's text, and its colour (0xAARRGGBB) when one is given.
  virtual void SetText(int row, int column, const std::string& text, std::optional<uint32_t> color = std::nullopt) = 0;
  // The grid's own lock, held around updates of live cells.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

// The colour of a live price by tick direction: a rise red, a fall green, no change white.
uint32_t OtcDirectionColor(int direction);
