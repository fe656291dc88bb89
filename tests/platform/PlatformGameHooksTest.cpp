/*
 * Checks the game's hooks. getAssetFolders picks the asset folders from the emulated device kind
 * or from an -assets option on the command line. The window-close hook from getGameHooks asks the
 * platform to quit only while a cGeneralLoop exists. cOptionsPlatform answers option queries from
 * the cCommandLine singleton and counts the quits it is asked for.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestPlatform.h"
#include "core/CommandLine.h"
#include "core/Device.h"
#include "platform/Platform.h"
#include "shell/GameEntry.h"
#include "shell/GeneralLoop.h"

namespace {

// Just enough of a platform for the hooks: options from the command line, quit counted.
class cOptionsPlatform : public testsupport::cQuietPlatform {
public:
    void quit() override { ++quits; }
    // Reads the cCommandLine singleton, so each case builds its command line before it calls the
    // hook.
    bool hasOption(const LMH::String& name) override { return cCommandLine::getInstance()->hasOption(name); }
    LMH::String getOption(const LMH::String& name) override { return cCommandLine::getInstance()->getOption(name); }

    int quits = 0;
};

TEST(GameHooks, AssetFoldersFollowTheDeviceKindUnlessTheCommandLineNamesThem) {
    struct sCase {
        const char* commandLine;
        const char* folders;
    };
    // pc and no device give the pc folders, and tablet and phone give their own. An unknown kind
    // such as "dev" leaves the value as it was. An -assets option wins over the device, keeps a
    // quoted value with spaces whole, and gives an empty value when it has no value of its own.
    const sCase cases[] = {
        {"", "assets,assets-pc"},
        {"-emu-device=pc,win,6.1", "assets,assets-pc"},
        {"-emu-device=tablet,ios,5.1", "assets,assets-ipad"},
        {"-emu-device=phone,android,4.0", "assets,assets-iphone"},
        {"-emu-device=dev,posix,1.0", "before"},
        {"-assets=/data/x,y", "/data/x,y"},
        {"-emu-device=tablet,ios,5.1 -assets=mine", "mine"},
        {"-emu-device=dev,win,1.0 -assets=\"my assets\"", "my assets"},
        {"-assets", ""},
    };
    for (const sCase& c : cases) {
        cCommandLine commandLine(LMH::String(c.commandLine));
        cDevice device;
        cOptionsPlatform platform;
        sStartupConfig config;
        // Filled in beforehand, so fields the hook must leave alone can be checked; enableGraphics
        // keeps the default of the record.
        config.assetFolders = "before";
        config.logMask = 1;
        config.enableSound = 0;
        getAssetFolders(config);
        EXPECT_EQ(config.assetFolders.toUtf8(), c.folders) << c.commandLine;
        // The rest of the record is left alone.
        EXPECT_EQ(config.logMask, 1u);
        EXPECT_EQ(config.enableSound, 0);
        EXPECT_EQ(config.enableGraphics, 1);
    }
}

TEST(GameHooks, ClosingTheWindowQuitsTheGameOnceTheGeneralLoopExists) {
    cOptionsPlatform platform;
    const sGameHooks hooks = getGameHooks();
    ASSERT_NE(hooks.onWindowClose, nullptr);
    EXPECT_EQ(hooks.getAssetFolders, &getAssetFolders);
    for (void (*hook)() : {hooks.gameInit, hooks.gameShutdown, hooks.gameUpdate, hooks.gameDraw})
        EXPECT_NE(hook, nullptr);
    // No loop yet, so no quit is asked for.
    hooks.onWindowClose();
    EXPECT_EQ(platform.quits, 0);
    {
        // Not started: closing asks nothing either way.
        cGeneralLoop loop;
        hooks.onWindowClose();
        EXPECT_EQ(platform.quits, 1);
    }
    // The loop is gone again, and the count stays at one.
    hooks.onWindowClose();
    EXPECT_EQ(platform.quits, 1);
}

}  // namespace
