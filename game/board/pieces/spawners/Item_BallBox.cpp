/*
 * Runs the boxes that throw out balls when blocks next to them are collected. The base class
 * listens to the board, filters events by state and distance, and passes the block's type to
 * OnPicked; the concrete box then takes a matching ball out of its own store and hands it to
 * Throw. A direct hit takes the same path with a random ball, or bursts the box when the ball goal
 * is met or no ball is left. The balls in flight and the balls left together decide when a box
 * emptied by throwing is removed.
 */
#include "game/board/pieces/spawners/Item_BallBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/board/BoardRandom.h"
#include "game/board/BoardSound.h"
#include "game/board/ItemGrid.h"
#include "game/board/pieces/spawners/FlyOut.h"

namespace Quorvel {

namespace {

constexpr int kBallOrderLift = 10;
constexpr float kSideways = 1.5f;

// A ball counts only while its object exists and is active, so the hidden balls of unused colours
// are not taken as balls left.
bool BallShown(const engine::Ref<engine::GameObject>& ref) {
    const engine::GameObject* g = ref.get();
    return g && g->activeSelf();
}

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
    if (engine::GameObject* g = ref.get()) g->SetActive(shown);
}

}  // namespace

// ---- what both kinds share ----

void BallBoxBase::StartListening() {
    ItemGrid* g = board();
    if (!g || isListening) return;
    // The handler holds a Ref instead of a bare pointer, so an event that arrives after the box
    // has gone does nothing.
    engine::Ref<BallBoxBase> self(this);
    collectedConnection_ = g->onItemCollected.Connect([self](Item* item, ItemType by) {
        if (BallBoxBase* box = self.get(); box && !box->IsGone()) box->onItemCollected(item, by);
    });
    isListening = true;
}

void BallBoxBase::StopListening() {
    collectedConnection_.Disconnect();
    isListening = false;
}

void BallBoxBase::OnDestroy() {
    StopListening();
    Item::OnDestroy();
}

void BallBoxBase::Init() {
    Item::Init();
    ballsInFlight_ = 0;
    // Init can run on a box that is already connected. Dropping the old connection first clears
    // isListening, without which StartListening would return early.
    StopListening();
    StartListening();
}

void BallBoxBase::Suspend() {
    if (IsGone()) return;
    StopListening();
    Item::Suspend();
    gameObject().Destroy();
}

void BallBoxBase::OnExplode() {
    BoardSound::Play("item_ballbox_blast");
    Item::OnExplode();
}

// A squared distance of at most 1 accepts the box's own cells and their side neighbours, not
// diagonals. For a 2 by 2 box at (3, 3), a block at (5, 4) is 1 away from cell (4, 4) and touches;
// one at (5, 5) gives 1 + 1 = 2 and does not.
bool BallBoxBase::Touches(int cx, int cy) const {
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            const int dx = cx - (x + col), dy = cy - (y + row);
            if (dx * dx + dy * dy <= 1) return true;
        }
    return false;
}

void BallBoxBase::onItemCollected(Item* item, ItemType /*collectedBy*/) {
    if (!item || !item->isBlock() || isSuspended || isExploded) return;
    if (!Touches(item->x, item->y)) return;
    OnPicked(item->itemType);
}

void BallBoxBase::Reposition() {
    const std::vector<engine::GameObject*> balls = ShownBalls();
    const int n = static_cast<int>(balls.size());
    if (n == 0 || rowsY.empty()) return;
    // Splits the balls over two rows, the first taking the odd one, and centres a full row on
    // offsetX. Five balls give 3 per row, starting one `space` left of offsetX, with balls 3 and 4
    // in the second row.
    countInRow = (n + 1) / 2;
    const float firstX = offsetX - space * static_cast<float>(countInRow - 1) / 2.0f;
    for (int i = 0; i < n; ++i) {
        // The row is clamped to the last one available, so a box with a single row height keeps
        // all its balls on it.
        const int row = std::min(i / countInRow, static_cast<int>(rowsY.size()) - 1);
        const int k = i % countInRow;
        const engine::Vec3 at{firstX + static_cast<float>(k) * space, rowsY[static_cast<size_t>(row)], 0};
        balls[static_cast<size_t>(i)]->transform().setLocalPosition(at);
        // The shadow sits under its ball wherever the ball goes in the box.
        if (engine::GameObject* shadow = ShadowOf(balls[static_cast<size_t>(i)]))
            shadow->transform().setLocalPosition(at);
    }
}

// The caller must take the ball out of its store before calling, because HasBallLeft below decides
// whether this was the last one, and a flying ball is still active.
void BallBoxBase::Throw(engine::GameObject& ball, engine::GameObject* shadow) {
    ItemGrid* g = board();
    BoardSound::Play("ball");
    ++ballsInFlight_;
    engine::Ref<BallBoxBase> self(this);
    FlyOut flight;
    flight.sideways = engine::Random::Range(-kSideways, kSideways);
    flight.orderLift = kBallOrderLift;
    flight.fallen = [self] {
        if (BallBoxBase* box = self.get(); box && !box->IsGone()) box->OnBallFallen();
    };
    flight.Launch(ball, shadow);
    // The goal counts the ball when it is thrown, not when it lands.
    if (g) g->AddRechedGoal(ItemType::Ball);
    if (!HasBallLeft() && !isExploded) {
        // The box bursts with its last ball; it leaves once that ball has dropped off the board.
        ClearManagedCells();
        if (g) g->ProcessItems();
        // Calls the base version on purpose: the override in this class would try to throw another
        // ball.
        Item::Explode();
    }
}

void BallBoxBase::OnBallFallen() {
    if (ballsInFlight_ > 0) --ballsInFlight_;
    // With several balls in the air only the last to land removes the box, and only if none is
    // left inside.
    if (ballsInFlight_ == 0 && !HasBallLeft()) Suspend();
}

void BallBoxBase::Explode() {
    if (IsGone() || isSuspended) return;
    int need = 0;
    const ItemGrid* g = board();
    const bool goalComplete = g && g->IsGoalCompleted(ItemType::Ball, need);
    // A hit costs one ball while the goal is open. If nothing could be thrown, control falls
    // through and the box bursts.
    if (!goalComplete && HasBallLeft() && ThrowRandomBall()) return;
    BurstAndLeave();
}

void BallBoxBase::BurstAndLeave() {
    // A box that burst with its last ball only waits for that ball's fall.
    if (isExploded) return;
    ClearManagedCells();
    if (ItemGrid* g = board()) g->ProcessItems();
    Item::Explode();
    // No ball needs waiting for on this path, so the box is removed at once.
    Suspend();
}

// ---- the ball box of the level's colours ----

Item_BallBox::Slot Item_BallBox::SlotOf(int colour) {
    // Gathers the references of one colour, so the other methods can loop over indices. Any index
    // outside 0 to 4 gets the orange set.
    switch (colour) {
        case 0: return {&BlueBox, &CBlueBox, &BlueShadow};
        case 1: return {&RedBox, &CRedBox, &RedShadow};
        case 2: return {&GreenBox, &CGreenBox, &GreenShadow};
        case 3: return {&YellowBox, &CYellowBox, &YellowShadow};
        case 4: return {&PurpleBox, &CPurpleBox, &PurpleShadow};
        default: return {&OrangeBox, &COrangeBox, &OrangeShadow};
    }
}

void Item_BallBox::Init() {
    BallBoxBase::Init();
    // Refills the working references from the authored ones, since throwing a ball clears its
    // inBox entry.
    for (int c = 0; c < kBlockColourCount; ++c) {
        const Slot s = SlotOf(c);
        *s.inBox = *s.ball;
    }
    SetUpColours();
}

// Runs the setup again once the grid is ready, as the ball colours depend on the grid's list of
// block colours.
void Item_BallBox::OnGridInited() { SetUpColours(); }

void Item_BallBox::SetUpColours() {
    const ItemGrid* g = board();
    for (int c = 0; c < kBlockColourCount; ++c) {
        const Slot s = SlotOf(c);
        if (!*s.inBox) continue;  // already thrown
        // Without a board no colour counts as used, and every ball still in the box is hidden.
        const bool used = g && std::find(g->availableRandomBlockColors.begin(), g->availableRandomBlockColors.end(),
                                         BlockOfColour(c)) != g->availableRandomBlockColors.end();
        SetShown(*s.ball, used);
        SetShown(*s.shadow, used);
    }
    Reposition();
}

engine::GameObject* Item_BallBox::ReadyBall(int colour) const {
    const Slot s = SlotOf(colour);
    return BallShown(*s.inBox) ? s.inBox->get() : nullptr;
}

bool Item_BallBox::HasBallLeft() const {
    for (int c = 0; c < kBlockColourCount; ++c)
        if (ReadyBall(c)) return true;
    return false;
}

std::vector<engine::GameObject*> Item_BallBox::ShownBalls() const {
    std::vector<engine::GameObject*> balls;
    for (int c = 0; c < kBlockColourCount; ++c)
        if (engine::GameObject* b = ReadyBall(c)) balls.push_back(b);
    return balls;
}

engine::GameObject* Item_BallBox::ShadowOf(const engine::GameObject* ball) const {
    for (int c = 0; c < kBlockColourCount; ++c) {
        const Slot s = SlotOf(c);
        if (s.ball->get() == ball) return s.shadow->get();
    }
    return nullptr;
}

void Item_BallBox::OnPicked(ItemType collectedType) {
    const int colour = ColourIndexOfBlock(collectedType);
    if (colour < 0 || IsGone()) return;
    engine::GameObject* ball = ReadyBall(colour);
    if (!ball) return;
    // The slot is emptied before Throw, so the ball cannot be picked twice and no longer counts as
    // left.
    const Slot s = SlotOf(colour);
    *s.inBox = nullptr;
    Throw(*ball, s.shadow->get());
}

bool Item_BallBox::ThrowRandomBall() {
    std::vector<int> ready;
    for (int c = 0; c < kBlockColourCount; ++c)
        if (ReadyBall(c)) ready.push_back(c);
    if (ready.empty()) return false;
    // The upper bound is the list size, so the draw must exclude it to stay a valid index.
    const int c = ready[static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(ready.size())))];
    OnPicked(BlockOfColour(c));
    return true;
}

// ---- the coloured ball box ----

void Item_BallBoxColored::Init() {
    BallBoxBase::Init();
    // The working lists shrink with each throw while the authored ones stay whole, which lets a
    // later Init fill the box again.
    CBalls = Balls;
    CBallsShadow = BallsShadow;
    // Needed on reuse, because a flight ends by hiding the ball and starts by hiding its shadow.
    for (const auto& b : Balls) SetShown(b, true);
    for (const auto& s : BallsShadow) SetShown(s, true);
    Reposition();
}

bool Item_BallBoxColored::HasBallLeft() const {
    return std::any_of(CBalls.begin(), CBalls.end(), BallShown);
}

std::vector<engine::GameObject*> Item_BallBoxColored::ShownBalls() const {
    std::vector<engine::GameObject*> balls;
    for (const auto& b : Balls)
        if (BallShown(b)) balls.push_back(b.get());
    return balls;
}

engine::GameObject* Item_BallBoxColored::ShadowOf(const engine::GameObject* ball) const {
    for (size_t i = 0; i < Balls.size() && i < BallsShadow.size(); ++i)
        if (Balls[i].get() == ball) return BallsShadow[i].get();
    return nullptr;
}

void Item_BallBoxColored::OnPicked(ItemType collectedType) {
    if (collectedType != BallColor || IsGone()) return;
    std::vector<size_t> ready;
    for (size_t i = 0; i < CBalls.size(); ++i)
        if (BallShown(CBalls[i])) ready.push_back(i);
    if (ready.empty()) return;
    const size_t i = ready[static_cast<size_t>(BoardRandom::Range(0, static_cast<int>(ready.size())))];
    engine::GameObject* ball = CBalls[i].get();
    // Ball and shadow are paired by index. The shadow list may be shorter, in which case the ball
    // flies without one.
    engine::GameObject* shadow = i < CBallsShadow.size() ? CBallsShadow[i].get() : nullptr;
    CBalls.erase(CBalls.begin() + static_cast<std::ptrdiff_t>(i));
    // Removes the same index from both lists, otherwise later balls would be paired with the wrong
    // shadows.
    if (i < CBallsShadow.size()) CBallsShadow.erase(CBallsShadow.begin() + static_cast<std::ptrdiff_t>(i));
    Throw(*ball, shadow);
}

bool Item_BallBoxColored::ThrowRandomBall() {
    if (!HasBallLeft()) return false;
    // Passing the box's own colour gets through OnPicked's colour test, so a direct hit uses the
    // same random choice as a collected block.
    OnPicked(BallColor);
    return true;
}

}  // namespace Quorvel
