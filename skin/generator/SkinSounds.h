// The skin's sounds, made rather than recorded: the alert chime the program
// plays when no "Warn.wav" lies in its folder.
#pragma once

#include <string>

namespace skinpack {

// A short two-note chime as a 16-bit mono PCM WAV file.
std::string AlertChimeWav();

}  // namespace skinpack
