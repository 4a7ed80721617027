/*
 * Builds the home's side widgets in code: the column of five challenge buttons and the two chests.
 * Two templates make the shared parts, each adding the widget's component to the button's own
 * object, filling its references and connecting the tap; the public builders then place the slots
 * and add what is special to one. The star chest also gets a progress bar and a separate flight
 * object, and chest and flight are linked to each other.
 */
#include "game/home/MetaGameWidgets.h"

#include <string>
#include <type_traits>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "game/home/ChallengesContainer.h"
#include "game/home/HomePlayButton.h"
#include "game/home/LevelChestButton.h"
#include "game/home/StarChestButton.h"
#include "game/home/StarEarnAnimation.h"
#include "game/home/UiParticles.h"
#include "game/scenes/SceneUi.h"
#include "game/shell/GameButton.h"
#include "game/shell/ShellTemplates.h"

namespace Quorvel {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kChallengeSize{240, 150};
constexpr Vec2 kChestSize{250, 300};

// B needs the TimeContainerBG, TimeBG and TimeText members and an OpenChallenge method. The time
// label is built empty, and the three backgrounds are looked up once here so that the slot can
// switch between them.
template <class B>
B& ChallengeSlot(GameObject& column, const char* name, const char* icon, float y) {
    GameButton& button = ShellTemplates::BuildButton(column, name, {0, y}, kChallengeSize, "panel", "");
    GameObject& content = *button.content;
    GameObject& iconObject = SceneUi::Child(content, "Icon", {96, 96}, {0, 22});
    SceneUi::AddImage(iconObject, icon).preserveAspect = true;
    GameObject& timeBox = SceneUi::Child(content, "TimeContainer", {220, 50}, {0, -46});
    engine::Image& bg = SceneUi::AddImage(timeBox, "button_blue");
    B& slot = button.gameObject().template AddComponent<B>();
    slot.TimeContainerBG = &bg;
    slot.TimeBG_Normal = engine::SpriteAtlas::Get("button_blue");
    slot.TimeBG_Active = engine::SpriteAtlas::Get("button_green");
    slot.TimeBG_Expired = engine::SpriteAtlas::Get("button_grey");
    slot.TimeText = &SceneUi::AddLabel(timeBox, "Time", "", 34, {220, 50}, {0, 0}, true);
    // Compiled for the bomb slot alone, so the other challenge types need not have the members
    // used inside.
    if constexpr (std::is_same_v<B, BombChallengeButton>) {
        slot.bombTransform = &iconObject;
        // The blast sits over the icon and is woken by the first explosion.
        GameObject& boom = SceneUi::Child(content, "Explode", {10, 10}, {0, 22});
        slot.explodeParticles.emplace_back(
            &UiParticles::AddBurst(boom, "ExplodeParticles", engine::Color::RGBA8(255, 160, 40), 24));
        boom.SetActive(false);
        slot.explodeObject = &boom;
        button.gameObject().template AddComponent<engine::Animator>(BombChallengeButton::BombController());
    }
    // The handler holds a Ref and tests it, so a tap arriving after the slot is destroyed does
    // nothing.
    button.onClick.Connect(&slot, [self = engine::Ref<B>(&slot)] {
        if (B* s = self.get()) s->OpenChallenge();
    });
    return slot;
}

// The parts both chests share: a button over a background, a chest picture, a title, a
// description and the "Open" caption shown while the chest waits.
template <class Chest>
Chest& ChestSlot(GameObject& column, const char* name, const char* title, float y) {
    GameButton& button = ShellTemplates::BuildButton(column, name, {0, y}, kChestSize, "panel", "");
    GameObject& content = *button.content;
    Chest& chest = button.gameObject().template AddComponent<Chest>();
    // BuildStarChest later takes the content object from here to add its own parts.
    chest.Container = &content;
    // The chest recolours the button's own background, so this relies on BuildButton putting an
    // Image on the content object itself, not on a child.
    chest.BGImage = content.GetComponent<engine::Image>();
    // The same sprite the button was built with, so leaving the waiting look restores the first
    // one.
    chest.NormalBG = engine::SpriteAtlas::Get("panel");
    chest.ActiveBG = engine::SpriteAtlas::Get("button_green");
    SceneUi::AddImage(SceneUi::Child(content, "Chest", {150, 130}, {0, 40}), "box").preserveAspect = true;
    chest.titleText = &SceneUi::AddLabel(content, "Title", title, 36, {240, 50}, {0, 125}, true);
    chest.descText = &SceneUi::AddLabel(content, "Desc", "", 28, {240, 70}, {0, -70});
    // It overlaps the description, both being 70 high with centres at -90 and -70, so the two must
    // not show together; LevelChestButton::Refresh always sets them opposite.
    chest.openText = &SceneUi::AddLabel(content, "Open", "Open", 48, {240, 70}, {0, -90}, true);
    button.onClick.Connect(&chest, [self = engine::Ref<Chest>(&chest)] {
        if (Chest* c = self.get()) c->OpenChest();
    });
    return chest;
}

}  // namespace

ChallengesContainer& MetaGameWidgets::BuildChallenges(GameObject& column) {
    GameObject& row = SceneUi::FullScreenChild(column, "Challenges");
    auto& container = row.AddComponent<ChallengesContainer>();
    // The centres fall at 360, 185, 10, -165 and -340. Slots are 150 high, so a step of 175 leaves
    // gaps of 25; a taller kChallengeSize needs a larger step.
    const float top = 360, step = 175;
    container.missleChallengeButton = &ChallengeSlot<MissleChallengeButton>(row, "MissleChallenge", "rocket_h", top);
    container.bombChallengeButton = &ChallengeSlot<BombChallengeButton>(row, "BombChallenge", "bomb", top - step);
    container.discoBallChallengeButton =
        &ChallengeSlot<DiscoBallChallengeButton>(row, "DiscoBallChallenge", "disco_red", top - 2 * step);
    container.threeStarChallengeButton =
        &ChallengeSlot<ThreeStarChallengeButton>(row, "ThreeStarChallenge", "star", top - 3 * step);
    container.victoryChallengeButton =
        &ChallengeSlot<VictoryChallengeButton>(row, "VictoryChallenge", "crown", top - 4 * step);
    return container;
}

// Its centre is 340 above the star chest's at -60; with both 300 high, 40 remains between them.
// The description stays empty here because LevelChestButton::Refresh writes it.
LevelChestButton& MetaGameWidgets::BuildLevelChest(GameObject& column) {
    return ChestSlot<LevelChestButton>(column, "LevelChest", "Level Chest", 280);
}

StarChestButton& MetaGameWidgets::BuildStarChest(GameObject& column, HomePlayButton* playButton) {
    StarChestButton& chest = ChestSlot<StarChestButton>(column, "StarChest", "Star Chest", -60);
    GameObject& content = *chest.Container;
    // ChestSlot leaves the description empty, so the fixed text is set here.
    chest.descText->text = "Collect stars";
    AnimatedProgressBox& bar = SceneUi::AddProgressBar(content, "Progress", {220, 44}, {0, -110});
    bar.showAsPercent = false;
    bar.showInteger = true;
    chest.progressBox = &bar;
    // Stored as given; it is the button whose crowns are to change after the stars land.
    chest.homePlayButton = playButton;
    chest.particles = &UiParticles::AddBurst(content, "Particles", engine::Color::RGBA8(255, 220, 60), 16);

    // The flight: three stars start above the chest and land on it.
    GameObject& flightObject = SceneUi::FullScreenChild(column, "StarEarnAnimation");
    auto& flight = flightObject.AddComponent<StarEarnAnimation>();
    flight.chestButton = &chest;
    flight.animator = &flightObject.AddComponent<engine::Animator>(StarEarnAnimation::FlightController());
    // Placed in the chest's content at the same point as the chest picture, so the landing point
    // follows the chest although the flight object lies outside it.
    flight.starsTarget = &SceneUi::Child(content, "StarsTarget", {10, 10}, {0, 40});
    for (size_t k = 0; k < 3; ++k) {
        // Gives -80, 0 and 80. The cast must come before the subtraction: k is unsigned, and 0 - 1
        // would wrap to a huge number.
        const float x = (static_cast<float>(k) - 1) * 80;
        flight.Stars[k] = &SceneUi::Child(flightObject, "Star_" + std::to_string(k + 1), {10, 10}, {x, 200});
        // Drawn under the stars, so each star leads its own sparkle.
        flight.StarParticles[k] = &UiParticles::AddTrail(flightObject, "Star_" + std::to_string(k + 1) + "_Particles",
                                                         engine::Color::RGBA8(255, 230, 90));
        // The visible star starts exactly on its 10 by 10 marker "Star_1", "Star_2" or "Star_3";
        // the name's "_NA" ending keeps the two apart.
        GameObject& star = SceneUi::Child(flightObject, "Star_" + std::to_string(k + 1) + "_NA", {70, 70}, {x, 200});
        SceneUi::AddImage(star, "star").preserveAspect = true;
        // Built inactive, so no star hangs over the chest while there is no flight.
        star.SetActive(false);
        flight.FlyingStars[k] = &star;
    }
    // Set after the loop, so the chest receives a flight whose three stars, markers and trails are
    // all in place.
    chest.starEarnAnimation = &flight;
    return chest;
}

}  // namespace Quorvel
