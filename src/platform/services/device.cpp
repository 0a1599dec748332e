/*
 * Answers memory and name queries from the settings first and the operating system second, and
 * turns a quit request on either device class into a stop of the current engine.
 */
#include "platform/services/device.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/engine.h"

namespace rb {
namespace {
Device* gDevice = nullptr;

void endMainLoop() {
    // With no engine there is no loop to end, so the request does nothing.
    if (Engine* e = Engine::currentOrNull()) e->quit();
}
}  // namespace

Device& Device::current() {
    if (!gDevice) throw std::logic_error("no device is set");
    return *gDevice;
}
Device* Device::currentOrNull() { return gDevice; }
void Device::setCurrent(Device* d) { gDevice = d; }

SystemDevice::SystemDevice(DeviceConfig config) : config_(std::move(config)) {}

int SystemDevice::parseMemInfoMB(const std::string& text) {
    std::istringstream in(text);
    std::string key;
    long long kb = 0;
    std::string unit;
    while (in >> key) {
        if (key == "MemTotal:") {
            // "MemTotal: 2048000 kB" gives 2000; the division rounds down.
            if (in >> kb) return static_cast<int>(kb / 1024);
            return 0;
        }
        // Drops the value and unit so that the next word read is again a key.
        std::getline(in, unit);
    }
    return 0;
}

int SystemDevice::systemMemoryMB() const {
    if (config_.memoryMB > 0) return config_.memoryMB;
    std::ifstream f("/proc/meminfo");
    std::stringstream ss;
    ss << f.rdbuf();
    return parseMemInfoMB(ss.str());
}

std::string SystemDevice::deviceName() const {
    if (!config_.name.empty()) return config_.name;
    // The spare zeroed byte is withheld from gethostname, so even a cut name stays terminated.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "unknown";
    return host;
}

void SystemDevice::quit() { endMainLoop(); }

void FakeDevice::quit() {
    ++quitCalls;
    endMainLoop();
}

}  // namespace rb
