#pragma once
// Game time (scaled) and real time in double seconds, the frame counter and the wall clock.
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
    int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // A long stall (debugger, window drag) is not replayed as one giant step.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(double s) { maximumDeltaTime_ = s; }

    void Advance(double unscaledDt) {
        if (unscaledDt < 0) unscaledDt = 0;
        if (unscaledDt > maximumDeltaTime_) unscaledDt = maximumDeltaTime_;
        unscaledDeltaTime_ = unscaledDt;
        unscaledTime_ += unscaledDt;
        deltaTime_ = unscaledDt * timeScale_;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    double maximumDeltaTime_ = 1.0 / 3.0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

// UTC Unix milliseconds. Tests replace the source.
class WallClock {
public:
    using Source = std::function<int64_t()>;
    static int64_t NowMs();
    static void SetSource(Source s);
    static void ResetToSystem();
};

}  // namespace engine
