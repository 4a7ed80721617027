#include "game/shell/HeartProducer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/codec/Text.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"
#include "game/shell/SharedFunc.h"

namespace Quorvel {

using engine::Log;

namespace {

// A damaged or tampered save can hold any 64-bit time: the arithmetic on it saturates instead of
// overflowing.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t diff;
    if (!__builtin_sub_overflow(a, b, &diff)) return diff;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

std::optional<int64_t> HeartProducer::CalculateTime() {
    if (!_HeartProducerCalculateTimeFetched) {
        const std::string text = PlayerPrefsHelper::GetString(Game_Config::HeartProducerCalculateTimeKey);
        const auto parsed = engine::codec::ParseInt64(text);
        if (!parsed) {
            Log::Error("HeartProducer: the stored period start \"" + text + "\" is not a decimal integer");
            return std::nullopt;
        }
        _HeartProducerCalculateTime = *parsed;
        _HeartProducerCalculateTimeFetched = true;
    }
    return _HeartProducerCalculateTime;
}

void HeartProducer::SetCalculateTime(int64_t ms) {
    PlayerPrefsHelper::SetString(Game_Config::HeartProducerCalculateTimeKey, std::to_string(ms));
    _HeartProducerCalculateTime = ms;
    _HeartProducerCalculateTimeFetched = true;
}

void HeartProducer::Refresh() {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet) return;
    const int32_t max = Game_Config::HeartMaxCount;
    const int64_t period = Game_Config::HeartProducerGenerateDuration;
    const int32_t hearts = wallet->GetResourceValue(ResourceType::Heart);
    if (hearts >= max) return;
    if (period <= 0) {
        Log::Error("HeartProducer: the refill period " + std::to_string(period) + " ms is not positive; no hearts added");
        return;
    }
    // The new period start and the hearts it pays for are one change on disk: a kill between two
    // writes would move the start on and lose the hearts for good.
    PlayerPrefsHelper::Batch batch;

    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    if (!PlayerPrefsHelper::HasKey(Game_Config::HeartProducerCalculateTimeKey)) {
        SetCalculateTime(now);
        return;
    }
    const auto start = CalculateTime();
    if (!start) return;
    const int64_t periods = SaturatingSub(now, *start) / period;
    if (periods < 1) return;  // also a start in the future (clock set back)

    // periods * period <= now - start, so this stays at or before now.
    SetCalculateTime(*start + periods * period);
    const int64_t gain = std::min<int64_t>(max, SaturatingAdd(hearts, periods)) - hearts;
    if (gain >= 1) wallet->IncResourceValue(ResourceType::Heart, static_cast<int32_t>(gain));
}

int64_t HeartProducer::GetNextGenerateTime() {
    ResourceManager* wallet = ResourceManager::Instance();
    if (!wallet || wallet->GetResourceValue(ResourceType::Heart) >= Game_Config::HeartMaxCount) return 0;
    if (!PlayerPrefsHelper::HasKey(Game_Config::HeartProducerCalculateTimeKey))
        SetCalculateTime(SharedFunc::GetCurrentUnixTimestampMillis());
    const auto start = CalculateTime();
    if (!start) return 0;
    return SaturatingAdd(*start, Game_Config::HeartProducerGenerateDuration);
}

void HeartProducer::ActiveInfiniteHeart(int64_t duration) {
    const int64_t now = SharedFunc::GetCurrentUnixTimestampMillis();
    int64_t end = 0;
    if (PlayerPrefsHelper::HasKey(Game_Config::InfiniteHeartExpireTimeKey)) {
        const std::string text = PlayerPrefsHelper::GetString(Game_Config::InfiniteHeartExpireTimeKey);
        const auto parsed = engine::codec::ParseInt64(text);
        if (!parsed) {
            Log::Error("HeartProducer: the stored end of unlimited hearts \"" + text + "\" is not a decimal integer");
            return;
        }
        end = *parsed;
    }
    if (end < now) end = now;
    // The new end and the filled hearts are saved together.
    PlayerPrefsHelper::Batch batch;
    PlayerPrefsHelper::SetString(Game_Config::InfiniteHeartExpireTimeKey, std::to_string(SaturatingAdd(end, duration)));
    if (ResourceManager* wallet = ResourceManager::Instance())
        wallet->SetResourceValue(ResourceType::Heart, Game_Config::HeartMaxCount);
}

void HeartProducer::DecreaseHeart() {
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->DecResourceValue(ResourceType::Heart, 1);
}

void HeartProducer::ClearPlayerPrefs() { PlayerPrefsHelper::DeleteAll(); }

void HeartProducer::OnResourceChanged(ResourceType type, int32_t value) {
    if (type != ResourceType::Heart) return;
    Log::Info("HeartProducer: hearts " + std::to_string(value));
    const int32_t max = Game_Config::HeartMaxCount;
    // ">=": a reward can lift the hearts above the maximum and a cloud copy can then lower them by
    // more than one at once; the period must restart in that case too.
    if (value < max && lastHeartValue >= max) {
        SetCalculateTime(SharedFunc::GetCurrentUnixTimestampMillis());
        onChanged.Raise();
    }
    lastHeartValue = value;
}

void HeartProducer::Awake() {
    if (AnotherInstanceIsAlive()) {
        isDuplicate_ = true;
        gameObject().Destroy();
        return;
    }
    world().scenes().DontDestroyOnLoad(gameObject());
    InitSignleton(this);
}

void HeartProducer::Start() {
    if (!isDuplicate_) StartRoutine(AttachToWallet());
}

engine::Routine HeartProducer::AttachToWallet() {
    // The wallet is created by the home controller; wait for it rather than assume its wake order.
    co_await engine::WaitUntil{[] { return ResourceManager::Instance() != nullptr; }};
    ResourceManager* wallet = ResourceManager::Instance();
    Refresh();
    lastHeartValue = wallet->GetResourceValue(ResourceType::Heart);
    wallet->OnResourceValueChanged.Connect(this, [this](ResourceType type, int32_t value) {
        OnResourceChanged(type, value);
    });
}

void HeartProducer::OnDestroy() {
    // Sign-out tears down every persistent object in one frame, in no fixed order.
    if (ResourceManager* wallet = ResourceManager::Instance()) wallet->OnResourceValueChanged.Disconnect(this);
}

}  // namespace Quorvel
