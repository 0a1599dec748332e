#include "app/script_player.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_layout.h"

namespace rb::app {
namespace {

[[noreturn]] void fail(const std::string& file, int line, const std::string& problem) {
    throw DataError(file + ": line " + std::to_string(line) + ": " + problem);
}

bool isNumber(const nlohmann::json& j) { return j.is_number() && !j.is_boolean(); }

bool readDown(const nlohmann::json& obj, const std::string& file, int line) {
    if (!obj.contains("down")) return true;
    if (!obj["down"].is_boolean()) fail(file, line, "\"down\" must be true or false");
    return obj["down"].get<bool>();
}

std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        path.remove_prefix(slash + 1);
    }
}

// The object is named by the last part and its parents, nearest first, by the parts before.
bool matchesPath(const GameObject& obj, const std::vector<std::string_view>& parts) {
    const Transform* t = &obj.transform();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!t || t->gameObject().name() != *it) return false;
        t = t->parent();
    }
    return true;
}

}  // namespace

ScriptPlayer ScriptPlayer::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw DataError(path + ": cannot read file");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

ScriptPlayer ScriptPlayer::parse(const std::string& text, const std::string& file) {
    ScriptPlayer p;
    p.file_ = file;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json obj;
        try {
            obj = nlohmann::json::parse(raw);
        } catch (const nlohmann::json::parse_error& e) {
            fail(file, line, std::string("syntax error at column ") + std::to_string(e.byte));
        }
        if (!obj.is_object()) fail(file, line, "each line must be a JSON object");
        if (!obj.contains("t") || !isNumber(obj["t"])) fail(file, line, "\"t\" (seconds) is missing or not a number");
        ScriptAction a;
        a.line = line;
        a.t = obj["t"].get<double>();
        if (!(a.t >= 0)) fail(file, line, "\"t\" must be 0 or more");

        int actions = 0;
        for (const char* k : {"click", "key", "touch", "tilt", "quit"}) actions += obj.contains(k) ? 1 : 0;
        if (actions != 1) fail(file, line, "needs exactly one of \"click\", \"key\", \"touch\", \"tilt\", \"quit\"");

        if (obj.contains("click")) {
            const auto& b = obj["click"];
            if (!b.is_string()) fail(file, line, "\"click\" must be a button name");
            a.kind = ScriptAction::Kind::Click;
            a.button = b.get<std::string>();
            for (std::string_view part : splitPath(a.button))
                if (part.empty()) fail(file, line, "\"click\" must be a button name or a path \"Parent/Name\"");
        } else if (obj.contains("key")) {
            if (!obj["key"].is_string()) fail(file, line, "\"key\" must be a key name");
            auto k = keyFromName(obj["key"].get<std::string>());
            if (!k) fail(file, line, "unknown key \"" + obj["key"].get<std::string>() + "\"");
            a.kind = ScriptAction::Kind::Key;
            a.key = *k;
            a.down = readDown(obj, file, line);
        } else if (obj.contains("touch")) {
            const auto& pt = obj["touch"];
            if (!pt.is_array() || pt.size() != 2 || !isNumber(pt[0]) || !isNumber(pt[1]))
                fail(file, line, "\"touch\" must be [x, y] in pixels");
            a.kind = ScriptAction::Kind::Touch;
            a.point = {pt[0].get<float>(), pt[1].get<float>()};
            a.down = readDown(obj, file, line);
        } else if (obj.contains("tilt")) {
            if (!isNumber(obj["tilt"])) fail(file, line, "\"tilt\" must be a number from -1 to 1");
            a.kind = ScriptAction::Kind::Tilt;
            a.tilt = obj["tilt"].get<float>();
            if (a.tilt < -1.f || a.tilt > 1.f) fail(file, line, "\"tilt\" must be a number from -1 to 1");
        } else {
            if (!obj["quit"].is_boolean()) fail(file, line, "\"quit\" must be true");
            if (!obj["quit"].get<bool>()) continue;
            a.kind = ScriptAction::Kind::Quit;
        }
        p.actions_.push_back(a);
    }
    std::stable_sort(p.actions_.begin(), p.actions_.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.t < y.t; });
    return p;
}

std::optional<std::string> ScriptPlayer::click(const ScriptAction& a) {
    const std::string where = file_ + ": line " + std::to_string(a.line) + ": ";
    Engine* engine = Engine::currentOrNull();
    if (!engine) return where + "no active button named \"" + a.button + "\"";
    const std::vector<std::string_view> parts = splitPath(a.button);
    // Drawn last is on top: that one a finger would reach.
    std::vector<UiElement> elements;
    collectUiElements(*engine, elements);
    const UiElement* target = nullptr;
    for (auto it = elements.rbegin(); it != elements.rend() && !target; ++it) {
        const Button* b = it->object->getComponent<Button>();
        if (b && b->isActiveAndEnabled() && matchesPath(*it->object, parts)) target = &*it;
    }
    if (!target) {
        // An active button outside every canvas cannot be reached either, but say why.
        bool exists = false;
        engine->forEachObject([&](GameObject& o) {
            const Button* b = o.getComponent<Button>();
            exists = exists || (b && b->isActiveAndEnabled() && !o.destroyRequested() && matchesPath(o, parts));
        });
        return where + (exists ? "button \"" + a.button + "\" is not on screen"
                               : "no active button named \"" + a.button + "\"");
    }
    const Rect visible = target->visibleRect();
    if (visible.empty()) return where + "button \"" + a.button + "\" is not on screen";
    if (!EventSystem::current()) return where + "no EventSystem to deliver the click on \"" + a.button + "\"";
    const glm::vec2 p = visible.center();
    Input::touchDown(0, p);
    pendingRelease_ = p;
    Log::info("Script: click " + a.button);
    return std::nullopt;
}

ScriptStatus ScriptPlayer::apply(double realTime) {
    ScriptStatus status;
    if (error_) {
        status.error = error_;
        return status;
    }
    if (pendingRelease_) {
        Input::touchUp(0, *pendingRelease_);
        pendingRelease_.reset();
    }
    while (next_ < actions_.size() && actions_[next_].t <= realTime + 1e-9 && !pendingRelease_) {
        const ScriptAction& a = actions_[next_++];
        switch (a.kind) {
            case ScriptAction::Kind::Key: Input::setKey(a.key, a.down); break;
            case ScriptAction::Kind::Touch:
                if (a.down)
                    Input::touchDown(0, a.point);
                else
                    Input::touchUp(0, a.point);
                break;
            case ScriptAction::Kind::Tilt: Input::setAccelerationX(a.tilt); break;
            case ScriptAction::Kind::Click:
                if ((error_ = click(a))) {
                    status.error = error_;
                    return status;
                }
                break;
            case ScriptAction::Kind::Quit:
                Log::info("Script: quit");
                status.quit = true;
                break;
        }
    }
    return status;
}

}  // namespace rb::app
