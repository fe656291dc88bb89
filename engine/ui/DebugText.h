#pragma once
// The on-screen diagnostic overlay: a block of text in the system font over a translucent
// background, with the frame rate, the pointer position, the triangle and batch counts of the
// last frame and the lines code adds during the frame. It exists in every run but can be switched
// on only when "Debug" "enable_debug_features" is set: the middle button toggles it, F1 with Alt
// toggles, with Ctrl cycles the background, with Shift switches the custom lines.
#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/PlatformServices.h"

namespace UI {
class cControl;
class cPicture;
class cText;
}  // namespace UI

namespace Debug {

class DebugText : public Singleton<DebugText> {
public:
    // What the frame runs on a control it updates outside the tree walk.
    typedef void (*ControlUpdate)(UI::cControl* control);

    // Loads "config/common/debug_text.ini", the system font and the background picture, and
    // makes the two parentless controls, hidden, disabled and inactive. Throws "Object already
    // exists." when an overlay exists.
    DebugText();
    // Unsubscribes the handlers, takes both controls out of the draw set and deletes them.
    virtual ~DebugText();

    // Kept for this frame only, and only while the overlay shows the custom lines.
    void addLine(const LMH::String& text);
    // Once per frame after the game's update hook: rebuilds the text and sizes the background.
    void updateText(ControlUpdate update);
    // Set by the graphics service at each present.
    void setFrameCounts(u32 triangles, u32 batches);

    // The middle button, or F1 with Alt.
    void toggle();
    // F1: Alt toggles, then Ctrl cycles the background and Shift switches the custom lines
    // while the overlay is shown.
    void onKeyCommand();
    // 0 none, 1 alpha 0.5, 2 opaque.
    void cycleBackground();

    bool isShown() const { return m_shown; }
    i32 getBackgroundMode() const { return m_backgroundMode; }
    const sVector2& getBackgroundSize() const { return m_backgroundSize; }
    const LMH::String& getCustomInfo() const { return m_customInfo; }
    bool isShowingCustomInfo() const { return m_showCustomInfo; }
    u32 getTrianglesDrawn() const { return m_trianglesDrawn; }
    u32 getBatchesDrawn() const { return m_batchesDrawn; }
    UI::cPicture* getBackground() const { return m_background; }
    UI::cText* getText() const { return m_text; }

    // The update pass's step for one control: its update.
    static void updateControl(UI::cControl* control);

private:
    void applyVisibility();
    void destroyControls();
    void unloadResources();

    UI::cPicture* m_background = nullptr;
    UI::cText* m_text = nullptr;
    sColor m_backgroundColor{1.0f, 1.0f, 1.0f, 0.5f};
    sVector2 m_backgroundSize;
    LMH::String m_customInfo;
    bool m_shown = false;
    i32 m_backgroundMode = 1;
    u32 m_trianglesDrawn = 0;
    u32 m_batchesDrawn = 0;
    bool m_showFps = false;
    bool m_showCursorPos = false;
    bool m_showTriangles = false;
    bool m_showCustomInfo = false;

    bool m_handlersAdded = false;
    // What the overlay loaded, unloaded again in reverse.
    std::vector<LMH::String> m_loaded;
};

// DebugText::addLine on the overlay when there is one; callable from anywhere.
void addDebugLine(const LMH::String& text);

}  // namespace Debug

namespace UI {

// The platform's debug text service: makes the overlay and runs it each frame with the update
// pass's step. Goes into sPlatformServices::createDebugText.
std::unique_ptr<iPlatformDebugText> createPlatformDebugText();

}  // namespace UI
