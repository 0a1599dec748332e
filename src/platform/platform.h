#pragma once
// The engine layer's process-wide services, installed in one fixed order and removed in the
// reverse: the store, the device, the random generator, input and screen, the audio listener
// and backend, the render backend, the HTTP backend, analytics and link opening, and last the engine with
// its physics world (finished web requests come in at its first platform-events hook; the
// store's commit is its first end-of-frame hook). On the way out the render
// quality, the warmed shader list, the time scale and the log switch go back to their first
// values. The app and every test fixture make one of these instead of setting globals one by
// one; nothing set through it outlives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"

namespace rb {

class AnalyticsService;
class AudioBackend;
class HttpBackend;
class PhysicsWorld;
class RenderBackend;

struct PlatformOptions {
    std::unique_ptr<Prefs> prefs{};    // null: a profile in memory
    std::unique_ptr<Device> device{};  // null: a FakeDevice
    AudioBackend* audio = nullptr;   // not owned; null: the null backend
    RenderBackend* render = nullptr; // not owned; null: the null backend
    HttpBackend* http = nullptr;     // not owned; null: the offline backend
    AnalyticsService* analytics = nullptr;  // not owned; null: a fresh in-memory recorder
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::optional<std::uint64_t> seed{};  // none: the generator keeps its state
    bool headless = true;               // links are only logged
    // With a value, the engine gets a physics world set up by it (layers and their matrix).
    std::optional<std::function<void(PhysicsWorld&)>> physics{};
};

class Platform {
public:
    explicit Platform(PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Engine& engine() { return *engine_; }
    Prefs& prefs() { return *prefs_; }
    Device& device() { return *device_; }
    // Null while the engine has no world.
    PhysicsWorld* physics() const;

    // Gives the engine a physics world set up by `configure`, if it has none yet; later engines
    // made by restartEngine() get one too.
    PhysicsWorld& enablePhysics(std::function<void(PhysicsWorld&)> configure = {});
    // The way out: ends the engine (its objects' destroy steps may still write the profile) and
    // saves the profile. False when some writes could not reach the file; they are lost once
    // the platform goes. The destructor does the same when this was not called.
    bool finish();
    // Ends the engine with every object and makes a fresh one, as a new process would have;
    // everything else stays installed.
    Engine& restartEngine();

private:
    void makeEngine();
    void installWorld();

    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<AnalyticsService> ownAnalytics_;
    std::optional<std::function<void(PhysicsWorld&)>> physicsSetup_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace rb
