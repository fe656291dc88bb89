// The confirm and message dialogs and the frame, laid out from made-up ini documents and answered
// through scripted pointer input (the yes button sits at the script's "in" point).
#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "core/Delegate.h"
#include "ui/Button.h"
#include "ui/CommonDialogs.h"
#include "ui/ControlFactory.h"
#include "ui/Text.h"
#include "ui/WindowManager.h"

namespace {

using buttonfixture::joined;
using buttonfixture::playedSounds;
using testsupport::messageOf;

// Records each listener call by name, in order, so joined() can compare the whole sequence heard.
struct sAnswers {
    std::vector<std::string> heard;
    void yes() { heard.push_back("yes"); }
    void no() { heard.push_back("no"); }
    void closed() { heard.push_back("closed"); }
    void closedAgain() { heard.push_back("closed again"); }
};

// The folder names match the prefixes of the curves added in SetUp, and the sound names are what
// playedSounds() reports.
const char kPanelKeys[] =
    "visible = 0\ncurve = panels.curve\nappear_folder = appear\ndisappear_folder = disappear\n"
    "appear_sound = open\ndisappear_sound = close\n";

// The yes button sits at 100, 100 and the no button at 300, 100, both 40 x 20; without the message
// the MESSAGE section is left out, which init reports as an error.
std::string confirmLayout(bool withMessage) {
    std::string text = std::string("[COMMON]\n") + kPanelKeys;
    if (withMessage) text += "[MESSAGE]\ncontrol = text\nfont = fixed\nposition = 0, 40\n";
    text +=
        "[BUTTON_YES]\ncontrol = button\nbutton_type = button\nsize = 40, 20\nposition = 100, 100\n"
        "[BUTTON_NO]\ncontrol = button\nbutton_type = button\nsize = 40, 20\nposition = 300, 100\n";
    return text;
}

class CommonDialogsTest : public buttonfixture::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Unregistering first and then registering gives every test a fresh set of builtin
        // creators for the button and text controls the layouts name.
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        // Both alpha curves run over 0.1 between 0 and 255, so an open or close ends within a few
        // frames.
        resources->addCurve("panels.curve", "appear.alpha", {{0.0f, 0.0f}, {0.1f, 255.0f}});
        resources->addCurve("panels.curve", "disappear.alpha", {{0.0f, 255.0f}, {0.1f, 0.0f}});
        // The message button's text key resolves through these strings, which is why its caption
        // reads "OK".
        strings.add("ok_key", "OK");
    }
    void TearDown() override {
        ButtonTest::TearDown();
        UI::unregisterBuiltinControls();
    }

    ConfirmPanel* makeConfirm() {
        // init loads the layout, so the panel_confirm ini must be added before this call.
        ConfirmPanel* panel = new ConfirmPanel(root());
        panel->init();
        return panel;
    }
    MessagePanel* makeMessage() {
        // The message layout is added just before init reads it; its BUTTON section carries the
        // ok_key text.
        resources->addIni("config/common/panel_message.ini",
                          std::string("[COMMON]\n") + kPanelKeys +
                              "[TEXT]\nfont = fixed\nposition = 5, 6\n"
                              "[BUTTON]\nbutton_type = button\nsize = 40, 20\nposition = 100, 100\ntext = ok_key\n");
        MessagePanel* panel = new MessagePanel(root());
        panel->init();
        return panel;
    }
    // A message, a confirm dialog to cover it and a window manager to show them.
    struct sStack {
        MessagePanel* message;
        ConfirmPanel* confirm;
        cWindowManager* manager;
    };
    sStack makeStack() {
        resources->addIni("config/common/panel_confirm.ini", confirmLayout(true));
        // A braced list is evaluated left to right, so the message panel is built before the
        // confirm panel, and the manager is initialised only after both exist.
        sStack stack{makeMessage(), makeConfirm(), new cWindowManager(root())};
        stack.manager->init();
        return stack;
    }
    // Opens the panel and lets its appear curve run out.
    void open(cGamePanel* panel) {
        panel->show(true);
        // Caps the wait at 60 frames, so an open that never settles fails the ASSERTs instead of
        // hanging.
        for (int i = 0; i < 60 && !panel->isIdle(); ++i) frame();
        ASSERT_TRUE(panel->isIdle());
        ASSERT_TRUE(panel->isEnabled());
    }
    void closeFully(cGamePanel* panel) {
        // Waits up to 60 frames for the panel to be both idle and hidden, without asserting, so
        // callers check the outcome themselves.
        for (int i = 0; i < 60 && !(panel->isIdle() && !panel->isVisible()); ++i) frame();
    }
    // A press and release on the no button.
    void clickNo() {
        // The axis event makes the move visible to the input layer, and the frame lets the no
        // button take the hover before it is pressed and released.
        input->mouse = sVector2(300.0f, 100.0f);
        input->fireAxis(MOUSE_AXIS_X, 1);
        frame();
        input->fire(CONTROL_LEFT_DOWN);
        input->fire(CONTROL_LEFT_UP);
    }

    textfakes::cFakeStrings strings;
    sAnswers answers;
};

TEST_F(CommonDialogsTest, TheConfirmPanelTakesItsControlsFromItsLayoutAndStaysClosed) {
    resources->addIni("config/common/panel_confirm.ini", confirmLayout(true));
    ConfirmPanel* panel = makeConfirm();
    ASSERT_NE(panel->getMessage(), nullptr);
    ASSERT_NE(panel->getYesButton(), nullptr);
    ASSERT_NE(panel->getNoButton(), nullptr);
    EXPECT_EQ(panel->getYesButton()->getParent(), panel);
    EXPECT_EQ(panel->getMessage()->getParent(), panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->isFinished());
    EXPECT_EQ(panel->getCurveSetName(), LMH::String("panels.curve"));

    panel->setQuestion("Leave?", nullptr, nullptr);
    EXPECT_EQ(panel->getMessage()->getText(), LMH::String("Leave?"));
    EXPECT_FALSE(panel->isVisible()) << "asking does not show the dialog";
}

TEST_F(CommonDialogsTest, AYesClickFiresYesOnceAndDisablesThePanelAtOnce) {
    resources->addIni("config/common/panel_confirm.ini", confirmLayout(true));
    ConfirmPanel* panel = makeConfirm();
    panel->setQuestion("Leave?", makeDelegate(&answers, &sAnswers::yes), makeDelegate(&answers, &sAnswers::no));
    open(panel);
    // Clearing the sounds leaves only what the answer plays to be checked.
    playedSounds().clear();

    run("in down up");
    EXPECT_EQ(joined(answers.heard), "yes");
    EXPECT_FALSE(panel->isEnabled()) << "the hide has started";
    EXPECT_FALSE(panel->getYesButton()->isEnabled());
    // The click starts the hide, which plays the disappear sound at once.
    EXPECT_EQ(joined(playedSounds()), "close");

    // A second click while the dialog closes goes nowhere.
    run("down up frame");
    EXPECT_EQ(joined(answers.heard), "yes");
    closeFully(panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->isFinished());
    // A full close marks the panel finished and never repeats the answer.
    EXPECT_EQ(joined(answers.heard), "yes");
}

TEST_F(CommonDialogsTest, WithoutANoListenerPressingNoFiresNothingAndCloses) {
    resources->addIni("config/common/panel_confirm.ini", confirmLayout(true));
    ConfirmPanel* panel = makeConfirm();
    panel->setQuestion("Leave?", makeDelegate(&answers, &sAnswers::yes), makeDelegate(&answers, &sAnswers::no));
    // The next question replaces both listeners.
    panel->setQuestion("Really?", makeDelegate(&answers, &sAnswers::yes), nullptr);
    open(panel);

    // With a null no listener the click fires nothing but still closes the dialog.
    clickNo();
    EXPECT_TRUE(answers.heard.empty());
    EXPECT_FALSE(panel->isEnabled());
    closeFully(panel);
    EXPECT_TRUE(panel->isFinished());
    EXPECT_FALSE(panel->isVisible());

    // Asked again: the yes listener is the new one only.
    panel->setQuestion("Again?", makeDelegate(&answers, &sAnswers::yes), nullptr);
    open(panel);
    // fireClick bypasses pointer input and still reaches only the newest yes listener.
    panel->getYesButton()->fireClick();
    EXPECT_EQ(joined(answers.heard), "yes");
}

TEST_F(CommonDialogsTest, AConfirmLayoutWithoutItsMessageNamesTheFileAndTheControl) {
    resources->addIni("config/common/panel_confirm.ini", confirmLayout(false));
    ConfirmPanel* panel = new ConfirmPanel(root());
    // init throws with a message naming both the file and the missing control.
    EXPECT_EQ(messageOf([&] { panel->init(); }),
              "Error in file 'config/common/panel_confirm.ini'.\r\nCan't find the control with name 'MESSAGE'.");
}

TEST_F(CommonDialogsTest, AMessageListenerRunsOnceAndIsGoneForTheNextClose) {
    MessagePanel* panel = makeMessage();
    ASSERT_NE(panel->getText(), nullptr);
    ASSERT_NE(panel->getButton(), nullptr);
    EXPECT_EQ(panel->getText()->getParent(), panel);
    EXPECT_EQ(panel->getText()->getPosition(), sVector2(5.0f, 6.0f));
    EXPECT_EQ(panel->getButton()->getParent(), panel);
    // The button text comes from ok_key through the fake strings.
    EXPECT_EQ(panel->getButtonText(), LMH::String("OK"));
    EXPECT_FALSE(panel->isVisible());

    panel->closedEvent.subscribe(makeDelegate(&answers, &sAnswers::closed));
    open(panel);
    run("in down up");
    EXPECT_EQ(joined(answers.heard), "closed") << "the button closes the dialog";
    EXPECT_FALSE(panel->isEnabled());
    closeFully(panel);
    EXPECT_TRUE(panel->isFinished());

    // Opened again with a new listener: only that one hears the next close.
    panel->closedEvent.subscribe(makeDelegate(&answers, &sAnswers::closedAgain));
    open(panel);
    // Hiding an open panel fires its closed listener; the earlier one was dropped after it ran, so
    // only "closed again" is added.
    panel->hide(true);
    EXPECT_EQ(joined(answers.heard), "closed closed again");
    closeFully(panel);
    // The panel is already closed, so this hide is refused and no listener runs.
    panel->hide(true);
    EXPECT_EQ(joined(answers.heard), "closed closed again") << "a refused hide tells nobody";
}

TEST_F(CommonDialogsTest, AMessageCoveredByAnotherWindowKeepsItsListeners) {
    const sStack stack = makeStack();
    MessagePanel* message = stack.message;
    ConfirmPanel* confirm = stack.confirm;
    cWindowManager* manager = stack.manager;
    message->closedEvent.subscribe(makeDelegate(&answers, &sAnswers::closed));

    manager->showWindow(message);
    for (int i = 0; i < 60 && !message->isIdle(); ++i) frame();
    // Showing the confirm dialog hides the message without firing its closedEvent.
    manager->showWindow(confirm);
    closeFully(message);
    EXPECT_FALSE(message->isVisible()) << "covered";
    EXPECT_TRUE(answers.heard.empty()) << "being covered is not being closed";
    ASSERT_FALSE(message->closedEvent.empty());

    for (int i = 0; i < 60 && !confirm->isIdle(); ++i) frame();
    // Answering no closes the confirm dialog, and the manager brings the message back; the loop
    // waits until the message is on top and idle.
    confirm->getNoButton()->fireClick();
    for (int i = 0; i < 60 && !(manager->getTopWindow() == message && message->isIdle()); ++i) frame();
    ASSERT_EQ(manager->getTopWindow(), message);
    ASSERT_TRUE(message->isEnabled());
    run("in down up");
    EXPECT_EQ(joined(answers.heard), "closed");
    // After the message's own close the manager empties within a few frames.
    for (int i = 0; i < 60 && !manager->isEmpty(); ++i) frame();
    EXPECT_TRUE(manager->isEmpty());
}

// Clearing the stack ends a message for good: an open one is closed and heard, a covered one
// drops its listeners unheard; either way only the next showing's listener hears the next close.
TEST_F(CommonDialogsTest, ClearingTheStackEndsAMessageAndItsListenersForGood) {
    const sStack stack = makeStack();
    MessagePanel* message = stack.message;
    ConfirmPanel* confirm = stack.confirm;
    cWindowManager* manager = stack.manager;
    struct sCase {
        const char* name;
        bool covered;
        const char* heardAtClear;
    };
    // A covered message hears nothing when the stack is cleared; one on top hears "closed".
    const sCase cases[] = {{"covered", true, ""}, {"on top", false, "closed"}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        answers.heard.clear();
        message->closedEvent.subscribe(makeDelegate(&answers, &sAnswers::closed));
        manager->showWindow(message);
        for (int i = 0; i < 60 && !message->isIdle(); ++i) frame();
        if (c.covered) manager->showWindow(confirm);
        frame();
        // Clearing comes after a frame, so the confirm dialog has started showing in the covered
        // case.
        manager->clear();
        closeFully(message);
        closeFully(confirm);
        EXPECT_EQ(joined(answers.heard), c.heardAtClear);
        EXPECT_TRUE(message->closedEvent.empty());

        message->closedEvent.subscribe(makeDelegate(&answers, &sAnswers::closedAgain));
        manager->showWindow(message);
        for (int i = 0; i < 60 && !message->isIdle(); ++i) frame();
        run("in down up");
        // For example, on top gives "closed closed again", while covered gives only "closed
        // again".
        EXPECT_EQ(joined(answers.heard), std::string(c.heardAtClear) + (c.covered ? "" : " ") + "closed again");
        for (int i = 0; i < 60 && !manager->isEmpty(); ++i) frame();
        ASSERT_TRUE(manager->isEmpty());
    }
}

TEST_F(CommonDialogsTest, TheFrameBuildsItsChildrenThenLoadsItselfFromPanel) {
    resources->addTexture("edge.png", 8, 2);
    resources->addIni("config/common/frame.ini",
                      "[EDGE]\ncontrol = picture\npicture = edge.png\nposition = 10, 20\n"
                      "[PANEL]\nvisible = 0\nposition = 3, 4\n");
    // The EDGE section names a control and becomes a child; PANEL names none and is what the frame
    // loads itself from.
    cFrame* frame = new cFrame(root());
    frame->init();
    ASSERT_EQ(frame->getChildren().size(), 1u);
    EXPECT_EQ(frame->getChildren()[0]->getPosition(), sVector2(10.0f, 20.0f));
    EXPECT_EQ(frame->getPosition(), sVector2(3.0f, 4.0f));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->isFinished());
    frame->show(false);
    // Without curves of its own the frame is enabled straight after show.
    EXPECT_TRUE(frame->isEnabled()) << "no curves: opens at once";
}

}  // namespace
