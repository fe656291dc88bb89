#pragma once
// What the button tests share: buttons built from ini text, a recorder of their listeners and of
// the UI sounds, scripted pointer sequences over the fake input, and a font of fixed advance
// ("fixed": every glyph 8 x 12 pixels, the space 4) for captions of known size.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TextFakes.h"
#include "UiFixture.h"
#include "core/Delegate.h"
#include "ui/Button.h"
#include "ui/UISettings.h"

namespace buttonfixture {

// What the listeners and the sound hook saw, in order.
struct sRecorder {
    std::vector<std::string> events;
    std::vector<bool> checkedAtClick;  // filled by check-button tests
    void onPress(UI::iButton*) { events.push_back("press"); }
    void onRelease(UI::iButton*) { events.push_back("release"); }
    void onClick(UI::iButton*) { events.push_back("click"); }
    void listen(UI::iButton* button) {
        button->pressListeners.subscribe(makeDelegate(this, &sRecorder::onPress));
        button->releaseListeners.subscribe(makeDelegate(this, &sRecorder::onRelease));
        button->clickListeners.subscribe(makeDelegate(this, &sRecorder::onClick));
    }
};

inline std::vector<std::string>& playedSounds() {
    static std::vector<std::string> sounds;
    return sounds;
}

inline void recordSound(const LMH::String& sound) { playedSounds().push_back(sound.toUtf8()); }

inline std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

class ButtonTest : public uifixture::UiTest {
protected:
    // The button under test sits at (100, 100); "in" is its centre, "out" far away.
    static constexpr f32 kX = 100.0f, kY = 100.0f;

    void SetUp() override {
        uifixture::UiTest::SetUp();
        metrics.fillGrid(0.08f, 0.12f, 0.08f);
        textfakes::cFontResources* withFonts = textfakes::replaceWithFontResources(resources);
        withFonts->metrics["fixed.lnf"] = &metrics;
        resources->addTexture("fixed_font.png", 100, 100);
        fonts.reset(new textfakes::cFakeFontManager);
        fonts->add("fixed", "fixed.lnf", "fixed_font.png", 12, "fixed.lnf", "fixed_font.png", 12);
        playedSounds().clear();
        UI::setSoundHook(&recordSound);
        input->mouse = sVector2(-500.0f, -500.0f);
    }
    void TearDown() override {
        UI::setSoundHook(nullptr);
        uifixture::UiTest::TearDown();
        fonts.reset();
    }

    // The text as the ini document "buttons<n>.ini" with the keys in section "b".
    const iIni& document(const std::string& keys) {
        const std::string name = "buttons" + std::to_string(++m_documents) + ".ini";
        return *resources->addIni(name, "[b]\nposition = 100, 100\n" + keys);
    }
    UI::iButton* make(const std::string& keys, UI::cControl* parent = nullptr) {
        return UI::createButton(document(keys), "b", parent ? parent : root());
    }
    template <class T>
    T* makeAs(UI::cControl* (*creator)(UI::cControl*), const std::string& keys) {
        T* button = static_cast<T*>(creator(root()));
        button->load(document(keys), "b");
        return button;
    }

    // Runs the words of a script: "in" and "out" move the pointer (and let a frame pass), "jump"
    // puts it outside with neither a move event nor a frame (a touch lifted elsewhere), "down",
    // "up" and "cancel" are the left button's codes, "wheel" turns the wheel, "frame" lets a
    // frame pass.
    void run(const std::string& script) {
        std::istringstream words(script);
        std::string word;
        while (words >> word) {
            if (word == "in" || word == "out") {
                input->mouse = word == "in" ? sVector2(kX, kY) : sVector2(400.0f, 400.0f);
                input->fireAxis(MOUSE_AXIS_X, 1);
                frame();
            } else if (word == "jump") {
                input->mouse = sVector2(400.0f, 400.0f);
            } else if (word == "down") {
                input->fire(CONTROL_LEFT_DOWN);
            } else if (word == "up") {
                input->fire(CONTROL_LEFT_UP);
            } else if (word == "cancel") {
                input->fire(CONTROL_LEFT_CANCEL);
            } else if (word == "wheel") {
                input->fireAxis(MOUSE_AXIS_WHEEL, 1);
            } else if (word == "frame") {
                frame();
            } else {
                ADD_FAILURE() << "unknown script word " << word;
            }
        }
    }

    textfakes::cFakeFontMetrics metrics{"fixed.lnf"};
    std::unique_ptr<textfakes::cFakeFontManager> fonts;
    sRecorder recorder;

private:
    int m_documents = 0;
};

}  // namespace buttonfixture
