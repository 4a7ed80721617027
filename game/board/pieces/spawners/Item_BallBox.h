#pragma once
// Ball boxes. A ball box (83) holds one ball per block colour of the level and throws out the ball
// of a colour when a block of that colour is collected next to it; a coloured ball box (90-95)
// holds balls of its own colour only and throws one for every touching block of that colour.
// Every ball thrown counts one `Ball` (84) for the level's goal. An explosion throws a ball while
// the Ball goal still needs some; once it does not, or the box is empty, the box bursts and
// leaves the board at once. The box that threw its last ball frees its cells and waits for that
// ball's fall before it goes. A box is never reused.
//
// Only balls that are in the box and shown count: a ball of a colour the level does not use is
// never thrown, and a box with none of the level's colours bursts at its first explosion.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/board/Item.h"

namespace Quorvel {

// What both box kinds share: listening to the board, the layout, throwing and leaving.
class BallBoxBase : public Item {
public:
    bool isListening = false;
    float offsetX = 0.5f;           // local x of the middle of a row
    std::vector<float> rowsY;       // local height of each ball row
    int countInRow = 3;
    float space = 0.5f;

    void OnDestroy() override;
    void Init() override;
    // Stops listening, leaves the board and destroys the object.
    void Suspend() override;
    // While the Ball goal still wants balls an explosion throws one; otherwise the box bursts.
    void Explode() override;
    void OnExplode() override;

    // Every collected colour block touching the box counts; there is no once-per-tap limit.
    void onItemCollected(Item* item, ItemType collectedBy);
    virtual void OnPicked(ItemType collectedType) = 0;
    // Lays out the balls shown, in two rows, both starting from the same x.
    void Reposition();
    bool Touches(int cx, int cy) const;

protected:
    // The balls to lay out, in order.
    virtual std::vector<engine::GameObject*> ShownBalls() const = 0;
    virtual engine::GameObject* ShadowOf(const engine::GameObject* ball) const = 0;
    virtual bool HasBallLeft() const = 0;
    // Takes a random ball out and throws it; false when none is left.
    virtual bool ThrowRandomBall() = 0;
    // Throws one ball (taken out of the box already) and counts it.
    void Throw(engine::GameObject& ball, engine::GameObject* shadow);
    // Frees the cells, bursts and goes now, unless the last ball already burst it.
    void BurstAndLeave();
    void StartListening();
    void StopListening();

private:
    void OnBallFallen();
    engine::Connection collectedConnection_;
    int ballsInFlight_ = 0;
};

class Item_BallBox : public BallBoxBase {
public:
    // Per colour, in the order Blue, Red, Green, Yellow, Purple, Orange: the ball, the ball still
    // in the box (empty once thrown) and the ball's shadow.
    engine::Ref<engine::GameObject> BlueBox, CBlueBox, BlueShadow;
    engine::Ref<engine::GameObject> RedBox, CRedBox, RedShadow;
    engine::Ref<engine::GameObject> GreenBox, CGreenBox, GreenShadow;
    engine::Ref<engine::GameObject> YellowBox, CYellowBox, YellowShadow;
    engine::Ref<engine::GameObject> PurpleBox, CPurpleBox, PurpleShadow;
    engine::Ref<engine::GameObject> OrangeBox, COrangeBox, OrangeShadow;

    void Init() override;
    // The level's colours are final only once it has loaded: the balls are set up again then.
    void OnGridInited() override;
    void OnPicked(ItemType collectedType) override;

protected:
    std::vector<engine::GameObject*> ShownBalls() const override;
    engine::GameObject* ShadowOf(const engine::GameObject* ball) const override;
    bool HasBallLeft() const override;
    bool ThrowRandomBall() override;

private:
    struct Slot {
        engine::Ref<engine::GameObject>* ball;
        engine::Ref<engine::GameObject>* inBox;
        engine::Ref<engine::GameObject>* shadow;
    };
    Slot SlotOf(int colour);
    Slot SlotOf(int colour) const { return const_cast<Item_BallBox*>(this)->SlotOf(colour); }
    // The ball of that colour when it is still in the box and shown.
    engine::GameObject* ReadyBall(int colour) const;
    void SetUpColours();
};

class Item_BallBoxColored : public BallBoxBase {
public:
    std::vector<engine::Ref<engine::GameObject>> Balls;
    std::vector<engine::Ref<engine::GameObject>> CBalls;  // still in the box
    std::vector<engine::Ref<engine::GameObject>> BallsShadow;
    std::vector<engine::Ref<engine::GameObject>> CBallsShadow;
    ItemType BallColor = ItemType::BlueBlock;

    void Init() override;
    void OnPicked(ItemType collectedType) override;

protected:
    std::vector<engine::GameObject*> ShownBalls() const override;
    engine::GameObject* ShadowOf(const engine::GameObject* ball) const override;
    bool HasBallLeft() const override;
    bool ThrowRandomBall() override;
};

}  // namespace Quorvel
