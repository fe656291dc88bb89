#pragma once
// The language setting of "config/config.ini" (section "Game", key "language"), read before the
// ini documents exist. Only that one key is looked at: comments ("//" outside double quotes),
// blanks around names and values and one pair of enclosing quotes are handled like the ini
// reader does; tagged variants ("language(tag)", "[Game(tag)]") are ignored.
#include <string>

#include "core/String.h"

// The first value of "language" in section "Game"; empty when there is none. Bytes are taken
// one unit each, as the ini reader takes them.
LMH::String readConfigLanguage(const std::string& iniText);
