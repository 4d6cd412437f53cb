/*
 * Hands the linked skin archive and its size to the toolkit under number 130.
 */
#include "skin/EmbeddedSkin.h"

#include <cstddef>

#include "dui/DuiSystem.h"

extern const unsigned char kKorvaneSkinZip[];
extern const std::size_t kKorvaneSkinZipSize;

void RegisterKorvaneSkin() { DuiSystem::RegisterEmbeddedSkin(130, kKorvaneSkinZip, kKorvaneSkinZipSize); }
