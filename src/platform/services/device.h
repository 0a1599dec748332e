#pragma once
// Facts about the device the game runs on, and leaving the game. Behind an interface so that tests
// can pretend to be a phone with 400 MB.
#include <string>

namespace rb {

class Device {
public:
    virtual ~Device() = default;
    virtual int systemMemoryMB() const = 0;
    virtual std::string deviceName() const = 0;
    virtual std::string packageId() const = 0;
    // Ends the main loop at the end of the frame; the store is flushed on the way out.
    virtual void quit() = 0;

    // The device the game uses; the app and test fixtures set it (not owned).
    static Device& current();  // throws std::logic_error when none is set
    static Device* currentOrNull();
    static void setCurrent(Device* d);
};

struct DeviceConfig {
    std::string name;      // empty: the host name
    int memoryMB = 0;      // 0: read from the OS
    std::string packageId;
};

// The real machine: memory from /proc/meminfo, name from the settings or the host name.
class SystemDevice : public Device {
public:
    explicit SystemDevice(DeviceConfig config);
    int systemMemoryMB() const override;
    std::string deviceName() const override;
    std::string packageId() const override { return config_.packageId; }
    void quit() override;

    // MemTotal of a /proc/meminfo text, in MB; 0 when absent.
    static int parseMemInfoMB(const std::string& text);

private:
    DeviceConfig config_;
};

// A device made up by a test.
class FakeDevice : public Device {
public:
    int memoryMB = 4096;
    std::string name = "test-device";
    std::string package = "com.example.roadblaze";
    int quitCalls = 0;
    int systemMemoryMB() const override { return memoryMB; }
    std::string deviceName() const override { return name; }
    std::string packageId() const override { return package; }
    void quit() override;
};

}  // namespace rb
