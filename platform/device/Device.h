// What the game asks of the machine: processor, graphics device and API,
// memory, screen resolution, network reachability, opening a web page,
// quitting and the busy indicator. Real values where the machine gives them;
// every one can be overridden (command line, scenario, test).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScreenMode {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
};

class Device {
public:
    std::string processorName = "unknown processor";
    std::string graphicsDeviceName = "none";
    std::string graphicsApiName = "none";
    int systemMemoryMb = 0;
    bool online = true;

    // Reads processor, memory and reachability from this machine.
    static Device probe();

    // The native screen: the window's drawable size (the phone's panel).
    const ScreenMode& screen() const { return screen_; }
    // Asks for a window size; the window (when there is one) applies it.
    void setResolution(int width, int height, bool fullScreen);
    std::function<void(const ScreenMode&)> onResolutionChange;

    // The size frames are drawn and laid out at, scaled to fit the screen:
    // the screen's own size until the game picks one. Picking one never
    // changes the window or the monitor's video mode; the full-screen flag
    // is kept for the game to read, the player's window choice stands.
    ScreenMode renderResolution() const;
    void setRenderResolution(int width, int height, bool fullScreen);
    // Back to drawing at the screen's size.
    void clearRenderResolution() { render_.reset(); }

    // Only https:// addresses listed here may be opened.
    void allowUrls(std::vector<std::string> urls) { allowedUrls_ = std::move(urls); }
    // Opens the page in the user's browser (no shell involved). Refused and
    // logged for an address that is not allowed. Returns whether it was opened.
    bool openUrl(const std::string& url);
    // Replaces the browser start (tests, scenarios); receives allowed URLs only.
    std::function<bool(const std::string&)> urlOpener;
    const std::vector<std::string>& openedUrls() const { return opened_; }

    void quit();
    std::function<void()> onQuit;
    bool quitRequested() const { return quit_; }

    // The platform's busy indicator: a spinner over whatever scene shows,
    // from start until stopped (it outlives scene loads).
    void setBusy(bool on) { busy_ = on; }
    void startBusyIndicator() { setBusy(true); }
    void stopBusyIndicator() { setBusy(false); }
    bool busy() const { return busy_; }

private:
    ScreenMode screen_;
    std::optional<ScreenMode> render_;
    std::vector<std::string> allowedUrls_;
    std::vector<std::string> opened_;
    bool quit_ = false;
    bool busy_ = false;
};

}  // namespace platform
