#pragma once
// Small helpers the shell's screens share.
#include "core/Conversions.h"
#include "core/FileManager.h"
#include "core/String.h"
#include "ui/Text.h"

namespace shell {

// The file is there (false while no file manager runs).
inline bool exists(const char* name) {
    iFileManager* files = iFileManager::getInstance();
    return files && files->exists(LMH::String(name));
}

// A text control under the parent, ready to load.
inline UI::cText* makeText(UI::cControl* parent) {
    UI::cText* text = new UI::cText(parent);
    text->init();
    return text;
}

// prefix + the number's decimal text + suffix, as the ini sections and names are numbered.
template <class Number>
LMH::String numbered(const char* prefix, Number number, const char* suffix = "") {
    return LMH::String(prefix) + LMH::toString(number) + suffix;
}

}  // namespace shell
