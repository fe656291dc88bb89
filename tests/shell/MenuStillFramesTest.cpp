// The menu drawn through the graphics service as the game runs it (unchanged frames skipped), on
// the recording device: a menu that stands still is not drawn again, while its stage's pictures
// turning and the pointer lighting up a button are drawn in the very frame they happen; on a
// device that keeps its frame, a screen where one picture turns draws only around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "shell/LevelSelect.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "shell/MenuStage.h"
#include "ui/Picture.h"

namespace {

class MenuStillFramesTest : public menufixture::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        settings->values[{"Graphics", "width"}] = "1024";
        settings->values[{"Graphics", "height"}] = "768";
        // The real service in place of the fixture's recording one.
        graphics.reset();
        service = graphicsfixture::makeRecordingGraphics(&recorder);
        recorder->supportKeptFrame();
        service->setSkipUnchangedFrames(true);
        // Every picture of the menus its own texture on the device, as loaded textures are: a
        // picture turning to its next frame or a button lighting up changes what is drawn.
        namespace fs = std::filesystem;
        const std::string& root = shippedassets::assetsFolder();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root + "menu")) {
            if (entry.path().extension() != ".png") continue;
            const sPoint size = shippedassets::pngSize(entry.path().string());
            resources->addDeviceTexture(entry.path().string().substr(root.size()), *recorder, size.x, size.y);
        }
    }
    void TearDown() override {
        MenuTest::TearDown();
        service.reset();
    }

    // One frame as the platform runs it; true when it was shown.
    bool stillFrameShown(u32 milliseconds) {
        time->step(milliseconds);
        UI::updateAll();
        service->beginFrame();
        service->lockBatch();
        UI::drawAll();
        service->unlockBatch();
        const u32 before = recorder->presentCount();
        service->present();
        return recorder->presentCount() != before;
    }

    // The vertices the last frame handed to the device, drawn or not.
    std::vector<Host::SpriteVertex> handedOver() const {
        const Host::RecordingVertexBuffer* buffer = nullptr;
        for (const Host::RecordingGraphicsDevice::DrawRecord& draw : recorder->draws())
            if (draw.kind == Host::RecordingGraphicsDevice::CallKind::DrawIndexed)
                buffer = dynamic_cast<const Host::RecordingVertexBuffer*>(draw.state.stream);
        if (!buffer) return {};
        return std::vector<Host::SpriteVertex>(buffer->vertices().begin(),
                                               buffer->vertices().begin() + buffer->usedVertices());
    }

    static bool sameVertices(const std::vector<Host::SpriteVertex>& a, const std::vector<Host::SpriteVertex>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z || a[i].color != b[i].color ||
                a[i].u != b[i].u || a[i].v != b[i].v)
                return false;
        }
        return true;
    }

    Host::RecordingGraphicsDevice* recorder = nullptr;
    std::unique_ptr<cGraphics> service;
};

// A picture of the stage by the folder of its frames; null when there is none.
UI::cPicture* stagePicture(UI::cControl& control, const char* frames) {
    for (UI::cControl* child : control.getChildren()) {
        UI::cPicture* picture = dynamic_cast<UI::cPicture*>(child);
        if (picture && picture->getTextureName().toUtf8().find(frames) == 0) return picture;
        if (UI::cPicture* below = stagePicture(*child, frames)) return below;
    }
    return nullptr;
}

TEST_F(MenuStillFramesTest, AStillMenuIsDrawnOnlyInTheFramesItsPictureChanges) {
    addPlayer("Ann");
    cMenuLoop* loop = makeMenuLoop();
    // The fade-in and the main screen's appearance.
    for (int i = 0; i < 200; ++i) stillFrameShown(16);
    ASSERT_TRUE(loop->isEnabled());
    ASSERT_EQ(loop->getWindowManager().getTopWindow(), loop->getMainScreen());
    ASSERT_FALSE(handedOver().empty());

    // Two seconds at 60 frames a second: drawn in exactly the frames whose sprites changed.
    std::vector<Host::SpriteVertex> before = handedOver();
    int shown = 0;
    for (int i = 0; i < 120; ++i) {
        const bool drawn = stillFrameShown(16);
        const std::vector<Host::SpriteVertex> now = handedOver();
        EXPECT_EQ(drawn, !sameVertices(now, before)) << "frame " << i;
        shown += drawn ? 1 : 0;
        before = now;
    }
    EXPECT_EQ(shown, 0) << "the main menu stands still";

    // A picture of the stage turning to its next frame is drawn at once.
    UI::cPicture* steam = stagePicture(*loop->getStage(), "menu/stage/steam");
    ASSERT_NE(steam, nullptr);
    steam->advanceAnimation(0.5f);
    EXPECT_TRUE(stillFrameShown(16));
    EXPECT_FALSE(stillFrameShown(16));

    // So is the pointer lighting up a button; then the menu stands still again.
    input->mouse = loop->getMainScreen()->getCareerButton()->getWorldPosition();
    input->fireAxis(MOUSE_AXIS_X, 1);
    EXPECT_TRUE(stillFrameShown(16));
    shown = 0;
    for (int i = 0; i < 30; ++i) shown += stillFrameShown(16) ? 1 : 0;
    EXPECT_EQ(shown, 0);

    // The window uncovered wants its picture back.
    service->invalidateFrame();
    EXPECT_TRUE(stillFrameShown(16));
}

// The level select standing still: only the chosen day's sun turns, and each frame draws only
// the area around it; the window uncovered draws it whole.
TEST_F(MenuStillFramesTest, AStillLevelSelectDrawsOnlyAroundTheTurningSun) {
    const char kLayout[] = "config/menu/screen_level_select.ini";
    layout(kLayout, shippedassets::readShipped(kLayout));
    struct sLevelSelectPlugged {
        sLevelSelectPlugged() {
            sMenuScreenCreators creators;
            creators.levelSelect = &cLevelSelectPanel::create;
            cMenuLoop::setScreenCreators(creators);
        }
        ~sLevelSelectPlugged() { cMenuLoop::setScreenCreators(sMenuScreenCreators()); }
    } plugged;
    addPlayer("Ann");
    cMenuLoop* loop = makeMenuLoop();
    for (int i = 0; i < 200; ++i) stillFrameShown(16);
    ASSERT_EQ(loop->getWindowManager().getTopWindow(), loop->getMainScreen());
    loop->getMainScreen()->getCareerButton()->fireClick();
    for (int i = 0; i < 200; ++i) stillFrameShown(16);
    cLevelSelectPanel* screen = loop->getLevelSelect();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(loop->getWindowManager().getTopWindow(), screen);
    cLevelButton* chosen = screen->getSelectedButton();
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(chosen->getRotationSpeed(), 0.0f);
    const sVector2 sun = chosen->getStatePicture(cLevelButton::PICTURE_SELECTED)->getWorldPosition();

    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        recorder->clearRecords();
        ASSERT_TRUE(stillFrameShown(16)) << "the sun turns";
        ASSERT_EQ(recorder->clears().size(), 1u);
        const Host::RecordingGraphicsDevice::ClearRecord& clear = recorder->clears()[0];
        ASSERT_TRUE(clear.scissored) << "drawn whole";
        const Host::ClearRect& r = clear.scissor;
        // Around the sun, and far less than the 1024 x 768 screen.
        EXPECT_LE(r.x1, sun.x);
        EXPECT_GE(r.x2, sun.x);
        EXPECT_LE(r.y1, sun.y);
        EXPECT_GE(r.y2, sun.y);
        EXPECT_LE(r.x2 - r.x1, 128);
        EXPECT_LE(r.y2 - r.y1, 128);
    }

    service->invalidateFrame();
    recorder->clearRecords();
    EXPECT_TRUE(stillFrameShown(16));
    ASSERT_EQ(recorder->clears().size(), 1u);
    EXPECT_FALSE(recorder->clears()[0].scissored);
}

}  // namespace
