#pragma once
// A list of listeners that UI widgets notify (a button's clicks, a slider's value changes).
// Listeners added while the list is being notified wait for the next notification; listeners
// removed meanwhile are skipped. An exception from one listener is logged and the others still
// run, as a press must not be lost because one handler failed.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/log.h"

namespace rb {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Fn fn) {
        entries_.push_back({++lastId_, std::make_shared<Fn>(std::move(fn)), false});
        return lastId_;
    }
    // False when no listener has that id.
    bool remove(Id id) {
        for (auto& e : entries_)
            if (e.id == id && !e.removed) {
                e.removed = true;
                sweep();
                return true;
            }
        return false;
    }
    void removeAll() {
        for (auto& e : entries_) e.removed = true;
        sweep();
    }
    std::size_t count() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }

    void invoke(Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].removed) continue;
            const std::shared_ptr<Fn> fn = entries_[i].fn;  // the call may add listeners
            try {
                if (*fn) (*fn)(args...);
            } catch (const std::exception& e) {
                Log::error(e.what());
            } catch (...) {
                Log::error("An unknown exception escaped a UI listener");
            }
        }
        --depth_;
        sweep();
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Fn> fn;
        bool removed;
    };
    void sweep() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries_;
    Id lastId_ = 0;
    int depth_ = 0;
};

}  // namespace rb
