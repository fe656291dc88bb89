// The idle bench's yardstick: the platform run with the game's services and hooks that only run
// the toolkit's passes on no root, an empty window, on the shipped assets.
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "platform/Platform.h"
#include "services/DefaultServices.h"
#include "ui/UIPasses.h"
#include "ui/UIPlatformServices.h"

namespace {

void shippedAssets(sStartupConfig& config) {
    config.assetFolders = PV_SOURCE_DIR "/assets," PV_SOURCE_DIR "/assets-pc";
}
void update() { UI::updateAll(); }
void draw() { UI::drawAll(); }
void close() {
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

}  // namespace

int main(int argc, char** argv) {
    sGameHooks hooks;
    hooks.gameUpdate = &update;
    hooks.gameDraw = &draw;
    hooks.onWindowClose = &close;
    hooks.getAssetFolders = &shippedAssets;
    try {
        sPlatformServices services = makeDefaultPlatformServices();
        UI::installPlatformServices(services);
        runPlatform(cCommandLine::fromArguments(argc, argv), 0, hooks, services);
    } catch (const Debug::Exception&) {
        return 1;
    }
    return 0;
}
