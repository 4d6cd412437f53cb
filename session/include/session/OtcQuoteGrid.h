// The OTC quote list: every goods fills a buy row and a sell row of a grid,
// each starting with two image buttons that open an order for the goods.
#pragma once

#include <cstdint>

#include "session/SessionGrid.h"

// The colour of a live price by tick direction: a rise red, a fall green, no change white.
uint32_t OtcDirectionColor(int direction);
