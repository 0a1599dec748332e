#pragma once
// --screenshot PNG --at S: the frame drawn at S seconds of frame time saved as a PNG while the
// run goes on. Given several times, the pairs go in order.
#include <optional>
#include <string>
#include <vector>

namespace rb {
class RenderBackend;
}

namespace rb::app {

class Screenshots {
public:
    // Null and an error text when the lists do not pair up, a time is negative or a file's
    // folder does not exist.
    static std::optional<Screenshots> make(const std::vector<std::string>& paths, const std::vector<double>& ats,
                                           std::string& error);
    Screenshots() = default;

    bool empty() const { return shots_.empty(); }
    // After the frame at `frameTime` seconds is drawn: saves every picture that has come due.
    void capture(RenderBackend& backend, double frameTime);
    // Whether capture() at `frameTime` would save a picture.
    bool due(double frameTime) const;
    // Pictures not taken (the run ended first) and pictures that failed to write.
    std::vector<std::string> missed() const;
    int failed() const { return failed_; }

private:
    struct Shot {
        std::string path;
        double at;
        bool taken = false;
    };
    std::vector<Shot> shots_;
    int failed_ = 0;
};

}  // namespace rb::app
