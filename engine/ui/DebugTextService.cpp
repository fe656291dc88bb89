/*
 * Wraps the debug overlay as the platform's debug text service: each frame's text update gives the
 * overlay the update pass's per-control step, and present counts pass straight through.
 */
#include <memory>

#include "ui/DebugText.h"

namespace UI {
namespace {

class cDebugTextService : public iPlatformDebugText {
public:
    void updateText() override { m_overlay.updateText(&Debug::DebugText::updateControl); }
    void setFrameCounts(u32 triangles, u32 batches) override { m_overlay.setFrameCounts(triangles, batches); }

private:
    Debug::DebugText m_overlay;
};

}  // namespace

std::unique_ptr<iPlatformDebugText> createPlatformDebugText() { return std::make_unique<cDebugTextService>(); }

}  // namespace UI
