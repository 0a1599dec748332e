#include "app/app.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/autoplay.h"
#include "app/interrupt_watch.h"
#include "art/art.h"
#include "app/screenshots.h"
#include "app/script_player.h"
#include "app/test_ad_screen.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/profile/game_data.h"
#include "game/statics.h"
#include "platform/backends/curl/curl_http_backend.h"
#include "platform/backends/gl/gl_render_backend.h"
#include "platform/backends/openal/openal_backend.h"
#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/render/render_backend.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/window.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"
#include "platform/store/profile_lock.h"
#include "platform/ui/screen.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::app {
namespace fs = std::filesystem;

namespace {

// Stands for refusals up to and including a log file that cannot be opened; failures from the
// profile onwards return 1 instead.
constexpr int kBadInput = 2;

// Writes straight to stderr because the log has no sinks of this run yet, and hands back the code
// so that a caller can refuse in one return statement.
int badInput(const std::string& message) {
    std::cerr << "roadblaze: " << message << "\n";
    return kBadInput;
}

// CLI11's own range checks let "nan" through (every comparison with it is false) and spell an open
// upper bound as the largest double in full, 300 digits long.
CLI::Validator numberIn(double least, double most, bool whole, const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, v);
            const bool ok = ec == std::errc() && stop == end && std::isfinite(v) && v >= least && v <= most &&
                            (!whole || v == std::floor(v));
            return ok ? std::string() : "expected " + what + ", not " + text;
        },
        what);
}

// An empty value would quietly mean the default: `--profile "$P"` with P unset would play on the
// player's own profile.
CLI::Validator notEmpty(const std::string& what) {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? std::string("expected a value, not nothing") : std::string(); },
        what);
}

// Follows the kernel's link to the running binary, so the answer does not depend on the working
// directory. If the link cannot be read the path is empty, and what is built on it becomes
// relative to the working directory.
fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}


// What the run reads from outside, kept together. The frame hooks reach the script by reference,
// so this has to outlive the platform.
struct Run {
    Options opt;
    game::GameData data;
    std::optional<ScriptPlayer> script;
};

}  // namespace

namespace {

// HOME, else the account's own home: a session started without HOME (a service, `env -i`) would
// otherwise keep its profile wherever the game happened to be started from.
fs::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        fs::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    return {};
}

}  // namespace

std::string defaultProfilePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    // A relative one is invalid by the XDG rules: it would put the profile wherever the game is
    // started from.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const fs::path home = homeDir(); !home.empty()) {
        base = home / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "roadblaze" / "profile.sqlite3").string();
}

// Expects the data in a share folder beside the binary's own: /usr/bin/roadblaze looks in
// /usr/share/roadblaze/data. Finding catalogue.json there decides it; otherwise the folder fixed
// at build time is used. Errors from the lookup are not reported, they only lead to that fallback.
std::string defaultDataDir() {
    std::error_code ec;
    fs::path installed = executableDir() / ".." / "share" / "roadblaze" / "data";
    if (fs::is_regular_file(installed / "catalogue.json", ec)) return fs::weakly_canonical(installed, ec).string();
    return RB_SOURCE_DATA_DIR;
}

int run(int argc, char** argv) {
    CLI::App cli{"Roadblaze: an endless highway racer.", "roadblaze"};
    Options opt;
    cli.add_flag("--headless", opt.headless, "No window, no audio device, no GL; the same scenes with null backends");
    cli.add_option("--profile", opt.profile, "Profile file (default $XDG_DATA_HOME/roadblaze/profile.sqlite3)")
        ->check(notEmpty("PATH"));
    cli.add_option("--data", opt.dataDir, "Data folder with catalogue.json, tuning.json, settings.json")
        ->check(notEmpty("DIR"));
    cli.add_option("--settings", opt.settings, "Settings file (default <data>/settings.json)")->check(notEmpty("FILE"));
    // CLI11 reads "-1" and numbers past 2^64 as the largest seed, so that every such typo replays one run.
    cli.add_option("--seed", opt.seed, "Seed of the random generator (random when absent)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                std::uint64_t v = 0;
                const char* end = text.data() + text.size();
                const auto [stop, ec] = std::from_chars(text.data(), end, v);
                return ec == std::errc() && stop == end && !text.empty()
                           ? std::string()
                           : "expected a whole number from 0 to 18446744073709551615, not " + text;
            },
            "seed"));
    cli.add_option("--dt", opt.dt, "Fixed frame time in seconds (default 1/60 headless)")
        ->check(numberIn(1e-6, 0.1, false, "seconds from 0.000001 to 0.1"));
    cli.add_option("--frames", opt.frames, "Stop after this many frames")
        ->check(numberIn(1, 9e18, true, "a whole number of frames above 0"));
    cli.add_option("--seconds", opt.seconds, "Stop after this many seconds of frame time")
        ->check(numberIn(std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), false,
                         "seconds above 0"));
    cli.add_option("--log", opt.logFile, "Write every log line to FILE as LEVEL<TAB>text")->check(notEmpty("FILE"));
    cli.add_option("--script", opt.script, "Play timed input actions from FILE (JSON lines)")->check(notEmpty("FILE"));
    std::string autoplayText, botText = "careful";
    CLI::Option* autoplayOption = cli.add_option("--autoplay", autoplayText,
                   "Reach a run through the menus and drive it with the bot: mission:N, challenge:N, endless-oneway, "
                   "endless-twoway, free; or garage:N to buy and choose car N")
        ->check(notEmpty("PLAN"));
    cli.add_option("--bot", botText,
                   "How the bot drives: careful (default), reckless, or none (it only starts the run; --script or "
                   "the player drives)")
        ->check(CLI::IsMember({"careful", "reckless", "none"}))
        ->needs(autoplayOption);  // alone it would drive nothing and say nothing
    int width = 1280, height = 720;
    bool fullscreen = false;
    cli.add_option("--width", width, "Window width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_flag("--fullscreen", fullscreen, "Fill the screen");
    std::vector<std::string> shotPaths;
    std::vector<double> shotTimes;
    cli.add_option("--screenshot", shotPaths, "Save the frame drawn at the matching --at time as a PNG (repeatable)");
    cli.add_option("--at", shotTimes, "Seconds of frame time of the matching --screenshot (repeatable)");
    cli.set_version_flag("--version", std::string("roadblaze ") + RB_VERSION);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << cli.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        return badInput(e.what());
    }

    std::string shotError;
    std::optional<Screenshots> screenshots = Screenshots::make(shotPaths, shotTimes, shotError);
    if (!screenshots) return badInput(shotError);
    if (!screenshots->empty() && opt.headless)
        return badInput("--screenshot needs a window: a headless run draws nothing");

    std::optional<AutoplayPlan> plan;
    if (!autoplayText.empty()) {
        plan = AutoplayPlan::parse(autoplayText);
        if (!plan)
            return badInput("--autoplay: \"" + autoplayText +
                            "\" is not a plan (mission:N, challenge:N, endless-oneway, endless-twoway, free, garage:N)");
    }

    // Everything the run reads is checked before anything is written.
    if (opt.dataDir.empty()) opt.dataDir = defaultDataDir();
    if (opt.settings.empty()) opt.settings = opt.dataDir + "/settings.json";
    if (opt.profile.empty()) opt.profile = defaultProfilePath();
    std::error_code ec;
    if (!fs::is_directory(opt.dataDir, ec)) return badInput(opt.dataDir + ": data folder not found");
    if (fs::is_directory(opt.profile, ec)) return badInput(opt.profile + ": the profile must be a file, not a folder");

    Run r;
    r.opt = opt;
    try {
        r.data = game::GameData::load(opt.dataDir, opt.settings);
        if (!opt.script.empty()) r.script = ScriptPlayer::load(opt.script);
    } catch (const DataError& e) {
        return badInput(e.what());
    }
    if (plan) {
        const auto& cat = r.data.catalogue;
        const int limit = plan->kind == AutoplayPlan::Kind::Mission     ? static_cast<int>(cat.missions.MissionObjects.size())
                          : plan->kind == AutoplayPlan::Kind::Challenge ? static_cast<int>(cat.challenges.ChallengeMode.size())
                          : plan->kind == AutoplayPlan::Kind::Garage    ? static_cast<int>(cat.cars.size())
                                                                        : 1;
        if (plan->index >= limit)
            return badInput(fmt::format("--autoplay: {} is out of range (0 to {})", autoplayText, limit - 1));
    }

    // The log is truncated when it opens and a picture replaces its file: named after the profile
    // or its journal, either would wipe it.
    const auto profileFileAt = [&](const std::string& path) -> std::optional<std::string> {
        const fs::path p = fs::weakly_canonical(path, ec);
        for (const std::string& file : {opt.profile, opt.profile + "-wal", opt.profile + "-shm"})
            if (p == fs::weakly_canonical(file, ec)) return file;
        return std::nullopt;
    };
    for (const std::string& shot : shotPaths)
        if (const auto file = profileFileAt(shot))
            return badInput(shot + ": --screenshot names the profile " + *file + ", which it would overwrite");
    // The event log sits beside the profile. It is appended to and its id and queue files are
    // replaced: should one of them be the profile, the first event would damage it.
    const std::string analyticsFile =
        (fs::path(opt.profile).parent_path() / r.data.settings.analyticsFile).string();
    for (const std::string& written : AnalyticsSink::writtenFiles(analyticsFile))
        if (const auto file = profileFileAt(written))
            return badInput(opt.settings + ": /analyticsFile: the event log's file " + written + " is the profile " +
                            *file + ", which it would damage");
    std::shared_ptr<LogSink> fileSink;
    if (!opt.logFile.empty()) {
        if (const auto file = profileFileAt(opt.logFile))
            return badInput(opt.logFile + ": --log names the profile " + *file + ", which it would overwrite");
        try {
            fileSink = makeFileLogSink(opt.logFile);
        } catch (const std::exception& e) {
            return badInput(opt.logFile + ": cannot write the log file (" + e.what() + ")");
        }
    }
    Log::clearSinks();
    Log::addSink(makeConsoleLogSink());
    if (fileSink) Log::addSink(fileSink);

    std::unique_ptr<Prefs> prefs;
    // Outlives the store, which the platform below owns and closes first.
    std::unique_ptr<ProfileLock> profileLock;
    const bool onDisk = opt.profile != ":memory:";
    try {
        // Taken before the store opens the file, so that a game refused here has not touched it;
        // a profile whose folder is still to be made is locked once the store has made it.
        if (onDisk) profileLock = ProfileLock::acquire(opt.profile, /*quiet=*/true);
        prefs = Prefs::open(opt.profile);
        if (onDisk && !profileLock->held()) profileLock = ProfileLock::acquire(opt.profile);
    } catch (const ProfileError& e) {
        Log::error(e.what());
        Log::flush();
        return 1;
    }

    std::unique_ptr<Window> window;
    // The sprites are painted on a worker while the window and its renderer come up.
    std::future<std::shared_ptr<const SpriteAtlas>> sprites;
    if (!opt.headless) sprites = std::async(std::launch::async, [] { return art::spriteAtlas(); });
    if (!opt.headless) {
        std::string why;
        Window::Config wc;
        wc.width = width;
        wc.height = height;
        wc.fullscreen = fullscreen;
        wc.icon = art::spriteImage("icon");
        window = Window::open(wc, why);
        if (!window && !screenshots->empty()) {
            Log::error("No window for the screenshots (" + why + ")");
            Log::flush();
            return 1;
        }
        if (!window) Log::warning("No window (" + why + "); running headless");
    }
    // The picture goes with the window too.
    std::unique_ptr<GlRenderBackend> renderer;
    if (window) {
        try {
            renderer = std::make_unique<GlRenderBackend>(GlRenderOptions{window->glProcLoader(), {}});
            renderer->setSpriteAtlas(sprites.get());
            std::vector<std::shared_ptr<const Mesh>> meshes;
            for (std::string_view name : art::meshNames()) meshes.push_back(art::mesh(name));
            renderer->preload(meshes);
        } catch (const std::exception& e) {
            Log::error(std::string("The renderer cannot start: ") + e.what());
            Log::flush();
            return 1;
        }
    }
    // Sound goes with the window: a headless run has no device, so it stays a pure function of
    // its inputs.
    std::unique_ptr<OpenAlBackend> audio;
    if (window) audio = OpenAlBackend::open();
    // The clips are made in code when first heard; with a device, make them all now on a worker
    // while the splash shows, so the first tune does not stall a frame.
    std::vector<std::shared_ptr<AudioClip>> clips;
    std::jthread clipMaker;
    if (audio) {
        for (std::string_view name : art::clipNames()) clips.push_back(art::clip(name));
        clipMaker = std::jthread([&clips] {
            for (const auto& c : clips) c->samples();
        });
    }
    InterruptWatch interrupts;

    // Headless frames are a fixed step so that a run is a function of its inputs.
    const double dt = opt.dt ? *opt.dt : 1.0 / 60.0;
    long long frameLimit = -1;
    // A bot run that nothing ends (free mode) still ends.
    if (plan && !opt.frames && !opt.seconds) opt.seconds = 600.0;
    if (opt.frames) frameLimit = *opt.frames;
    if (opt.seconds) {
        // A limit past any frame count stays a limit instead of overflowing into none.
        const long long bySeconds = std::llround(std::min(*opt.seconds / dt, 9e18));
        frameLimit = frameLimit < 0 ? bySeconds : std::min(frameLimit, bySeconds);
    }

    // The ad network named in the settings; it outlives every scene.
    std::unique_ptr<AdNetwork> adNetwork = game::makeAdNetwork(r.data.settings);
    game::VorpexAdController::setNetwork(adNetwork.get());
    game::resetGameStatics();

    // Web requests go out in every run, headless too; nothing in the simulation waits on them,
    // and whatever still runs at the end is abandoned on the way out.
    const auto& net = r.data.settings.http;
    std::unique_ptr<CurlHttpBackend> http;
    try {
        http = std::make_unique<CurlHttpBackend>(HttpConfig{net.connectTimeoutSeconds, net.totalTimeoutSeconds,
                                                            static_cast<std::size_t>(net.maxReplyBytes)});
    } catch (const std::exception& e) {
        Log::error(std::string("No web requests in this run: ") + e.what());
    }
    AnalyticsSink analytics({.file = analyticsFile, .endpoint = r.data.settings.analyticsEndpoint});

    long long frames = 0;
    double elapsed = 0;
    bool scriptFailed = false;
    bool autoplayFailed = false;
    bool profileSaved = true;
    std::string summary;
    {
        const auto& dev = r.data.settings.device;
        PlatformOptions po;
        po.prefs = std::move(prefs);
        po.device = std::make_unique<SystemDevice>(DeviceConfig{dev.name, dev.memoryMB, r.data.settings.packageId});
        po.screenWidth = window ? window->width() : width;
        po.screenHeight = window ? window->height() : height;
        po.seed = opt.seed ? *opt.seed : std::random_device{}();
        po.headless = !window;
        po.audio = audio.get();
        po.render = renderer.get();
        po.physics = [](PhysicsWorld& world) { scenes::configureLayers(world); };
        po.http = http.get();
        po.analytics = &analytics;
        Platform platform(std::move(po));
        Engine& engine = platform.engine();
        std::optional<Autoplay> autoplay;
        if (plan) autoplay.emplace(engine, r.data, *plan,
                                   botText == "reckless" ? BotStyle::Reckless
                                   : botText == "none"   ? BotStyle::None
                                                         : BotStyle::Careful);
        engine.setBuildList(scenes::buildList(r.data));
        engine.addHook(FramePhase::PlatformEvents, [&] {
            Input::beginFrame();
            if (window) {
                if (!window->pumpEvents()) engine.quit();
                Screen::setSize(window->width(), window->height());
            }
            if (r.script) {
                ScriptStatus st = r.script->apply(Time::unscaledTimePrecise());
                if (st.error) {
                    Log::error(*st.error);
                    scriptFailed = true;
                    engine.quit();
                } else if (st.quit) {
                    engine.quit();
                }
            }
            if (autoplay) autoplay->drive();
        });
        if (autoplay)
            engine.addHook(FramePhase::FrameEnd, [&] {
                autoplay->observe();
                if (autoplay->finished()) engine.quit();
            });
        std::optional<TestAdScreen> adScreen;
        // What the drawing cost, told once the run ends.
        struct {
            long long frames = 0;
            double calls = 0, triangles = 0, gpuMs = 0;
            int maxCalls = 0;
        } drawn;
        if (window) {
            if (auto* test = dynamic_cast<TestAdNetwork*>(adNetwork.get())) {
                // A test ad on screen waits for its close button once its countdown ends, as a
                // phone's ad does; the bot presses it as a player would.
                test->setCloseByItself(false);
                adScreen.emplace(engine, *test);
                if (autoplay) autoplay->closeTestAds(test);
                // On a phone an ad is another app's view over the game, which loses the player
                // meanwhile: a run pauses and the sound holds.
                engine.addHook(FramePhase::PlatformEvents, [test] { Input::setCovered(test->shownAd().has_value()); });
            }
            engine.addHook(FramePhase::Render, [&] {
                if (adScreen) adScreen->update();
                // A minimised or hidden window shows nothing: drawing for nobody would only burn
                // the battery. The frame pacing still holds the loop to the display's rate. A
                // picture asked for is still drawn: it is seen, only later.
                if (!window->visible() && !screenshots->due(Time::unscaledTimePrecise())) return;
                RenderBackend::current().render(engine, window->drawableWidth(), window->drawableHeight());
                screenshots->capture(RenderBackend::current(), Time::unscaledTimePrecise());
                window->present();
                const RenderStats st = RenderBackend::current().stats();
                ++drawn.frames;
                drawn.calls += st.drawCalls;
                drawn.triangles += static_cast<double>(st.triangles);
                drawn.gpuMs += st.gpuMilliseconds;
                drawn.maxCalls = std::max(drawn.maxCalls, st.drawCalls);
            });
        }
        engine.loadSceneNow(0);
        if (window) window->frameSeconds();
        const double secondsLimit = opt.seconds ? *opt.seconds : -1;
        auto paceUntil = std::chrono::steady_clock::now();
        while (!engine.quitRequested() && !interrupts.interrupted() && (frameLimit < 0 || frames < frameLimit || window)) {
            double frameDt = dt;
            if (window) {
                if (opt.frames && frames >= *opt.frames) break;
                if (secondsLimit > 0 && elapsed >= secondsLimit) break;
                frameDt = opt.dt ? *opt.dt : window->frameSeconds();
                // The device plays in real time: a fixed step keeps pace with it, so what is
                // heard is what is simulated.
                if (opt.dt && audio) {
                    paceUntil += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(*opt.dt));
                    // Time the process did not run (stopped, suspended, a long stall) is not made
                    // up: the device did not play either, and catching up would fast-forward.
                    const auto now = std::chrono::steady_clock::now();
                    if (now - paceUntil > std::chrono::milliseconds(100)) paceUntil = now;
                    std::this_thread::sleep_until(paceUntil);
                }
            }
            engine.runFrame(static_cast<float>(frameDt));
            // The engine caps a long frame's step (a stall, a busy machine): --seconds counts the
            // frame time that ran, as --at does, so a stall cannot end the run before a picture.
            elapsed += std::min(frameDt, static_cast<double>(Engine::maxDeltaTime));
            ++frames;
        }
        if (interrupts.interrupted()) Log::info("Interrupted; saving the profile");
        if (autoplay) {
            summary = autoplay->summary(frames);
            autoplayFailed = autoplay->failure().has_value();
        }
        if (drawn.frames > 0) {
            const double n = static_cast<double>(drawn.frames);
            Log::info(fmt::format("Drew {} frames: {:.0f} draw calls and {:.0f} triangles a frame ({} calls at most), "
                                  "{:.2f} ms of GPU time a frame",
                                  drawn.frames, drawn.calls / n, drawn.triangles / n, drawn.maxCalls, drawn.gpuMs / n));
        }
        Log::info(fmt::format("Stopped after {} frames ({:.2f} s) in scene \"{}\"", frames, Time::unscaledTimePrecise(),
                              engine.activeScene().name()));
        // The store has already said what it could not write; the exit code must say it too.
        profileSaved = platform.finish();
    }
    game::resetGameStatics();
    game::VorpexAdController::setNetwork(nullptr);
    std::cerr << fmt::format("roadblaze: {} run of {} frames ({:.2f} s of frame time), profile {}\n",
                             window ? "window" : "headless", frames, elapsed, opt.profile);
    if (!summary.empty()) std::cout << summary << std::endl;
    bool shotsFailed = screenshots->failed() > 0;
    for (const std::string& path : screenshots->missed()) {
        Log::error("Screenshot " + path + " was not taken: the run ended before its time");
        shotsFailed = true;
    }
    Log::flush();
    Log::clearSinks();
    return scriptFailed || shotsFailed || autoplayFailed || !profileSaved ? 1 : 0;
}

}  // namespace rb::app
