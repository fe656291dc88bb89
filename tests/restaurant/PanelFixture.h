#pragma once
// The in-level panels' tests: the toolkit's widgets registered over the fake services, the
// fixed-advance font, a fresh user record and a string table the test fills.
#include <memory>
#include <string>

#include "../ui/ButtonFixture.h"
#include "progress/UserData.h"
#include "ui/ControlFactory.h"
#include "ui/GamePanel.h"

namespace panelfixture {

// A panel's own keys: hidden until shown, opening and closing at once (no curves).
const char kPanelKeys[] = "[COMMON]\nvisible = 0\n";

// A plain button of the given section, 40 x 20 at the position.
inline std::string buttonSection(const std::string& name, const std::string& position) {
    return "[" + name + "]\ncontrol = button\nbutton_type = button\nsize = 40, 20\nposition = " + position + "\n";
}
inline std::string textSection(const std::string& name) { return "[" + name + "]\ncontrol = text\nfont = fixed\n"; }

class PanelTest : public buttonfixture::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        userData.reset(new cUserData());
    }
    void TearDown() override {
        ButtonTest::TearDown();
        UI::unregisterBuiltinControls();
        userData.reset();
    }

    template <class T, class... Args>
    T* makePanel(Args... args) {
        T* panel = new T(root(), args...);
        panel->init();
        return panel;
    }

    textfakes::cFakeStrings strings;
    std::unique_ptr<cUserData> userData;
};

}  // namespace panelfixture
