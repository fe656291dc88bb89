#pragma once
// Ini documents: sections of keys with string values, read once, whole. Names are
// case-sensitive; text is taken byte for byte.
#include <vector>

#include "core/Resource.h"
#include "core/String.h"

class iIni {
public:
    virtual ~iIni() {}
    // The document's file name.
    virtual const LMH::String& getName() const = 0;
    // The stored value; the shared empty string when the section or key is absent.
    virtual const LMH::String& getValue(const LMH::String& section, const LMH::String& key) const = 0;
    virtual bool hasSection(const LMH::String& section) const = 0;
    virtual bool hasKey(const LMH::String& section, const LMH::String& key) const = 0;
    // Append in map (name) order; the list is not cleared first.
    virtual void getSectionNames(std::vector<LMH::String>& list) const = 0;
    virtual void getKeyNames(const LMH::String& section, std::vector<LMH::String>& list) const = 0;
};
