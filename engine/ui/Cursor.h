#pragma once
// The mouse pointer. Cursor sets, each with a normal, an active and a pressed look, are read from
// "config/common/cursor.ini"; the pointer shows the look of the selected set either as a desktop
// cursor (hardware mode) or as a picture drawn by the toolkit at the mouse position (software
// mode), or one of eight arrows that point where the game asks. In fullscreen the pointer is kept
// inside the picture while the game is active.
#include <array>
#include <map>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/PlatformServices.h"
#include "ui/Control.h"

class iIni;
class iGraphics;
class iPlatform;

namespace Host {
struct Cursor;
class CursorBackend;
}  // namespace Host

// What the game and the shell ask of the pointer.
class iCursor : public Singleton<iCursor> {
public:
    virtual ~iCursor() {}

    // Reads the three looks of a set from a section of the cursor configuration and keeps them
    // under the id, replacing a set loaded before under it.
    virtual void loadCursorSet(i32 set, const LMH::String& section) = 0;
    // -1: none selected.
    virtual i32 getCursorSet() const = 0;
    // A set never loaded shows the one with the lowest id.
    virtual void setCursorSet(i32 set) = 0;
    virtual const sVector2& getArrowDirection() const = 0;
    // For this frame only: set it again in every frame the arrow is wanted; (0, 0) for none.
    virtual void setArrowDirection(const sVector2& direction) = 0;
    virtual bool isHardware() const = 0;
    virtual void setHardware(bool on) = 0;
    virtual bool isVisible() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;

    // The names the game uses for the selected set.
    i32 getState() const { return getCursorSet(); }
    void setState(i32 set) { setCursorSet(set); }
};

namespace UI {

class cPicture;

// The eight arrows in index order: up, up-right, right, down-right, down, down-left, left,
// up-left.
enum { CURSOR_ARROW_COUNT = 8 };
extern const char* const kCursorArrowNames[CURSOR_ARROW_COUNT];
// The arrow for a direction by the signs of its coordinates; -1 for (0, 0).
int cursorArrowFor(const sVector2& direction);

class cCursor : public iCursor, public cControl, public iPlatformCursor {
public:
    // The looks a set holds, in state order.
    enum eState { STATE_ARROW = -1, STATE_NORMAL = 0, STATE_ACTIVE = 1, STATE_PRESSED = 2, STATE_COUNT = 3 };

    struct sHardwareCursor {
        Host::Cursor* cursor = nullptr;  // owned
        sPoint hotSpot;
    };
    struct sSoftwareCursor {
        LMH::String texture;
        sVector2 hotSpot;
    };

    explicit cCursor(cControl* parent);
    ~cCursor() override;

    // ---- iCursor ----
    void loadCursorSet(i32 set, const LMH::String& section) override;
    i32 getCursorSet() const override { return m_set; }
    void setCursorSet(i32 set) override;
    const sVector2& getArrowDirection() const override { return m_arrowDirection; }
    void setArrowDirection(const sVector2& direction) override;
    bool isHardware() const override { return m_hardware; }
    void setHardware(bool on) override;
    bool isVisible() const override { return cControl::isVisible(); }
    void show() override { cControl::show(); }
    void hide() override { cControl::hide(); }
    bool isActive() const override { return cControl::isActive(); }
    void activate() override { cControl::activate(); }
    void deactivate() override { cControl::deactivate(); }

    // ---- cControl ----
    // The control's keys, then the arrows when the document has a section "ARROWS".
    void load(const iIni& ini, const LMH::String& section) override;
    // Follows the mouse and shows the look of the frame; the picture child is not updated.
    void update() override;
    // Makes the picture, loads "config/common/cursor.ini" (already loaded) from "COMMON", reads
    // the mode and starts keeping the pointer inside the picture in fullscreen.
    void init() override;
    void release() override;
    void onShow() override;
    void onEnable() override;
    void onDisable() override;

    // ---- iPlatformCursor ----
    // The pointer moved over the game window.
    void onMouseMove() override;

    // Clips the pointer to the picture in fullscreen while the game is active, else frees it.
    void updateClip();

    // ---- for tests ----
    // -1 arrow, 0 normal, 1 active, 2 pressed.
    i32 getCurrentState() const { return m_state; }
    bool isApplied() const { return m_applied; }
    bool areArrowsLoaded() const { return m_arrowsLoaded; }
    bool isLeftPressed() const { return m_leftPressed; }
    cPicture* getPicture() const { return m_picture; }
    Host::Cursor* getDefaultPointer() const { return m_defaultPointer; }
    const sHardwareCursor* getHardwareCursor(i32 set, i32 state) const;
    const sHardwareCursor& getHardwareArrow(int index) const { return m_hardwareArrows[index]; }
    const sSoftwareCursor* getSoftwareCursor(i32 set, i32 state) const;
    const sSoftwareCursor& getSoftwareArrow(int index) const { return m_softwareArrows[index]; }

private:
    typedef std::array<sHardwareCursor, STATE_COUNT> HardwareSet;
    typedef std::array<sSoftwareCursor, STATE_COUNT> SoftwareSet;

    void apply();
    void setPointer(Host::Cursor* cursor);
    void hidePointer();
    void showSoftware(const sSoftwareCursor& look);
    void followMouse();
    i32 wantedState() const;
    // The set to show: the selected one, else the lowest id loaded; null with none loaded.
    const HardwareSet* chooseHardwareSet() const;
    const SoftwareSet* chooseSoftwareSet() const;
    sHardwareCursor readHardwareCursor(const iIni& ini, const LMH::String& section, const char* name) const;
    sSoftwareCursor readSoftwareCursor(const iIni& ini, const LMH::String& section, const char* name) const;
    const iIni& configuration() const;
    void destroyHardwareCursors();
    void subscribeClip();
    void unsubscribeClip();

    void onLeftDown();
    void onLeftUp();
    void onRightDown();
    void onRightUp();
    bool wireframeSwitchEnabled() const;

    Host::Cursor* m_defaultPointer = nullptr;  // owned
    std::map<i32, HardwareSet> m_hardwareSets;
    sHardwareCursor m_hardwareArrows[CURSOR_ARROW_COUNT];
    std::map<i32, SoftwareSet> m_softwareSets;
    sSoftwareCursor m_softwareArrows[CURSOR_ARROW_COUNT];
    cPicture* m_picture = nullptr;  // a child: the tree owns it
    sVector2 m_arrowDirection;
    bool m_arrowsLoaded = false;
    bool m_hardware = false;
    bool m_alphaCursors = true;
    bool m_leftPressed = false;
    i32 m_state = STATE_NORMAL;
    i32 m_set = -1;
    bool m_applied = false;
    const iIni* m_configuration = nullptr;
    // Where the clip update is subscribed; checked against the live services at release.
    iGraphics* m_clipGraphics = nullptr;
    iPlatform* m_clipPlatform = nullptr;
    bool m_handlersSubscribed = false;
};

// Makes the cursor as a child of the root control and sets it up; throws when no root control
// is set. For sPlatformServices::createCursor.
iPlatformCursor* createPlatformCursor();

}  // namespace UI
