// Typing into an edit box allocates nothing once its buffers, the texts' glyph pools and the draw
// set have grown.
#include <gtest/gtest.h>

#include "../EditBoxFixture.h"
#include "AllocationCounter.h"
#include "platform/Input.h"

namespace {

class EditBoxAlloc : public editboxfixture::EditBoxTest {
protected:
    // The fake input's own fire copies its handler list; these keys change no subscriptions.
    void press(u32 keyCode) {
        for (auto& handler : input->buttons[CONTROL_KEY_DOWN + keyCode]) handler->invoke();
    }
};

TEST_F(EditBoxAlloc, TypingEditingAndBlinkingAllocateNothingOnceGrown) {
    UI::cEditBox* box = makeBox("max_text_size = 1000\nadd_letters = 1\nadd_space = 1");
    focus(box);
    // One round: type at the end and in the middle, move, delete, erase back to empty, blink.
    auto round = [this] {
        for (char c : std::string("Ann Lee")) input->typeChar(c);
        press(KEY_LEFT);
        press(KEY_LEFT);
        input->typeChar('x');
        press(KEY_DELETE);
        press(KEY_RIGHT);
        for (int i = 0; i < 8; ++i) input->typeChar(8);
        for (int i = 0; i < 6; ++i) frame(100);
    };
    for (int i = 0; i < 3; ++i) round();
    ASSERT_EQ(box->getText().length(), 0u);
    const std::uint64_t before = alloccount::allocations();
    for (int i = 0; i < 10; ++i) round();
    EXPECT_EQ(alloccount::allocations() - before, 0u);
    EXPECT_TRUE(box->isFocused());
    EXPECT_EQ(box->getText().length(), 0u);
}

}  // namespace
