/*
 * Exercises a device object through its settable hooks: lambdas take the place of the address
 * opener, the resolution change and the quit, so each test can count or record what gets through.
 * Calls with refused input must leave both the hooks and the stored state untouched. Only the
 * first test asks the real machine.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/log/Log.h"

using platform::Device;

TEST(Device, ProbeReadsThisMachine) {
    const Device d = Device::probe();
    EXPECT_NE(d.processorName, "");
    // A loose floor, since the real figure differs from machine to machine; it mainly catches a
    // probe that left the field at zero.
    EXPECT_GT(d.systemMemoryMb, 64);
}

TEST(Device, OpensOnlyAllowedHttpsAddresses) {
    platform::LogCapture log;
    Device d;
    std::vector<std::string> opened;
    d.urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // The http address is listed on purpose, so that its refusal below can come only from its
    // scheme.
    d.allowUrls({"https://example.org/store", "http://example.org/plain"});
    EXPECT_TRUE(d.openUrl("https://example.org/store"));
    // Not listed, not https even though listed, and a look-alike with a shell tail.
    EXPECT_FALSE(d.openUrl("https://evil.example/"));
    EXPECT_FALSE(d.openUrl("http://example.org/plain"));
    EXPECT_FALSE(d.openUrl("https://example.org/store; rm -rf ~"));
    // One entry for four calls: a refused address never gets as far as the hook.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
    EXPECT_EQ(d.openedUrls(), opened);
    EXPECT_TRUE(log.contains(platform::LogLevel::Warning,
                             "Refused to open address that is not in the build settings: "
                             "https://evil.example/"));
}

TEST(Device, ResolutionAndQuitReachTheirHooks) {
    Device d;
    int changes = 0;
    bool quit = false;
    d.onResolutionChange = [&](const platform::ScreenMode& m) {
        ++changes;
        EXPECT_TRUE(m.fullScreen);
    };
    d.onQuit = [&] { quit = true; };
    d.setResolution(1920, 1080, true);
    d.setResolution(0, 1080, true);  // refused
    // The zero width neither calls the hook nor replaces the 1920 already stored.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(d.screen().width, 1920);
    d.quit();
    EXPECT_TRUE(quit && d.quitRequested());
}

TEST(Device, RenderResolutionLeavesTheScreenAlone) {
    Device d;
    int changes = 0;
    d.onResolutionChange = [&](const platform::ScreenMode&) { ++changes; };
    d.setResolution(1920, 1080, false);
    EXPECT_EQ(d.renderResolution().width, 1920);  // follows the screen until set
    d.setRenderResolution(1600, 900, true);
    d.setRenderResolution(-1, 900, true);  // refused
    d.setResolution(2560, 1440, false);    // the window grew
    // The two setResolution calls count; the render size, accepted or refused, does not call this
    // hook.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(d.screen().width, 2560);
    EXPECT_EQ(d.renderResolution().width, 1600);
    EXPECT_EQ(d.renderResolution().height, 900);
    EXPECT_TRUE(d.renderResolution().fullScreen);
    d.clearRenderResolution();
    EXPECT_EQ(d.renderResolution().width, 2560);
}
