// The program's skin, packed at build time and carried in the program.
#pragma once

// The toolkit's name of the carried skin.
inline constexpr const char* kEmbeddedSkinName = "res:130";

// Registers the carried archive with the toolkit as "res:130"; call before
// the toolkit is created.
void RegisterKorvaneSkin();
