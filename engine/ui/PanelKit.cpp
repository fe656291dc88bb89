/*
 * Maps the panel kit's class ids to their creators in one table and adds them to, or removes them
 * from, the control factory. Register and unregister walk the same table, so the two always name
 * the same ids.
 */
#include "ui/PanelKit.h"

#include "core/String.h"
#include "ui/ControlFactory.h"
#include "ui/GamePanel.h"
#include "ui/HintPopup.h"
#include "ui/PictureVariants.h"

namespace UI {

namespace {

// Builds the game panel and runs init before handing it to the factory, as the other creators in
// the table do.
cControl* createGamePanelControl(cControl* parent) {
    ::cGamePanel* panel = new ::cGamePanel(parent);
    panel->init();
    return panel;
}

struct sKitControl {
    const char* classId;
    ControlCreator creator;
};

const sKitControl kKitControls[] = {
    {"game_panel", &createGamePanelControl},
    {"hint_popup", &createHintPopupControl},
    {"picture_hl", &createPictureHLControl},
    {"picture_stack", &createPictureStackControl},
};

}  // namespace

void registerPanelKitControls() {
    for (const sKitControl& control : kKitControls)
        registerControlCreator(LMH::String(control.classId), control.creator);
}

void unregisterPanelKitControls() {
    for (const sKitControl& control : kKitControls) unregisterControlCreator(LMH::String(control.classId));
}

}  // namespace UI
