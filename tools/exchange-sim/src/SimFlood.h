// The bytes of the hostile faults: a batch of valid packets of a role, to be
// written back to back for as long as the client takes them, and a burst of
// random frames.
#pragma once

#include <cstdint>
#include <string>

#include "exchange_sim/SimScenario.h"

namespace exsim {

// About 256 KB of whole packets a client of the role accepts: real-time quote
// packets of 200 records, trade frames of a message id no client knows, or
// management packets of a type it ignores. serial changes the prices and
// order serials from batch to batch.
std::string FloodBatch(Role role, uint32_t* serial);

// Frames with random type bytes and bodies of random length (up to 4 KB) and
// content, each with a true head so that the client reads them all.
std::string GarbageBurst(uint32_t seed, int frames);

}  // namespace exsim
