#pragma once
// What the toolkit's benchmarks stand on: the graphics service on the recording device (1024 x 768,
// room for 4,000 sprites), a clock the benchmark moves and a root control; a frame of the passes,
// and the same frame's textured pictures recorded as plain sprites for the baseline.
#include <memory>
#include <vector>

#include "core/Matrix3.h"
#include "core/Prefs.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "platform/Texture.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"
#include "ui/UiFakes.h"

class cUiBenchStage {
public:
    cUiBenchStage() {
        settings.values[{"Graphics", "width"}] = "1024";
        settings.values[{"Graphics", "height"}] = "768";
        settings.values[{"Graphics", "reserve_sprite_count"}] = "4000";
        prefs = std::make_unique<cPrefs>(false);
        graphics = graphicsfixture::makeRecordingGraphics(&device);
        root = new UI::cControl(nullptr);
        root->show();
        root->activate();
        UI::setRootControl(root);
    }
    virtual ~cUiBenchStage() { releaseRoot(); }
    cUiBenchStage(const cUiBenchStage&) = delete;
    cUiBenchStage& operator=(const cUiBenchStage&) = delete;

    // Before what the controls use goes (a scene that owns resources calls it first).
    void releaseRoot() {
        if (!root) return;
        UI::setRootControl(nullptr);
        UI::releaseControl(root);
        UI::flushPendingReleases();
        root = nullptr;
    }
    // Shown as the game shows it, with the device's records cleared.
    void present() {
        graphics->setSkipPresent();
        graphics->present();
        device->clearRecords();
    }
    // One frame of the passes.
    void uiFrame() {
        time.step(16);
        UI::updateAll();
        graphics->beginFrame();
        graphics->lockBatch();
        UI::drawAll();
        graphics->unlockBatch();
        present();
    }

    graphicsfixture::cTableSettings settings;
    std::unique_ptr<cPrefs> prefs;
    Host::RecordingGraphicsDevice* device = nullptr;
    std::unique_ptr<cGraphics> graphics;
    uifixture::cManualTime time;
    UI::cControl* root = nullptr;
};

// The textured pictures of the draw set as plain sprites in draw order, with their matrices and
// colours as they stand now.
class cRecordedSprites {
public:
    void record() {
        const std::size_t count = UI::getDrawSetSize();
        m_matrices.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            UI::cPicture* picture = dynamic_cast<UI::cPicture*>(UI::getDrawSetEntry(i));
            if (!picture || !picture->getTexture()) continue;
            picture->updateTransform();
            sSpriteSource source;
            source.texture = static_cast<const cTexture*>(picture->getTexture());
            source.addressU = source.addressV = 1;
            source.flags = picture->getDrawFlags();
            m_sources.push_back(source);
            m_matrices.push_back(picture->getWorldMatrix());
            const sRect rect = picture->getTextureRect();
            const sColor& color = picture->getResultColor();
            sSpriteGeometry quad;
            quad.x0 = rect.left;
            quad.y0 = rect.top;
            quad.x1 = rect.right;
            quad.y1 = rect.bottom;
            quad.r = color.r;
            quad.g = color.g;
            quad.b = color.b;
            quad.a = color.a;
            m_quads.push_back(quad);
        }
        for (std::size_t i = 0; i < m_quads.size(); ++i) m_quads[i].transform = &m_matrices[i];
    }
    // One frame of the recorded sprites, from the lock to the present.
    void drawFrame(cUiBenchStage& stage) {
        stage.time.step(16);
        iGraphics& graphics = *stage.graphics;
        graphics.beginFrame();
        graphics.lockBatch();
        for (std::size_t i = 0; i < m_quads.size(); ++i) graphics.drawSprite(m_sources[i], m_quads[i]);
        graphics.unlockBatch();
        stage.present();
    }
    std::size_t size() const { return m_quads.size(); }

private:
    std::vector<sSpriteSource> m_sources;
    std::vector<sSpriteGeometry> m_quads;
    std::vector<sMatrix3> m_matrices;
};
