#pragma once
// The pictures of the goal icons, drawn from code: one per goal picture name (Block_Blue,
// Pickable_Balloon, ...). Each is registered in the sprite atlas as "goal_" + its name.
#include <array>
#include <string>
#include <string_view>

namespace Quorvel {

class GoalArt {
public:
    static constexpr std::array<const char*, 39> kPictureNames = {
        "Block_Blue",          "Block_Green",           "Block_Red",
        "Block_Orange",        "Block_Purple",          "Block_Yellow",
        "Bubble",              "Pickable_Balloon",      "Pickable_BlueBalloon",
        "Pickable_RedBalloon", "Pickable_GreenBalloon", "Pickable_YellowBalloon",
        "Pickable_PurpleBalloon", "Pickable_OrangeBalloon", "Pickable_ColoredBalloon",
        "Pickable_Box",        "Pickable_BlueBox",      "Pickable_RedBox",
        "Pickable_GreenBox",   "Pickable_YellowBox",    "Pickable_PurpleBox",
        "Pickable_OrangeBox",  "Pickable_ColoredBox",   "Pickable_Carrot",
        "Pickable_Egg",        "Pickable_Lamp",         "Pickable_SerialLamp",
        "Pickable_Cherry",     "Pickable_Lock",         "Pickable_GemBox",
        "Pickable_Jelly",      "Pickable_Potato",       "PickableOnGround_Bear",
        "PickableOnGround_BigBear", "IronBox",          "Ball",
        "Honey",               "BowlingItem",           "BowlingBall",
    };

    // The atlas name of a picture.
    static std::string SpriteName(std::string_view pictureName) { return "goal_" + std::string(pictureName); }
    // Registers every picture (once per process; later calls do nothing).
    static void Register();
};

}  // namespace Quorvel
