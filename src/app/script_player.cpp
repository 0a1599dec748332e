/*
 * Turns a text of one JSON object per line into a list of input actions sorted by time, and feeds
 * them to Input as the time passes. parse() checks every line and throws a DataError naming the
 * file and line, so a badly formed script stops before it plays anything. apply() then takes up
 * the actions that have come due, in order. Clicks and slides look up their target only at that
 * moment and hold finger 0 down until the next call; if the target cannot be pressed, the error is
 * kept and playing stops.
 */
#include "app/script_player.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/button_locator.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"

namespace rb::app {
namespace {

// Does not return, so the checks in parse() can use a value straight after the line that refuses a
// bad one.
[[noreturn]] void fail(const std::string& file, int line, const std::string& problem) {
    throw DataError(file + ": line " + std::to_string(line) + ": " + problem);
}

bool isNumber(const nlohmann::json& j) { return j.is_number() && !j.is_boolean(); }

// Screen points far outside any screen; also keeps the conversion to float defined.
constexpr double kMaxPixels = 1e6;

bool isPixel(const nlohmann::json& j) { return isNumber(j) && std::fabs(j.get<double>()) <= kMaxPixels; }

// Without the field the line is a press; a release has to say "down": false.
bool readDown(const nlohmann::json& obj, const std::string& file, int line) {
    if (!obj.contains("down")) return true;
    if (!obj["down"].is_boolean()) fail(file, line, "\"down\" must be true or false");
    return obj["down"].get<bool>();
}

// Relies on parse() having found exactly one action in the object, so the first match in the table
// is the only one. {"t":1,"click":"Play","down":true} is refused, because a click takes no further
// field.
void checkFields(const nlohmann::json& obj, const std::string& file, int line) {
    struct Takes {
        const char* action;
        std::initializer_list<const char*> fields;
        const char* spelled;
    };
    static const Takes kTakes[] = {
        {"click", {}, "\"t\" and \"click\""},
        {"slide", {"to"}, "\"t\", \"slide\" and \"to\""},
        {"key", {"down"}, "\"t\", \"key\" and \"down\""},
        {"touch", {"down", "finger"}, "\"t\", \"touch\", \"down\" and \"finger\""},
        {"pad", {"down"}, "\"t\", \"pad\" and \"down\""},
        {"focus", {}, "\"t\" and \"focus\""},
        {"tilt", {}, "\"t\" and \"tilt\""},
        {"quit", {}, "\"t\" and \"quit\""},
    };
    for (const Takes& takes : kTakes) {
        if (!obj.contains(takes.action)) continue;
        for (const auto& item : obj.items()) {
            const std::string& field = item.key();
            if (field == "t" || field == takes.action ||
                std::any_of(takes.fields.begin(), takes.fields.end(), [&](const char* f) { return field == f; }))
                continue;
            fail(file, line, "unknown field \"" + field + "\": a \"" + takes.action + "\" line takes " + takes.spelled);
        }
        return;
    }
}

// A touch that has ended may still be in the list; counting it as down would turn a new press into
// a move.
bool fingerIsDown(int finger) {
    return std::any_of(Input::touches().begin(), Input::touches().end(),
                       [finger](const Touch& t) { return t.fingerId == finger && t.phase != TouchPhase::Ended; });
}

}  // namespace

// The path is handed to parse() as well, for its error messages.
ScriptPlayer ScriptPlayer::load(const std::string& path) {
    // A pipe will do (a script made on the fly); the size limit ends one that never does.
    return loadGuarded(path, [&] { return parse(readDataFile(path, /*regularOnly=*/false), path); });
}

ScriptPlayer ScriptPlayer::parse(const std::string& text, const std::string& file) {
    ScriptPlayer p;
    p.file_ = file;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Blank lines are counted before they are skipped, so the numbers in messages match the
        // file as an editor shows it.
        ++line;
        // The "\r" lets an empty line of a file with Windows line ends count as blank.
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        JsonFault fault;
        std::optional<nlohmann::json> parsed = tryParseJson(raw, fault);
        if (!parsed) {
            throw DataError(file + ": line " + std::to_string(line) + ", column " + std::to_string(fault.column) +
                            ": " + fault.problem);
        }
        const nlohmann::json& obj = *parsed;
        if (!obj.is_object()) fail(file, line, "each line must be a JSON object");
        if (!obj.contains("t") || !isNumber(obj["t"])) fail(file, line, "\"t\" (seconds) is missing or not a number");
        ScriptAction a;
        a.line = line;
        a.t = obj["t"].get<double>();
        if (!(a.t >= 0)) fail(file, line, "\"t\" must be 0 or more");

        int actions = 0;
        // Counts the action names present: a line with both "click" and "key" gives 2 and is
        // refused, as is one with none. The branches below can therefore be in any order, and the
        // last one can only be "quit".
        for (const char* k : {"click", "key", "touch", "tilt", "pad", "focus", "quit", "slide"})
            actions += obj.contains(k) ? 1 : 0;
        if (actions != 1)
            fail(file, line,
                 "needs exactly one of \"click\", \"key\", \"touch\", \"tilt\", \"pad\", \"focus\", \"quit\", "
                 "\"slide\"");
        // A field the line's action does not take would be dropped unseen: {"key":"C","up":true}
        // reads as a press that is never let go.
        checkFields(obj, file, line);

        if (obj.contains("click")) {
            const auto& b = obj["click"];
            if (!b.is_string()) fail(file, line, "\"click\" must be a button name");
            a.kind = ScriptAction::Kind::Click;
            a.button = b.get<std::string>();
            // "Panel//Play" splits into "Panel", "" and "Play" and is refused; an empty name gives
            // one empty part and is refused too. Whether the button exists is not known until the
            // click is played.
            for (std::string_view part : splitButtonPath(a.button))
                if (part.empty()) fail(file, line, "\"click\" must be a button name or a path \"Parent/Name\"");
        } else if (obj.contains("slide")) {
            const auto& b = obj["slide"];
            if (!b.is_string()) fail(file, line, "\"slide\" must be a slider name");
            a.kind = ScriptAction::Kind::Slide;
            a.button = b.get<std::string>();
            for (std::string_view part : splitButtonPath(a.button))
                if (part.empty()) fail(file, line, "\"slide\" must be a slider name or a path \"Parent/Name\"");
            // Required, unlike "down" and "finger", which may be left out. Both ends are allowed.
            if (!obj.contains("to") || !isNumber(obj["to"]) || obj["to"].get<double>() < 0 || obj["to"].get<double>() > 1)
                fail(file, line, "\"to\" must be a number from 0 to 1");
            a.to = obj["to"].get<float>();
        } else if (obj.contains("key")) {
            if (!obj["key"].is_string()) fail(file, line, "\"key\" must be a key name");
            auto k = keyFromName(obj["key"].get<std::string>());
            if (!k) fail(file, line, "unknown key \"" + obj["key"].get<std::string>() + "\"");
            a.kind = ScriptAction::Kind::Key;
            a.key = *k;
            a.down = readDown(obj, file, line);
        } else if (obj.contains("touch")) {
            const auto& pt = obj["touch"];
            if (!pt.is_array() || pt.size() != 2 || !isPixel(pt[0]) || !isPixel(pt[1]))
                fail(file, line, "\"touch\" must be [x, y] in pixels");
            a.kind = ScriptAction::Kind::Touch;
            a.point = {pt[0].get<float>(), pt[1].get<float>()};
            a.down = readDown(obj, file, line);
            if (obj.contains("finger")) {
                const auto& f = obj["finger"];
                // The type test comes first, so a string or 2.0 is turned down before it is read
                // as an int.
                if (!f.is_number_integer() || f.get<int>() < 0 || f.get<int>() > 9)
                    fail(file, line, "\"finger\" must be a whole number from 0 to 9");
                a.finger = f.get<int>();
            }
        } else if (obj.contains("pad")) {
            if (!obj["pad"].is_string()) fail(file, line, "\"pad\" must be a gamepad button name");
            auto b = padButtonFromName(obj["pad"].get<std::string>());
            if (!b) fail(file, line, "unknown gamepad button \"" + obj["pad"].get<std::string>() + "\"");
            a.kind = ScriptAction::Kind::Pad;
            a.pad = *b;
            a.down = readDown(obj, file, line);
        } else if (obj.contains("focus")) {
            if (!obj["focus"].is_boolean()) fail(file, line, "\"focus\" must be true or false");
            a.kind = ScriptAction::Kind::Focus;
            // Focus has no field of its own: `down` true means focus gained, false means focus
            // lost.
            a.down = obj["focus"].get<bool>();
        } else if (obj.contains("tilt")) {
            // Anything but a number becomes 2.0, which is out of range, so the one test below
            // refuses both a wrong type and a wrong value.
            const double tilt = isNumber(obj["tilt"]) ? obj["tilt"].get<double>() : 2.0;
            if (!(tilt >= -1.0 && tilt <= 1.0)) fail(file, line, "\"tilt\" must be a number from -1 to 1");
            a.kind = ScriptAction::Kind::Tilt;
            a.tilt = static_cast<float>(tilt);
        } else {
            if (!obj["quit"].is_boolean()) fail(file, line, "\"quit\" must be true");
            // {"t":5,"quit":false} is valid but does nothing, so no action is stored for it.
            if (!obj["quit"].get<bool>()) continue;
            a.kind = ScriptAction::Kind::Quit;
        }
        p.actions_.push_back(a);
    }
    // Lines may stand in any order, and stable sorting keeps file order for equal times: a key
    // press and its release both at 1.0 stay that way round. apply() needs the rising order, since
    // it stops at the first action not yet due.
    std::stable_sort(p.actions_.begin(), p.actions_.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.t < y.t; });
    return p;
}

// Presses at once and leaves the release to the next apply(), so the press is seen held in
// between. Returns the error text with file and line, or nothing when the press was made; on an
// error no finger is put down.
std::optional<std::string> ScriptPlayer::click(const ScriptAction& a) {
    auto where = locateButton(a.button);
    if (auto* problem = std::get_if<std::string>(&where))
        return file_ + ": line " + std::to_string(a.line) + ": " + *problem;
    const glm::vec2 p = std::get<glm::vec2>(where);
    Input::touchDown(0, p);
    pendingRelease_ = p;
    Log::info("Script: click " + a.button);
    return std::nullopt;
}

// Works as click() does, but the spot pressed on the track is what sets the value: `to` 0.25 on a
// left-to-right slider presses a quarter of the way along.
std::optional<std::string> ScriptPlayer::slide(const ScriptAction& a) {
    auto where = locateSliderPoint(a.button, a.to);
    if (auto* problem = std::get_if<std::string>(&where))
        return file_ + ": line " + std::to_string(a.line) + ": " + *problem;
    const glm::vec2 p = std::get<glm::vec2>(where);
    Input::touchDown(0, p);
    pendingRelease_ = p;
    Log::info("Script: slide " + a.button);
    return std::nullopt;
}

ScriptStatus ScriptPlayer::apply(double realTime) {
    ScriptStatus status;
    // An error is final: each later call reports the same text and plays nothing more.
    if (error_) {
        status.error = error_;
        return status;
    }
    // The release comes before any new action, at the point that was pressed, so the next click
    // can use finger 0 in this same call.
    if (pendingRelease_) {
        Input::touchUp(0, *pendingRelease_);
        pendingRelease_.reset();
    }
    // Plays everything due, so a long frame catches up in one call, except that a click or slide
    // ends the loop until its release. With two clicks at 1.0, the first call presses the first,
    // the next releases it and presses the second, and a third releases that.
    while (next_ < actions_.size() && actions_[next_].t <= realTime + 1e-9 && !pendingRelease_) {
        const ScriptAction& a = actions_[next_++];
        switch (a.kind) {
            case ScriptAction::Kind::Key: Input::setKey(a.key, a.down); break;
            case ScriptAction::Kind::Touch:
                // Two "down" lines for one finger, at [100, 200] and then [150, 200], make a press
                // followed by a drag; only "down": false lifts the finger.
                if (!a.down)
                    Input::touchUp(a.finger, a.point);
                else if (fingerIsDown(a.finger))
                    Input::touchMove(a.finger, a.point);  // a drag: the garage reads the movement
                else
                    Input::touchDown(a.finger, a.point);
                break;
            case ScriptAction::Kind::Pad:
                Input::setPadButton(a.pad, a.down);
                // Some pad buttons also stand for a key; it gets the same state, so it is released
                // together with the button.
                if (const auto k = keyHeldByPad(a.pad)) Input::setKey(*k, a.down);
                break;
            case ScriptAction::Kind::Focus: Input::setFocus(a.down); break;
            case ScriptAction::Kind::Tilt: Input::setAccelerationX(a.tilt); break;
            case ScriptAction::Kind::Slide:
                // The assignment is meant: it stores the result in error_, which is empty on
                // success, and tests it in one go.
                if ((error_ = slide(a))) {
                    status.error = error_;
                    return status;
                }
                break;
            case ScriptAction::Kind::Click:
                if ((error_ = click(a))) {
                    status.error = error_;
                    return status;
                }
                break;
            case ScriptAction::Kind::Quit:
                Log::info("Script: quit");
                // The loop goes on, so actions due at the same time still run. The flag is set
                // only in the call that reaches the quit line, so the caller has to act on it
                // then.
                status.quit = true;
                break;
        }
    }
    return status;
}

}  // namespace rb::app
