#pragma once
// The menus over the shipped layouts and pictures (fonts and curves left out, so panels open and
// close at once), a store of players in memory that counts its saves, the user data, the fade,
// optional files in memory, and a general loop that only records what it is asked.
#include <memory>
#include <string>
#include <vector>

#include "../restaurant/ShippedAssets.h"
#include "CountingPrefs.h"
#include "MemoryFileManager.h"
#include "platform/Input.h"
#include "progress/UserData.h"
#include "shell/MenuLoop.h"
#include "shell/MenuShell.h"
#include "ui/Button.h"
#include "ui/CommonDialogs.h"
#include "ui/ControlFactory.h"
#include "ShownFade.h"
#include "ui/Fade.h"
#include "ui/PanelKit.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"

namespace menufixture {

// The layouts the menu reads, as shipped.
const char* const kLayouts[] = {"config/menu/common_mainmenu.ini", "config/menu/menu_stage.ini",
                                "config/menu/screen_main.ini", "config/menu/screen_player_setup.ini",
                                "config/menu/screen_player_setup_start.ini", "config/common/fade.ini",
                                "config/common/hint_popup.ini", "config/common/panel_confirm.ini"};

using shelltest::cCountingPrefs;

// The general loop as the menu sees it: a real modal stack, the rest counted.
class cFakeShell : public iMenuShell {
public:
    explicit cFakeShell(UI::cControl* parent) : windows(new cWindowManager(parent)) { windows->init(); }
    cWindowManager& getWindowManager() override { return *windows; }
    void showOptions() override { ++options; }
    void showQuitConfirm() override { ++quits; }
    bool hasMessageDue() const override { return messageDue; }
    ConfirmPanel& getConfirmPanel() override {
        if (!confirm) {
            confirm = new ConfirmPanel(windows->getParent());
            confirm->init();
        }
        return *confirm;
    }

    cWindowManager* windows;
    ConfirmPanel* confirm = nullptr;
    int options = 0;
    int quits = 0;
    bool messageDue = false;
};

class MenuTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        // None of the shipped fonts unless a test lays its texts out in them.
        fontResources = textfakes::replaceWithFontResources(resources);
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        UI::registerPanelKitControls();
        for (const char* folder : {"common", "menu"}) shippedassets::addShippedTextures(*resources, folder);
        for (const char* name : kLayouts) layout(name, shippedassets::readShipped(name));
        files = std::make_unique<fuzzsupport::cMemoryFileManager>();
        prefs = std::make_unique<cCountingPrefs>();
        userData = std::make_unique<cUserData>();
        shell = std::make_unique<cFakeShell>(root());
        fade = shelltest::makeShownFade(root());
    }
    void TearDown() override {
        uifixture::UiTest::TearDown();
        Fade::setRateOverride(0.0f);
        shell.reset();
        userData.reset();
        prefs.reset();
        files.reset();
        UI::unregisterPanelKitControls();
        UI::unregisterBuiltinControls();
    }

    // A layout as the fake resources hold it, without its fonts (none is loaded here).
    void layout(const std::string& name, const std::string& text) {
        resources->addIni(name, shippedassets::withoutFonts(text));
    }
    // The shipped layout with one line replaced.
    static std::string shippedWith(const std::string& name, const std::string& line, const std::string& by) {
        std::string text = shippedassets::readShipped(name);
        const std::size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos) text.replace(at, line.size(), by);
        return text;
    }

    void addPlayer(const std::string& name) { prefs->setCurrentUser(prefs->addUser(LMH::String::fromUtf8(name))); }
    // A menu loop under the root, made and switched on as the general loop does.
    cMenuLoop* makeMenuLoop() {
        cMenuLoop* loop = new cMenuLoop(root(), *shell);
        loop->init();
        loop->show();
        loop->enable();
        return loop;
    }

    // A click with the pointer over the button, as a player makes it.
    void click(UI::iButton* button) {
        input->mouse = button->getWorldPosition();
        input->fireAxis(MOUSE_AXIS_X, 1);
        frame(100);
        input->fire(CONTROL_LEFT_DOWN);
        input->fire(CONTROL_LEFT_UP);
        frame(100);
    }

    textfakes::cFontResources* fontResources = nullptr;
    std::unique_ptr<fuzzsupport::cMemoryFileManager> files;
    std::unique_ptr<cCountingPrefs> prefs;
    std::unique_ptr<cUserData> userData;
    std::unique_ptr<cFakeShell> shell;
    Fade* fade = nullptr;
};

}  // namespace menufixture
