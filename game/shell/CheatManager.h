#pragma once
// Typed debug commands for developers and testers. Letters and digits pressed anywhere but into a
// text box with the keyboard focus shift into a window of the last thirty; a command runs when the
// window ends with its code, in the loop it belongs to (a level, else the menu, else a cut-scene).
// Off until "-use_cheats=true" or F11 (the key only while "Debug" "enable_debug_features" is on).
// A held key repeats through the characters the keyboard repeats.
#include <string>

#include "core/Event.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "platform/Input.h"

class cGameLoop;
class cMenuLoop;

class cCheatManager : public Singleton<cCheatManager> {
public:
    static constexpr std::size_t kWindowSize = 30;

    // The commands' letters; the trophy command is its letter and the trophy's number in two
    // digits (00 to 18). Quit and reload share a letter, so do expert and the endless button.
    enum eLetter : char {
        LETTER_TROPHY = 'T',
        LETTER_QUIT = 'Q',
        LETTER_RELOAD = 'Q',
        LETTER_WIN = 'W',
        LETTER_EXPERT = 'X',
        LETTER_ENDLESS_BUTTON = 'X',
        LETTER_FAIL = 'F',
        LETTER_PREVIOUS_LEVEL = 'P',
        LETTER_NEXT_LEVEL = 'N',
        LETTER_PREVIOUS_RESTAURANT = 'B',
        LETTER_NEXT_RESTAURANT = 'R',
        LETTER_MORE_CASH = 'M',
        LETTER_LESS_CASH = 'L',
        LETTER_HAPPIER = 'H',
        LETTER_ANGRIER = 'A',
        LETTER_DEBUG_DRAW = 'D',
        LETTER_LOCATION_INFO = 'I',
        LETTER_UNLOCK_ALL = 'U',
    };
    static constexpr i32 kCashStep = 100;

    // Subscribes to the input service's keys and characters; a second one throws "Object already
    // exists.".
    cCheatManager();
    ~cCheatManager();

    // Every key event of the input service (down and up codes).
    void onKey(eControl code);
    // Every character: the one a held letter or digit repeats runs its key again.
    void onChar(int unit);
    // Subscribes to the characters again (once only, however often it is called).
    void resubscribe();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    const std::string& getTypedWindow() const { return m_window; }
    i32 getLastKey() const { return m_lastKey; }

    // Fired whenever the switch changes.
    cEvent switchedEvent;

private:
    void press(u32 code);
    void match();
    bool endsWith(const std::string& code) const;
    void matched();
    void runGameCommands(cGameLoop& game);
    void runMenuCommands(cMenuLoop& menu);
    void refreshLevelSelect();
    bool reloadCutscene();

    bool m_enabled = false;
    std::string m_window;
    i32 m_lastKey = 0;
    // The character of the last pressed letter or digit has not come yet (it comes in the frame
    // of its key or after it); until it has, a character is no repeat.
    bool m_charOwed = false;
    // A character that came before its key did, in the same frame.
    int m_earlyChar = 0;
    bool m_charSubscribed = false;
};
