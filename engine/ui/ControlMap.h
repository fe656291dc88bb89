#pragma once
// The controls UI::loadControls built from one ini document, by section name (case-sensitive).
// The controls belong to the tree: the map neither owns nor releases them.
#include <cstddef>
#include <map>
#include <vector>

#include "core/String.h"

class cGamePanel;
class cHintPopup;
class cPictureStack;

namespace UI {

class cControl;
class iButton;
class cText;
class cPicture;
class cProgressBar;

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

    // Typed lookups: never null. A missing section throws "Error in file '%1%'.\r\nCan't find the
    // control with name '%2%'.", a control of another class "Error in file '%1%'.\r\nCan't cast
    // the control '%2%' to the desired type." (the document's name, then the section).
    iButton* getButton(const LMH::String& section) const;
    cText* getText(const LMH::String& section) const;
    ::cGamePanel* getPanel(const LMH::String& section) const;
    cProgressBar* getProgressBar(const LMH::String& section) const;
    cPicture* getPicture(const LMH::String& section) const;
    ::cPictureStack* getPictureStack(const LMH::String& section) const;
    ::cHintPopup* getHintPopup(const LMH::String& section) const;
    // Appends every control of the map that is a game panel, in section order.
    void collectPanels(std::vector< ::cGamePanel*>& panels) const;

    std::size_t size() const { return m_controls.size(); }
    bool empty() const { return m_controls.empty(); }
    const_iterator begin() const { return m_controls.begin(); }
    const_iterator end() const { return m_controls.end(); }

private:
    // The control of the section; throws the missing-control message.
    cControl* require(const LMH::String& section) const;
    [[noreturn]] void throwWrongType(const LMH::String& section) const;
    // The control of the section as a T; throws either message.
    template <class T>
    T* requireAs(const LMH::String& section) const;

    LMH::String m_name;
    Controls m_controls;
};

}  // namespace UI
