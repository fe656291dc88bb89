// The game's entry point.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/CommandLine.h"
#include "core/Exception.h"
#include "host/HostCrash.h"
#include "host/HostFolders.h"
#include "online/HttpSession.h"
#include "online/OnlineServices.h"
#include "platform/ErrorReporter.h"
#include "platform/Platform.h"
#include "services/DefaultServices.h"
#include "shell/GameEntry.h"
#include "ui/UIPlatformServices.h"

namespace {
// The window icon's number; the image is "icon.bmp" in the asset folders.
const u16 kIconId = 666;
// A crashed run starts this program again with this argument to show its report.
const char kCrashReportOption[] = "-crash-report=";

// Faults end in a report shown by a helper: this program again, started by the handler.
void installCrashHandler() {
    Host::CrashSetup setup;
    setup.temporaryParent = Host::temporaryFolder();
    // The string manager doesn't exist yet, so the title part is the default one.
    setup.baseNamePrefix = (Debug::crashTitlePart(LMH::String()) + "_crash_").toUtf8() + Debug::crashHostName() + "_";
    setup.helperArguments = {"/proc/self/exe"};
    std::string error;
    if (!Host::installCrashHandler(setup, error)) std::fprintf(stderr, "No crash reports: %s\n", error.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kCrashReportOption, sizeof kCrashReportOption - 1) == 0)
            return Debug::runCrashReportHelper(argv[i] + sizeof kCrashReportOption - 1);

    installCrashHandler();
    Debug::installCrashReports(LMH::String());
    // Statistics and leaderboard reports for the whole run; the shipped settings record nothing.
    static online::cOnlineServices onlineServices;
    online::setServices(&onlineServices);
    try {
        sPlatformServices services = makeDefaultPlatformServices();
        UI::installPlatformServices(services);
        online::installHttpSession(services);
        runPlatform(cCommandLine::fromArguments(argc, argv), kIconId, getGameHooks(), services);
    } catch (const Debug::Exception& exception) {
        // A report written but not shown stays in the private folder for whoever wanted it.
        if (Debug::reportException(exception)) Host::uninstallCrashHandler();
        // Scripts and launchers tell a failed run by its status.
        return 1;
    }
    Host::uninstallCrashHandler();
    return 0;
}
