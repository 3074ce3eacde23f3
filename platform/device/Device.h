// What the game asks of the machine: processor, graphics device and API,
// memory, screen resolution, network reachability, opening a web page,
// quitting and the busy indicator. Real values where the machine gives them;
// every one can be overridden (command line, scenario, test).
#pragma once

#include <functional>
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

    const ScreenMode& screen() const { return screen_; }
    // Asks for a resolution; the window (when there is one) applies it.
    void setResolution(int width, int height, bool fullScreen);
    std::function<void(const ScreenMode&)> onResolutionChange;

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

    void setBusy(bool on) { busy_ = on; }
    bool busy() const { return busy_; }

private:
    ScreenMode screen_;
    std::vector<std::string> allowedUrls_;
    std::vector<std::string> opened_;
    bool quit_ = false;
    bool busy_ = false;
};

}  // namespace platform
