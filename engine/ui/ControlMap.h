#pragma once
// The controls UI::loadControls built from one ini document, by section name (case-sensitive).
// The controls belong to the tree: the map neither owns nor releases them.
#include <cstddef>
#include <map>

#include "core/String.h"

namespace UI {

class cControl;

class cControlMap {
public:
    typedef std::map<LMH::String, cControl*> Controls;
    typedef Controls::const_iterator const_iterator;

    cControlMap() {}
    explicit cControlMap(const LMH::String& name) : m_name(name) {}

    // The ini document the controls came from, for messages.
    const LMH::String& getName() const { return m_name; }

    // Files the control under the section name, replacing an earlier one.
    void add(const LMH::String& section, cControl* control) { m_controls[section] = control; }
    // Null when no control was built for the section.
    cControl* find(const LMH::String& section) const {
        const_iterator found = m_controls.find(section);
        return found == m_controls.end() ? nullptr : found->second;
    }

    std::size_t size() const { return m_controls.size(); }
    bool empty() const { return m_controls.empty(); }
    const_iterator begin() const { return m_controls.begin(); }
    const_iterator end() const { return m_controls.end(); }

private:
    LMH::String m_name;
    Controls m_controls;
};

}  // namespace UI
