#pragma once
// Edit boxes over the made-up fonts: letters 10 px wide (the space 5), 'é' in the font and 'Ж'
// not; boxes are loaded from an ini made by the test, shown, enabled and active, and focused by
// a click at their position.
#include <memory>
#include <string>

#include "TextFakes.h"
#include "UiFixture.h"
#include "core/Ini.h"
#include "ui/EditBox.h"
#include "ui/Text.h"

namespace editboxfixture {

class EditBoxTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        m_resources = textfakes::replaceWithFontResources(resources);
        resources->addTexture("font.png", 100, 50);
        resources->addTexture("box_normal.png", 200, 40);
        resources->addTexture("box_active.png", 200, 40);
        m_regular.fillGrid(0.1f, 0.4f, 0.1f);
        m_regular.symbols[0xE9].advance = 0.1f;  // é
        m_regular.symbols[0xE9].rect = sRect(0.0f, 0.0f, 0.1f, 0.4f);
        m_resources->metrics["main.lnf"] = &m_regular;
        m_fonts.add("main", "main.lnf", "font.png", 20, "", "", 0);
    }

    // A box of the section "BOX" at (x, y), 200 x 40, font "main", with the extra keys.
    UI::cEditBox* makeBox(const std::string& keys, f32 x = 100.0f, f32 y = 100.0f) {
        const std::string text = "[BOX]\nfont = main\nposition = " + std::to_string(x) + ", " + std::to_string(y) +
                                 "\nsize = 200, 40\npicture_normal = box_normal.png\n"
                                 "picture_active = box_active.png\ncursor = |\ncursor_speed = 0.45\n" +
                                 keys + "\n";
        std::unique_ptr<cIni> ini(new cIni(LMH::String("edit_box.ini"), false));
        ini->parse(text.data(), u32(text.size()));
        UI::cEditBox* box = static_cast<UI::cEditBox*>(UI::createEditBoxControl(root()));
        box->load(*ini, LMH::String("BOX"));
        box->show();
        box->enable();
        box->activate();
        return box;
    }
    void clickAt(f32 x, f32 y) {
        input->mouse = sVector2(x, y);
        input->fire(CONTROL_LEFT_DOWN);
    }
    void focus(UI::cEditBox* box) { clickAt(box->getPosition().x, box->getPosition().y); }
    // Each UTF-16 unit of the UTF-8 text, as the platform queues them.
    void type(const std::string& utf8) {
        for (char16_t unit : LMH::String::fromUtf8(utf8).toWide()) input->typeChar(int(unit));
    }
    void typeUnits(const std::u16string& units) {
        for (char16_t unit : units) input->typeChar(int(unit));
    }
    void key(u32 keyCode) { input->fire(CONTROL_KEY_DOWN + keyCode); }

    textfakes::cFontResources* m_resources = nullptr;
    textfakes::cFakeFontMetrics m_regular{"main.lnf"};
    textfakes::cFakeFontManager m_fonts;
};

}  // namespace editboxfixture
