/*
 * Checks that the device takes memory, name and package id from its settings, and asks the
 * operating system when the memory setting is 0 or the name is empty. Quitting goes through the
 * current device to the engine.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/device.h"

namespace rb {
namespace {

TEST(DeviceTest, MemoryComesFromTheSettingOrTheOs) {
    // The figure is in kB and is divided by 1024: 3072000 / 1024 = 3000.
    EXPECT_EQ(SystemDevice::parseMemInfoMB("MemTotal:        3072000 kB\nMemFree: 1 kB\n"), 3000);
    EXPECT_EQ(SystemDevice::parseMemInfoMB("MemFree: 10 kB\nMemTotal: 1048576 kB\n"), 1024);
    EXPECT_EQ(SystemDevice::parseMemInfoMB("nothing here"), 0);

    EXPECT_EQ(SystemDevice({"", 777, "pkg"}).systemMemoryMB(), 777);
    EXPECT_GT(SystemDevice({"", 0, "pkg"}).systemMemoryMB(), 0);
}

TEST(DeviceTest, NameIsTheSettingElseTheHostName) {
    EXPECT_EQ(SystemDevice({"Pixel Test", 0, "pkg"}).deviceName(), "Pixel Test");
    // The zeroed last byte ends the name even if the call fills the rest.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(SystemDevice({"", 0, "pkg"}).deviceName(), host);
    EXPECT_EQ(SystemDevice({"", 0, "com.example.game"}).packageId(), "com.example.game");
}

TEST(DeviceTest, QuitEndsTheMainLoop) {
    Engine engine;
    SystemDevice dev({"", 0, "pkg"});
    Device::setCurrent(&dev);
    EXPECT_FALSE(engine.quitRequested());
    Device::current().quit();
    EXPECT_TRUE(engine.quitRequested());
    // The device is a local, so the shared pointer must be cleared before it goes.
    Device::setCurrent(nullptr);
    EXPECT_THROW(Device::current(), std::logic_error);
}

}  // namespace
}  // namespace rb
