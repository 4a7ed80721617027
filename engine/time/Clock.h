#pragma once
// Game time (scaled) and real time in double seconds, the frame counter and the wall clock.
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    // Frame times are sums of many small steps; a wait due "now" must not slip a frame to rounding.
    static constexpr double kEpsilon = 1e-9;
    static constexpr int kDefaultFrameRate = 60;

    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s > 0 ? s : 0; }
    int64_t frameCount() const { return frameCount_; }
    // Frames per second of StepFrames and of the headless loop; 0 or less means the default.
    int targetFrameRate() const { return targetFrameRate_ > 0 ? targetFrameRate_ : kDefaultFrameRate; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // A long stall (debugger, window drag) is not replayed as one giant step of game time. Real
    // time is never capped: it is what the wall of the room says.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(double s) {
        if (s > 0) maximumDeltaTime_ = s;
    }

    // One frame of unscaledDt real seconds (negative, NaN or infinite counts as 0).
    void Advance(double unscaledDt) {
        if (!(unscaledDt > 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;
        unscaledDeltaTime_ = unscaledDt;
        unscaledTime_ += unscaledDt;
        double gameDt = unscaledDt < maximumDeltaTime_ ? unscaledDt : maximumDeltaTime_;
        deltaTime_ = gameDt * timeScale_;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    double maximumDeltaTime_ = 1.0 / 3.0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = kDefaultFrameRate;
};

// UTC Unix milliseconds. Tests replace the source.
class WallClock {
public:
    using Source = std::function<int64_t()>;
    static int64_t NowMs();
    static void SetSource(Source s);
    // A clock standing still at ms (tests move it with SetFixed again).
    static void SetFixed(int64_t ms);
    static void ResetToSystem();
};

}  // namespace engine
