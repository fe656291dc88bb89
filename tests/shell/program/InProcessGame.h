#pragma once
// The game's own entry run in this process on a real window: the platform with the default
// services and the game's hooks, on the shipped assets, with scratch user folders holding a save.
// In place of the paced main loop the test's body runs and steps the frames itself, reading the
// game's objects between them; the clock moves a fixed step per frame, so a run doesn't depend on
// the machine's speed. Input goes through the X server (xdotool), the window is read back from it.
//
//   cInProcessGame game({"Ann"});
//   ASSERT_TRUE(game.run([&] {
//       ASSERT_TRUE(game.stepUntil([] { return ...; }, 500)) << "...";
//   })) << game.getError();
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Capture.h"
#include "GameProgram.h"
#include "TestSupport.h"
#include "core/Types.h"

class cPlatform;
class cUserData;
class iPrefs;

namespace inprocess {

class cInProcessGame {
public:
    // The scratch folders and the save with these players, the first the current one.
    explicit cInProcessGame(const std::vector<std::string>& players);
    ~cInProcessGame();
    cInProcessGame(const cInProcessGame&) = delete;
    cInProcessGame& operator=(const cInProcessGame&) = delete;

    // The whole run through runPlatform, the body in place of its main loop; the game shuts down
    // when the body returns. False with the reason when the run could not start or threw.
    bool run(const std::function<void()>& body);
    // Before run: files of the user folder ("config.ini" is "user:config.ini").
    bool addUserFiles(const std::vector<std::pair<std::string, std::string>>& files);
    // Before run: the run reads a copy of the shipped assets with this file's text replaced, or
    // added (two asset folders may not hold the same name).
    bool replaceAssetFile(const std::string& name, const std::string& text);
    // Before run: the platform hands the addresses it opens to this in place of the browser.
    void setUrlOpener(std::function<void(const std::string& url)> opener) { m_urlOpener = std::move(opener); }
    const std::string& getError() const { return m_error; }
    // The run's scratch folder, removed with the game.
    const std::string& getScratchFolder() const { return m_scratch.getScratchFolder(); }

    // One frame, the clock moved by the frame step first. False once the game has ended.
    bool step();
    // Frames until ready holds (checked before each), at most frames of them.
    bool stepUntil(const std::function<bool()>& ready, int frames);
    // Milliseconds of the clock per frame.
    void setFrameStep(u32 milliseconds) { m_frameStep = milliseconds; }
    // Frames run so far.
    int getFrames() const { return m_frames; }

    // The window as the X server shows it now; empty (reason in getError) on failure.
    gameprogram::cCapture capture();
    // Frames until a capture passes the check; that capture, empty when frames ran out.
    gameprogram::cCapture stepUntilShown(const std::function<bool(const gameprogram::cCapture&)>& shows, int frames);
    // The window's X id, for xdotool (never --sync on what this thread must answer itself).
    const std::string& getWindowId() const { return m_windowId; }
    // The game's own connection to the X server, which its window's events come through.
    Display* getWindowDisplay() const { return m_windowDisplay; }

    // ---- the player's progress, as the save file holds it ----
    // Before run: the current player's progress, a fresh record as fill leaves it, saved by the
    // game's own record.
    bool addProgress(const std::function<void(cUserData&)>& fill);
    // Before run: a change to the save as the preferences hold it once loaded, saved again.
    bool changeSave(const std::function<void(iPrefs&)>& change);
    // After run: the current player's record loaded from the save file the run left.
    bool readProgress(const std::function<void(const cUserData&)>& read);

private:
    bool fail(const std::string& reason);

    gameprogram::cGameProgram m_scratch;
    testsupport::SavedVariables m_savedVariables;
    cPlatform* m_platform = nullptr;
    Display* m_display = nullptr;
    std::string m_windowId;
    Display* m_windowDisplay = nullptr;
    std::string m_assets;  // the copy of the assets; empty: the source tree's
    u32 m_now = 1000;
    u32 m_frameStep = 25;
    int m_frames = 0;
    std::string m_error;
    std::function<void(const std::string& url)> m_urlOpener;
};

}  // namespace inprocess
