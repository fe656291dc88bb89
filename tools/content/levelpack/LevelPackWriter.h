#pragma once
// Lays levels out as a level pack: header, index, then each level's block and records, in
// order and without gaps. Reserved fields are 0.
#include <string>
#include <vector>

#include "restaurant/level/LevelPack.h"

// Throws std::length_error when the pack would not fit in 32-bit offsets.
std::vector<u8> buildLevelPack(const std::vector<sLevelData>& levels);
// False when the file can't be written (it may then be incomplete).
bool writeLevelPack(const std::vector<sLevelData>& levels, const std::string& path);
