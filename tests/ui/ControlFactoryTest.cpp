/*
 * Tests the registry that maps class ids to creator functions and the loader that builds a control
 * for each ini section that has a control key. cRecordingControl records every load it receives,
 * so treeOf can print the built hierarchy and the returned control map can be checked against it.
 * Cases cover the passes that resolve parent keys in any order, the errors for cyclic, unknown or
 * empty parents and unknown ids, the registration rules, and the builtin set. SetUp and TearDown
 * clear all creators and builtins, and TearDown also resets the default auto-filtering, so no
 * registration carries over between tests.
 */
#include <string>

#include "UiFixture.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/UISettings.h"

namespace {

using testsupport::messageOf;

// Every test ini is added under this name, which reappears in the error messages and as the
// control map's name.
const char kDocument[] = "ui/panel.ini";

// Remembers what its load was given.
class cRecordingControl : public UI::cControl {
public:
    explicit cRecordingControl(UI::cControl* parent) : UI::cControl(parent) {}
    // Counts each call and keeps the section and the document name, so the tests can check that
    // every control was loaded once from its own section.
    void load(const iIni& ini, const LMH::String& section) override {
        ++loads;
        this->section = section.toUtf8();
        document = ini.getName().toUtf8();
    }
    int loads = 0;
    std::string section;
    std::string document;
};

UI::cControl* createRecording(UI::cControl* parent) {
    // Like the builtin creators, it builds the control under its parent and calls init before
    // returning it.
    cRecordingControl* control = new cRecordingControl(parent);
    control->init();
    return control;
}

// Returns null so the loader's handling of a creator that makes nothing can be tested.
UI::cControl* createNothing(UI::cControl*) { return nullptr; }

// "a[b,c],d": the recorded sections under the control, children in order.
std::string treeOf(const UI::cControl* control) {
    std::string out;
    for (const UI::cControl* child : control->getChildren()) {
        if (!out.empty()) out += ',';
        const cRecordingControl* recorded = dynamic_cast<const cRecordingControl*>(child);
        out += recorded ? recorded->section : "?";
        if (!child->getChildren().empty()) out += "[" + treeOf(child) + "]";
    }
    return out;
}

std::size_t countOf(const UI::cControl* control) {
    std::size_t count = 0;
    // Counts every descendant but not the control itself, which matches the number of entries in
    // the map.
    for (const UI::cControl* child : control->getChildren()) count += 1 + countOf(child);
    return count;
}

class ControlFactoryTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::clearControlCreators();
    }
    void TearDown() override {
        UI::unregisterBuiltinControls();
        UI::clearControlCreators();
        UI::setDefaultAutoFiltering(false);
        UiTest::TearDown();
    }
};

TEST_F(ControlFactoryTest, LoadControlsBuildsInPassesAndReportsBadParentsAndIds) {
    UI::registerControlCreator(LMH::String("rec"), &createRecording);
    UI::registerControlCreator(LMH::String("null_maker"), &createNothing);

    struct sCase {
        const char* label;
        const char* text;
        bool nullDefaultParent;
        const char* tree;   // what stands under the default parent afterwards
        const char* error;  // null: no exception
    };
    // In the second case pass one builds c and d, pass two b, and pass three a, which gives
    // "c[b[a]],d". In the third, a waits for p, while q follows p in the same pass and is built at
    // once, so q comes before a.
    const sCase cases[] = {
        {"parents sort before their children",
         "[a]\ncontrol=rec\n[b]\ncontrol=rec\nparent=a\n[c]\ncontrol=rec\nparent=b\n[d]\ncontrol=rec\n", false,
         "a[b[c]],d", nullptr},
        {"children sort before their parents: the same shape, built over three passes",
         "[a]\ncontrol=rec\nparent=b\n[b]\ncontrol=rec\nparent=c\n[c]\ncontrol=rec\n[d]\ncontrol=rec\n", false,
         "c[b[a]],d", nullptr},
        {"siblings come in the order they become buildable",
         "[a]\ncontrol=rec\nparent=p\n[b]\ncontrol=rec\n[p]\ncontrol=rec\n[q]\ncontrol=rec\nparent=p\n", false,
         "b,p[q,a]", nullptr},
        {"a section without control is no control", "[common]\npicture=x\nparent=nowhere\n[a]\ncontrol=rec\n", false,
         "a", nullptr},
        {"parents naming each other, after a pass that built the rest",
         "[A]\ncontrol=rec\nparent=B\n[B]\ncontrol=rec\nparent=A\n[C]\ncontrol=rec\n", false, "C",
         "Error in file 'ui/panel.ini'.\r\nCheck for cyclic parent references (e.g. A->B and B->A)."},
        {"an unknown parent throws at once while another section waits",
         "[a]\ncontrol=rec\nparent=z\n[m]\ncontrol=rec\nparent=nowhere\n[z]\ncontrol=rec\n", false, "",
         "Error in file 'ui/panel.ini'.\r\nUnknown parent name 'nowhere'."},
        {"parent names are case-sensitive", "[A]\ncontrol=rec\n[b]\ncontrol=rec\nparent=a\n", false, "A",
         "Error in file 'ui/panel.ini'.\r\nUnknown parent name 'a'."},
        {"no default parent and no parent key", "[a]\ncontrol=rec\n", true, "",
         "Error in file 'ui/panel.ini'.\r\nUnknown parent name ''."},
        {"an unregistered class id, after the controls before it were built", "[a]\ncontrol=rec\n[b]\ncontrol=button\n",
         false, "a", "Error in file 'ui/panel.ini'.\r\nUnknown control id 'button'."},
        {"a creator that makes nothing", "[a]\ncontrol=null_maker\n", false, "",
         "Error in file 'ui/panel.ini'.\r\nUnknown control id 'null_maker'."},
    };

    for (const sCase& c : cases) {
        SCOPED_TRACE(c.label);
        const iIni* ini = resources->addIni(kDocument, c.text);
        UI::cControl* holder = new UI::cControl(root());
        // Error cases compare the thrown message and also what was built before the throw; in the
        // unknown-parent case m throws in the first pass, before z exists, so nothing is built.
        if (c.error) {
            EXPECT_EQ(messageOf([&] { UI::loadControls(c.nullDefaultParent ? nullptr : holder, *ini); }), c.error);
            EXPECT_EQ(treeOf(holder), c.tree);
            continue;
        }
        // The returned map is named after the document and holds one entry per control built,
        // keyed by its section name.
        const UI::cControlMap map = UI::loadControls(holder, *ini);
        EXPECT_EQ(treeOf(holder), c.tree);
        EXPECT_EQ(map.getName().toUtf8(), kDocument);
        EXPECT_EQ(map.size(), countOf(holder));
        for (const auto& entry : map) {
            const cRecordingControl* control = dynamic_cast<const cRecordingControl*>(entry.second);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->section, entry.first.toUtf8());
            EXPECT_EQ(control->loads, 1);
            EXPECT_EQ(control->document, kDocument);
            // find by each key returns the same control that the map iterates to.
            EXPECT_EQ(map.find(entry.first), entry.second);
        }
    }
}

TEST_F(ControlFactoryTest, RegistrationRejectsEmptyIdsNullCreatorsAndTakenIds) {
    // This registration gives the taken-id case below something to collide with.
    UI::registerControlCreator(LMH::String("picture"), &createRecording);

    struct sCase {
        const char* classId;
        UI::ControlCreator creator;
        const char* error;
    };
    // An empty id is reported before a null creator, as the second case shows.
    const sCase cases[] = {
        {"", &createRecording, "Cannot register the control creator: the class id is empty."},
        {"", nullptr, "Cannot register the control creator: the class id is empty."},
        {"button", nullptr, "Cannot register the control creator: the creator is null."},
        {"picture", &createNothing, "Cannot register the control creator: a class id 'picture' was already used."},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(messageOf([&] { UI::registerControlCreator(LMH::String(c.classId), c.creator); }), c.error);
    }
    // The failed registrations leave the first creator in place and register nothing under
    // "button".
    EXPECT_EQ(UI::findControlCreator(LMH::String("picture")), &createRecording);
    EXPECT_EQ(UI::findControlCreator(LMH::String("button")), nullptr);

    // Ids differing in case are different ids.
    UI::registerControlCreator(LMH::String("Picture"), &createNothing);
    EXPECT_EQ(UI::findControlCreator(LMH::String("Picture")), &createNothing);
    EXPECT_EQ(UI::findControlCreator(LMH::String("picture")), &createRecording);
}

TEST_F(ControlFactoryTest, BuiltinRegistrationSetsTheDefaultAutoFiltering) {
    struct sCase {
        const char* value;  // null: not set
        bool expected;
    };
    // "1" and "true" turn auto-filtering on; "0" and an unset key leave it off.
    const sCase cases[] = {{"1", true}, {"true", true}, {"0", false}, {nullptr, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(not set)");
        if (c.value)
            settings->values[{"UI", "default_autofiltering"}] = c.value;
        else
            settings->values.erase({"UI", "default_autofiltering"});
        // Setting the opposite value first shows that registration writes the setting instead of
        // leaving it unchanged.
        UI::setDefaultAutoFiltering(!c.expected);
        // Builtin registration is where the setting is read, so it is redone for each case.
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        EXPECT_EQ(UI::getDefaultAutoFiltering(), c.expected);
    }
}

TEST_F(ControlFactoryTest, BuiltinPicturesAreMadeFromAnIniAndTheirIdIsTaken) {
    UI::registerBuiltinControls();
    // The builtins already hold "picture", so registering it again fails.
    EXPECT_EQ(messageOf([&] { UI::registerControlCreator("picture", &UI::createPicture); }),
              "Cannot register the control creator: a class id 'picture' was already used.");
    for (const char* id : {"button", "cloud_button", "check_button", "edit_box", "list_box", "scroll_bar", "progress_bar", "text"})
        EXPECT_NE(UI::findControlCreator(id), nullptr) << id;
    resources->addTexture("a.png", 16, 8);
    iIni* ini = resources->addIni("screen.ini", "[pic]\ncontrol=picture\npicture=a.png\nposition=5,6\n");
    // The section has no parent key, so the picture goes under the default parent, root.
    const UI::cControlMap map = UI::loadControls(root(), *ini);
    UI::cControl* picture = map.find("pic");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isType(UI::CONTROL_TYPE_PICTURE));
    EXPECT_EQ(picture->getParent(), root());
    frame();
    // The test expects the texture's 16-pixel width and the x position 5 in the one sprite drawn.
    ASSERT_EQ(graphics->sprites.size(), 1u);
    EXPECT_EQ(graphics->sprites[0].rect.right, 16.0f);
    EXPECT_EQ(graphics->sprites[0].matrix.m6, 5.0f);
}

}  // namespace
