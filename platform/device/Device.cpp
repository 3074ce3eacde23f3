/*
 * Reads the machine's values from /proc and sysinfo, and keeps the screen size, the render size,
 * the opened addresses and the quit flag. A new size is checked before it is stored, and a refused
 * one leaves the old in place. State is set before the matching callback runs, so a callback that
 * reads it back sees the new value.
 */
#include "platform/device/Device.h"

#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/Log.h"

extern char** environ;

namespace platform {
namespace {

std::string cpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(colon + 1);
        // With only blanks after the colon the search gives npos, and the erase leaves an empty
        // name.
        name.erase(0, name.find_first_not_of(" \t"));
        return name;
    }
    return "unknown processor";
}

int memoryMb() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // totalram counts units of mem_unit bytes, so the product is taken in 64 bits: 2097152 units
    // of 4096 bytes give 8192 MB.
    const unsigned long long bytes = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
    return static_cast<int>(bytes / (1024ull * 1024ull));
}

// A default route means some network is reachable (what a phone's
// reachability flag tells too: not that a given server answers).
bool hasDefaultRoute() {
    std::ifstream in("/proc/net/route");
    std::string line;
    // The first line holds the column headings.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, dest;
        fields >> iface >> dest;
        if (dest == "00000000" && iface != "lo") return true;
    }
    return false;
}

bool spawnBrowser(const std::string& url) {
    // Arguments go straight to exec: nothing in the address is interpreted.
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number rather than setting errno; 0 means the process was started, not that
    // a page has shown.
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped in the background so no zombie stays while the game runs.
    std::thread([pid] {
        // pid is captured by value, because spawnBrowser() returns before the wait ends.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

Device Device::probe() {
    Device d;
    d.processorName = cpuName();
    d.systemMemoryMb = memoryMb();
    d.online = hasDefaultRoute();
    return d;
}

void Device::setResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::warning("Screen resolution " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused");
        return;
    }
    screen_ = {width, height, fullScreen};
    if (onResolutionChange) onResolutionChange(screen_);
}

ScreenMode Device::renderResolution() const {
    // Until a render size is set this follows the screen, later changes of it included.
    return render_.value_or(screen_);
}

void Device::setRenderResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::warning("Render resolution " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused");
        return;
    }
    render_ = ScreenMode{width, height, fullScreen};
    Log::info("Render resolution " + std::to_string(width) + "x" + std::to_string(height));
}

bool Device::openUrl(const std::string& url) {
    // The whole address must equal a listed one, so a longer path below a listed page is refused;
    // a listed address without https is refused too.
    const bool allowed =
        url.rfind("https://", 0) == 0 &&
        std::find(allowedUrls_.begin(), allowedUrls_.end(), url) != allowedUrls_.end();
    if (!allowed) {
        Log::warning("Refused to open address that is not in the build settings: " + url);
        return false;
    }
    // A urlOpener takes the place of the browser entirely, and its result decides whether the
    // address is recorded as opened.
    const bool ok = urlOpener ? urlOpener(url) : spawnBrowser(url);
    if (ok)
        opened_.push_back(url);
    else
        Log::warning("Could not open " + url);
    return ok;
}

void Device::quit() {
    quit_ = true;
    if (onQuit) onQuit();
}

}  // namespace platform
