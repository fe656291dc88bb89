/*
 * Implements cControlMap's typed lookups. Each getter goes through requireAs, which calls require
 * to find the section or throw. It then uses dynamic_cast to get the requested class and calls
 * throwWrongType when the control is of another class. collectPanels scans the whole map instead.
 */
#include "ui/ControlMap.h"

#include "core/Exception.h"
#include "core/Format.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/GamePanel.h"
#include "ui/HintPopup.h"
#include "ui/Picture.h"
#include "ui/PictureVariants.h"
#include "ui/ProgressBar.h"
#include "ui/Text.h"

namespace UI {

cControl* cControlMap::require(const LMH::String& section) const {
    cControl* control = find(section);
    if (!control)
        throw Debug::Exception(formatMessage(
            LMH::String("Error in file '%1%'.\r\nCan't find the control with name '%2%'."), m_name, section));
    return control;
}

void cControlMap::throwWrongType(const LMH::String& section) const {
    throw Debug::Exception(formatMessage(
        LMH::String("Error in file '%1%'.\r\nCan't cast the control '%2%' to the desired type."), m_name, section));
}

template <class T>
T* cControlMap::requireAs(const LMH::String& section) const {
    // dynamic_cast on a pointer yields null for a control of another class, which becomes the
    // wrong-type message.
    T* control = dynamic_cast<T*>(require(section));
    if (!control) throwWrongType(section);
    return control;
}

// Any control deriving from iButton passes, whatever its concrete class.
iButton* cControlMap::getButton(const LMH::String& section) const { return requireAs<iButton>(section); }
cText* cControlMap::getText(const LMH::String& section) const { return requireAs<cText>(section); }
::cGamePanel* cControlMap::getPanel(const LMH::String& section) const { return requireAs< ::cGamePanel>(section); }
cProgressBar* cControlMap::getProgressBar(const LMH::String& section) const {
    return requireAs<cProgressBar>(section);
}
cPicture* cControlMap::getPicture(const LMH::String& section) const { return requireAs<cPicture>(section); }
::cPictureStack* cControlMap::getPictureStack(const LMH::String& section) const {
    return requireAs< ::cPictureStack>(section);
}
::cHintPopup* cControlMap::getHintPopup(const LMH::String& section) const { return requireAs< ::cHintPopup>(section); }

void cControlMap::collectPanels(std::vector< ::cGamePanel*>& panels) const {
    // The map is ordered by key, so panels come in section-name order. The vector is appended to
    // and never cleared.
    for (const Controls::value_type& entry : m_controls)
        if (::cGamePanel* panel = dynamic_cast< ::cGamePanel*>(entry.second)) panels.push_back(panel);
}

}  // namespace UI
