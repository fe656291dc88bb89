// The game's entry point.
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "host/HostWindow.h"
#include "platform/Platform.h"
#include "services/DefaultServices.h"
#include "shell/GameHooks.h"

namespace {
// The window icon's number; the image is "icon.bmp" in the asset folders.
const u16 kIconId = 666;
}  // namespace

int main(int argc, char** argv) {
    try {
        runPlatform(cCommandLine::fromArguments(argc, argv), kIconId, getGameHooks(), makeDefaultPlatformServices());
    } catch (const Debug::Exception& exception) {
        // Until crash reports exist: the desktop's error box, or standard error without a desktop.
        Host::showErrorBox(exception.getMessage().toUtf8());
    }
    return 0;
}
