/*
 * Checks the cover drawn at the end of a match. MatchEffects builds it inactive, Show activates it
 * at alpha 0, and the frames stepped by the fixture carry the alpha to 1.
 */
#include "game/match/effects/FinishGameEffect.h"

#include "EffectsTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvel::testing {
namespace {

class FinishGameEffectTest : public EffectsTest {};

TEST_F(FinishGameEffectTest, TheCoverStaysHiddenUntilShownThenFadesInLinearlyOverASecond) {
    world->scenes().Register("Match", [](engine::Scene&) {});
    // Build takes the scene by reference, so the scene must be loaded before the lookup is
    // dereferenced.
    world->scenes().LoadScene("Match");
    MatchEffects effects = MatchEffects::Build(*world->scenes().GetSceneByName("Match"), *canvas);
    FinishGameEffect* cover = effects.finishGameEffect.get();
    ASSERT_NE(cover, nullptr);
    engine::CanvasGroup* group = cover->canvasGroup.get();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(cover->gameObject().activeSelf());
    // It never takes the pointer: the lock screen under it keeps its tap.
    EXPECT_FALSE(group->blocksRaycasts);

    cover->Show();
    EXPECT_TRUE(cover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Step(500);
    // The tolerance of 0.03 is about three and a half frames of 1/120 s.
    EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
    Step(520);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(effects.firefly.IsAlive());
}

}  // namespace
}  // namespace Quorvel::testing
