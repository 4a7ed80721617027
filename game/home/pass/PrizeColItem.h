#pragma once
// One prize of a pass row: its picture and amount, a lock while it cannot be taken, a collect
// button while it can, and a check mark once it was taken. A cell of type 0 is an empty cell and
// never shows a lock or a collect button.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/home/pass/MembershipColItem.h"
#include "game/shell/GameButton.h"

namespace engine {
struct Sprite;
}

namespace Quorvel {

class MembershipPassWindow;

class PrizeColItem : public MembershipColItem {
public:
    struct PrizeTypeImageInfo {
        int32_t type = 0;
        const engine::Sprite* Image = nullptr;
    };

    engine::Ref<engine::Image> PrizeBGImage;
    const engine::Sprite* PrizeBGNormalSprite = nullptr;
    const engine::Sprite* PrizeBGNoneSprite = nullptr;
    engine::Ref<engine::Image> PrizeTypeImage;
    engine::Ref<engine::Label> PrizeValueText;
    std::vector<PrizeTypeImageInfo> PrizeImages;
    std::map<int32_t, const engine::Sprite*> PrizeImageDic;
    engine::Ref<engine::GameObject> LockObject;
    engine::Ref<GameButton> CollectButton;
    engine::Ref<engine::GameObject> CheckMarkObject;
    engine::Ref<MembershipPassWindow> membershipPassWindow;
    engine::Event<PrizeColItem&> OnCollected;
    std::string CollectEffectPrefab;

    int32_t PrizeValue() const { return _PrizeValue; }
    void PrizeValue(int32_t value);
    int32_t PrizeType() const { return _PrizeType; }
    void PrizeType(int32_t value);
    bool IsLocked() const { return _IsLocked; }
    void IsLocked(bool value);
    bool ShowCollect() const { return _ShowCollect; }
    void ShowCollect(bool value);
    bool ShowCheckMark() const { return _ShowCheckMark; }
    void ShowCheckMark(bool value);

    // The amount's label: whole minutes for unlimited hearts, the number for coins, "x" and the
    // number for anything else.
    static std::string ValueText(int32_t type, int32_t value);

    // The collect button's action: the collect effect, then OnCollected.
    void Collect();

    void Awake() override;

private:
    void UpdateButtons();
    void UpdateShading();

    int32_t _PrizeValue = 0;
    int32_t _PrizeType = 0;
    bool _IsLocked = false;
    bool _ShowCollect = false;
    bool _ShowCheckMark = false;
};

}  // namespace Quorvel
