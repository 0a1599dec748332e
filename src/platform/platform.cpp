/*
 * Builds the process-wide services around one engine and takes them down again. The constructor
 * installs the services through static setters and only then makes the engine, which hooks their
 * per-frame work into its phases. The physics setup is remembered, so an engine made later gets a
 * world configured the same way. Teardown ends the engine while the services it may call are still
 * installed.
 */
#include "platform/platform.h"

#include <exception>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/vibration.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/net/web_request.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_library.h"
#include "platform/services/analytics.h"
#include "platform/services/link.h"
#include "platform/ui/screen.h"

namespace rb {

// The render backend has to be installed before makeEngine(), since installWorld() asks it whether
// frames are drawn.
Platform::Platform(PlatformOptions options)
    : prefs_(options.prefs ? std::move(options.prefs) : Prefs::open(":memory:")),
      device_(options.device ? std::move(options.device) : std::make_unique<FakeDevice>()),
      physicsSetup_(std::move(options.physics)) {
    Prefs::setCurrent(prefs_.get());
    Device::setCurrent(device_.get());
    if (options.seed) Random::seed(*options.seed);
    Input::reset();
    Screen::setSize(options.screenWidth, options.screenHeight);
    AudioListener::reset();
    Vibration::reset();
    AudioBackend::install(options.audio);
    RenderBackend::install(options.render);
    HttpBackend::install(options.http);
    if (!options.analytics) ownAnalytics_ = std::make_unique<MemoryAnalytics>();
    AnalyticsService::install(options.analytics ? options.analytics : ownAnalytics_.get());
    LinkOpener::setHeadless(options.headless);
    makeEngine();
}

// Leaves no engine behind, so engine() and physics() must not be called afterwards unless
// restartEngine() has made a new one.
bool Platform::finish() {
    // Objects go first: their destroy steps may still play, draw or write the profile.
    engine_.reset();
    return prefs_->save();
}

Platform::~Platform() {
    engine_.reset();  // first, as in finish()
    LinkOpener::setHeadless(true);
    ShaderLibrary::clear();
    RenderSettings::setGlobalTextureMipmapLimit(0);
    AnalyticsService::install(nullptr);
    HttpBackend::install(nullptr);
    RenderBackend::install(nullptr);
    AudioBackend::install(nullptr);
    Vibration::setHandler({});
    Vibration::reset();
    AudioListener::reset();
    Screen::setSize(Screen::defaultWidth, Screen::defaultHeight);
    Input::reset();
    Time::setTimeScale(1.f);
    // Switched on before the save below, so that a failure there can be logged.
    Log::setEnabled(true);
    Device::setCurrent(nullptr);
    // An exception that left the destructor would end the process.
    try {
        prefs_->save();
    } catch (const std::exception& e) {
        Log::error(std::string("The profile could not be saved: ") + e.what());
    }
    Prefs::setCurrent(nullptr);
}

void Platform::makeEngine() {
    engine_ = std::make_unique<Engine>();
    // Finished web requests enter the frame with the other platform events, before any step.
    engine_->addHook(FramePhase::PlatformEvents, [] {
        // The backends are looked up on each call, not captured, so one installed later is pumped
        // too.
        HttpBackend::current().pump();
        AudioBackend::current().pump();
        AnalyticsService::current().pump(Time::unscaledTimePrecise());
    });
    // The store commits the writes of each frame in one transaction, once the frame is done.
    engine_->addHook(FramePhase::FrameEnd, [this] { prefs_->commitFrame(); });
    if (physicsSetup_) installWorld();
}

void Platform::installWorld() {
    auto world = std::make_unique<PhysicsWorld>();
    // Poses for drawing between steps are kept only where frames are drawn.
    world->setKeepPoses(RenderBackend::drawing());
    // The optional says whether there is a world, the function inside how to set it up; an empty
    // function gives a world without further setup. It runs once for each engine, so it must bear
    // repeated calls.
    if (*physicsSetup_) (*physicsSetup_)(*world);
    engine_->setPhysics(std::move(world));
}

PhysicsWorld* Platform::physics() const { return dynamic_cast<PhysicsWorld*>(engine_->physics()); }

PhysicsWorld& Platform::enablePhysics(std::function<void(PhysicsWorld&)> configure) {
    // When a setup is already stored, `configure` is ignored and the existing world returned.
    if (!physicsSetup_) {
        physicsSetup_ = std::move(configure);
        installWorld();
    }
    return *physics();
}

Engine& Platform::restartEngine() {
    // Without this, makeEngine() would construct the new engine while the old one still lived.
    // References taken from engine() end here.
    engine_.reset();
    makeEngine();
    return *engine_;
}

}  // namespace rb
