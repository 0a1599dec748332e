#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb::app {
namespace {

constexpr float kClear = 1e6f;
constexpr float kLaneHalfWidth = 1.9f;  // a car this close sideways shares the lane
constexpr float kComfortSeconds = 2.5f; // a lane this far from trouble is kept
constexpr float kCrossSeconds = 0.9f;   // a lane crossed on the way must stay clear this long
constexpr float kHorizon = 6.f;         // further than this counts as clear
constexpr float kMovePenalty = 0.3f;    // seconds of safety one lane of moving is worth

}  // namespace

int laneOf(const std::vector<float>& lanes, float x) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(lanes.size()); ++i)
        if (std::fabs(lanes[i] - x) < std::fabs(lanes[best] - x)) best = i;
    return best;
}

float timeToContact(const BotView& view, int lane) {
    float best = kClear;
    const float laneX = view.lanes[static_cast<std::size_t>(lane)];
    for (const BotObstacle& o : view.obstacles) {
        if (std::fabs(o.x - laneX) > kLaneHalfWidth) continue;
        const float gap = o.z - view.carZ - 5.f;  // bumper to bumper, roughly
        if (gap < -6.f) continue;                 // already behind us
        if (gap <= 0.f) return 0.f;               // alongside: that lane is taken now
        const float closing = view.speed - o.vz;
        if (closing <= 0.f) continue;  // pulling away
        best = std::min(best, gap / closing);
    }
    return best;
}

int chooseLane(const BotView& view, BotStyle style) {
    if (view.lanes.empty()) return 0;
    const int current = laneOf(view.lanes, view.carX);
    const int n = static_cast<int>(view.lanes.size());

    if (style == BotStyle::Reckless) {
        // The nearest car ahead, whatever its lane.
        float nearest = std::numeric_limits<float>::max();
        int lane = current;
        for (const BotObstacle& o : view.obstacles) {
            const float gap = o.z - view.carZ;
            if (gap > 2.f && gap < nearest) {
                nearest = gap;
                lane = laneOf(view.lanes, o.x);
            }
        }
        return lane;
    }

    // Each lane's time to contact, worked out once: the search below asks for lanes again and
    // again (the bot decides every frame).
    constexpr int kMemo = 32;
    float memo[kMemo];
    bool known[kMemo] = {};
    const auto contact = [&](int lane) {
        if (lane >= kMemo) return timeToContact(view, lane);
        if (!known[lane]) {
            memo[lane] = timeToContact(view, lane);
            known[lane] = true;
        }
        return memo[lane];
    };

    const float here = std::min(contact(current), kHorizon);
    if (here >= kComfortSeconds) return current;
    int best = current;
    float bestScore = here;
    for (int lane = 0; lane < n; ++lane) {
        if (lane == current) continue;
        // Every lane between here and there is crossed on the way.
        bool passable = true;
        const int step = lane > current ? 1 : -1;
        for (int l = current + step; l != lane && passable; l += step) passable = contact(l) >= kCrossSeconds;
        if (!passable) continue;
        // A shorter move is a safer one, so nearer lanes win ties.
        const float score = std::min(contact(lane), kHorizon) -
                            kMovePenalty * static_cast<float>(std::abs(lane - current));
        if (score > bestScore + 0.1f) {
            best = lane;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace rb::app
