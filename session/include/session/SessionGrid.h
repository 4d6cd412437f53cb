// What the session needs of a grid control (the OTC quote list, the history
// lists); the toolkit's grid implements it on the user-interface side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The two order buttons that start each OTC quote row; the toolkit side
// gives each its skin image.
enum class EOtcOrderButton { SOrder, XOrder };

class CSessionGrid {
 public:
  virtual ~CSessionGrid() = default;
  virtual void InsertRow(int row, const std::string& rowId) = 0;
  // Creates a "button" control with the position "5, 5, -5, 35" and the
  // button's image, and places it into the cell; false when it cannot be created.
  virtual bool SetButton(int row, int column, const std::string& name, EOtcOrderButton button) = 0;
  // Sets a cell's text, and its colour (0xAARRGGBB) when one is given.
  virtual void SetText(int row, int column, const std::string& text, std::optional<uint32_t> color = std::nullopt) = 0;
  // The grid's own lock, held around updates of live cells.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};
