#include "ui/ControlMap.h"

#include "core/Exception.h"
#include "core/Format.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/GamePanel.h"
#include "ui/Picture.h"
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

iButton* cControlMap::getButton(const LMH::String& section) const {
    cControl* control = require(section);
    iButton* button = dynamic_cast<iButton*>(control);
    if (!button) throwWrongType(section);
    return button;
}

cText* cControlMap::getText(const LMH::String& section) const {
    cControl* control = require(section);
    cText* text = dynamic_cast<cText*>(control);
    if (!text) throwWrongType(section);
    return text;
}

::cGamePanel* cControlMap::getPanel(const LMH::String& section) const {
    cControl* control = require(section);
    ::cGamePanel* panel = dynamic_cast< ::cGamePanel*>(control);
    if (!panel) throwWrongType(section);
    return panel;
}

cProgressBar* cControlMap::getProgressBar(const LMH::String& section) const {
    cControl* control = require(section);
    cProgressBar* bar = dynamic_cast<cProgressBar*>(control);
    if (!bar) throwWrongType(section);
    return bar;
}

cPicture* cControlMap::getPicture(const LMH::String& section) const {
    cControl* control = require(section);
    cPicture* picture = dynamic_cast<cPicture*>(control);
    if (!picture) throwWrongType(section);
    return picture;
}

void cControlMap::collectPanels(std::vector< ::cGamePanel*>& panels) const {
    for (const Controls::value_type& entry : m_controls)
        if (::cGamePanel* panel = dynamic_cast< ::cGamePanel*>(entry.second)) panels.push_back(panel);
}

}  // namespace UI
