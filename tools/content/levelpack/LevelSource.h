#pragma once
// The text a level pack is written from. A source holds one or more levels, each beginning with
// a "[level]" line; blank lines and lines beginning with '#' are skipped.
//
//   [level]
//   speed 10                the level speed (a decimal number)
//   time 240                seconds
//   goal 300
//   expert_goal 450
//   mood 6                  the starting mood
//   podium 1                optional, 0 when absent: podium, drink_station, snack_station,
//                           phone, drive (the drive-through is open)
//   grid                    then 37 rows of 50 cells: '.' walkable, '#' blocked
//   table placement=1 seats=4 cell=12,7 chairs=1,1,0,0
//   group arrive=5 looks=0,1 colors=2,2 snack_order=4 snack_eat=6
//   call after=30 size=2 table=1     a phone call
//   car at=45
//
// Records keep their order in the pack. A table's placement is 1 unless given and its chairs 0;
// a group's member count is the number of its looks, its colours as many; its snack delays are
// optional. Every other field is required.
#include <string>
#include <vector>

#include "restaurant/level/LevelPack.h"

// Appends the levels of text (named name in messages) to levels. False with "name:line: why" in
// error on the first fault; levels then holds what came before it.
bool parseLevelSource(const std::string& text, const std::string& name, std::vector<sLevelData>& levels,
                      std::string& error);
