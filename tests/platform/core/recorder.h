#pragma once
// A component that writes "<label>.<step>" into a journal for every lifecycle step it receives.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace rb::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    // Frame steps are left out unless asked for, so lifecycle sequences stay readable.
    enum class Frames { None, UpdateOnly, All };
    Recorder(Journal& journal, std::string label, Frames frames = Frames::None)
        : journal_(&journal), label_(std::move(label)), frames_(frames) {}
    Recorder(Journal& journal, std::string label, bool allFrames)
        : Recorder(journal, std::move(label), allFrames ? Frames::All : Frames::None) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        if (frames_ != Frames::None) note("update");
    }
    void lateUpdate() override {
        if (frames_ == Frames::All) note("lateUpdate");
    }
    void fixedUpdate() override {
        if (frames_ == Frames::All) note("fixedUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* step) { journal_->push_back(label_ + "." + step); }
    Journal* journal_;
    std::string label_;
    Frames frames_;
};

}  // namespace rb::test
