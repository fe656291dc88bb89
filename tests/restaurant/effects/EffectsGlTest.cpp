// The shipped level effects drawn through OpenGL from the shipped files: a message, a flying score
// in its font and a payment's coins appear where their files put them, and each is gone within
// its curve, so the level is not held open.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "platform/Texture.h"
#include "restaurant/VideoTest.h"
#include "restaurant/effects/Effects.h"
#include "ui/ShippedFiles.h"
#include "ui/UIPasses.h"
#include "ui/UiFakes.h"
#include "ui/UiGlStage.h"

namespace {

// Lit pixels (not the black clear colour) inside and outside a rectangle.
struct sLit {
    int inside = 0;
    int outside = 0;
};
sLit litPixels(const sFrameCapture& capture, const sRect& box) {
    sLit lit;
    for (u32 y = 0; y < capture.height; ++y)
        for (u32 x = 0; x < capture.width; ++x) {
            const uifixture::sRgb p = uifixture::pixelAt(capture, int(x), int(y));
            if (p.r + p.g + p.b <= 12) continue;
            const bool in = f32(x) >= box.left && f32(x) < box.right && f32(y) >= box.top && f32(y) < box.bottom;
            ++(in ? lit.inside : lit.outside);
        }
    return lit;
}

sRect around(const sVector2& centre, f32 halfWidth, f32 halfHeight) {
    return sRect(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight);
}

class EffectsGlTest : public restaurantgl::VideoTest {};

TEST_F(EffectsGlTest, ShippedEffectsAreDrawnWhereTheirFilesPutThemAndEnd) {
    uifixture::cShippedFiles shipped;
    uifixture::cUiGlStage stage;
    std::string error;
    ASSERT_TRUE(stage.open("effects", error)) << error;
    uifixture::cManualTime time;
    cResourceManager resources;
    for (const char* group : {"config", "game/effects", "fonts"}) resources.load(LMH::String(group));
    cFontManager fonts(*resources.getIni(LMH::String("config/fonts.ini")));
    {
        uifixture::cScopedRoot root;
        // Update passes of 0.1 s; only the frames looked at are drawn and read back.
        auto tick = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                time.step(100);
                UI::updateAll();
            }
        };
        auto drawn = [&]() -> const sFrameCapture& { return stage.drawFrame(); };
        // Passes until the effect is gone, at most five seconds.
        auto tickUntil = [&](const std::function<bool()>& gone) {
            for (int i = 0; i < 50 && !gone(); ++i) tick(1);
        };
        const sPoint screen = stage.graphics->getSize();
        const sVector2 centre(f32(screen.x) * 0.5f, f32(screen.y) * 0.5f);
        const iIni& messageIni = *resources.getIni(LMH::String(cFXMessage::kIni));

        {
            SCOPED_TRACE("message");
            (new cFXMessage(root.control, "GOAL"))->init();
            tick(10);  // popped in and standing
            sVector2 offset;
            ASSERT_TRUE(LMH::fromString(messageIni.getValue("COMMON", "position"), offset));
            const sPoint size = resources.getResource(messageIni.getValue("GOAL", "picture"))->getSize();
            const sLit lit = litPixels(drawn(), around(centre + offset, f32(size.x) * 0.5f + 1.0f, f32(size.y) * 0.5f + 1.0f));
            EXPECT_GT(lit.inside * 2, size.x * size.y);
            EXPECT_EQ(lit.outside, 0);
            EXPECT_TRUE(isEffectPanelOpen());
            tickUntil([] { return !isEffectPanelOpen(); });
            EXPECT_FALSE(isEffectPanelOpen());
        }
        {
            SCOPED_TRACE("flying score");
            (new cFXFlyScore(root.control, "+150", sVector2(400.0f, 400.0f), sColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f))
                ->init();
            tick(2);
            // It rises from its place, centred on it.
            const sLit lit = litPixels(drawn(), sRect(340.0f, 300.0f, 460.0f, 430.0f));
            EXPECT_GT(lit.inside, 100);
            EXPECT_EQ(lit.outside, 0);
            tickUntil([] { return !isEffectPanelOpen(); });
            EXPECT_FALSE(isEffectPanelOpen());
        }
        {
            SCOPED_TRACE("coins");
            cFXCoin::spawn(root.control, sVector2(300.0f, 400.0f), true);
            tick(1);
            const sLit lit = litPixels(drawn(), around(sVector2(300.0f, 380.0f), 80.0f, 80.0f));
            EXPECT_GT(lit.inside, 3 * 100);
            EXPECT_EQ(lit.outside, 0);
            tickUntil([&] { return root.control->getChildren().empty(); });
            EXPECT_TRUE(root.control->getChildren().empty());
            EXPECT_EQ(litPixels(drawn(), sRect()).outside, 0);
        }
    }
    UI::flushPendingReleases();
}

}  // namespace
