/*
 * Translates piece type numbers in three ways: to a printable name, to the goal a removed piece
 * counts for, and to the cage that holds it. The functions are pure lookups over the numbers in
 * the header; they share no state and may be called in any order. Numbers without an entry are
 * ordinary input, and each function has its own answer for them: the number as text, the type
 * unchanged, or None.
 */
#include "game/board/ItemType.h"

namespace Quorvel {

// The switch runs on the plain number because level files may hold values outside the enumeration.
// The labels are literals that the compiler does not check against the enumerators: a type added
// to the header needs its own line here, or it is reported as a number.
std::string ItemTypeName(ItemType type) {
    switch (ToInt(type)) {
        case 0: return "None";
        case 1: return "Filled";
        case 2: return "BlueBlock";
        case 3: return "RedBlock";
        case 4: return "GreenBlock";
        case 5: return "YellowBlock";
        case 6: return "PurpleBlock";
        case 7: return "OrangeBlock";
        case 8: return "HorizontalRocket";
        case 9: return "VerticalRocket";
        case 10: return "Bomb";
        case 11: return "DiscoBall_Blue";
        case 12: return "DiscoBall_Red";
        case 13: return "DiscoBall_Green";
        case 14: return "DiscoBall_Yellow";
        case 15: return "DiscoBall_Purple";
        case 16: return "DiscoBall_Orange";
        case 17: return "DoubleRocket";
        case 18: return "DoubleBomb";
        case 19: return "DoubleDiscoBall";
        case 20: return "RocketBomb";
        case 21: return "RocketDiscoBall_Blue";
        case 22: return "RocketDiscoBall_Red";
        case 23: return "RocketDiscoBall_Green";
        case 24: return "RocketDiscoBall_Yellow";
        case 25: return "RocketDiscoBall_Purple";
        case 26: return "RocketDiscoBall_Orange";
        case 27: return "BombDiscoBall_Blue";
        case 28: return "BombDiscoBall_Red";
        case 29: return "BombDiscoBall_Green";
        case 30: return "BombDiscoBall_Yellow";
        case 31: return "BombDiscoBall_Purple";
        case 32: return "BombDiscoBall_Orange";
        case 33: return "Bubble";
        case 34: return "Pickable_Balloon";
        case 35: return "Pickable_BlueBalloon";
        case 36: return "Pickable_RedBalloon";
        case 37: return "Pickable_GreenBalloon";
        case 38: return "Pickable_YellowBalloon";
        case 39: return "Pickable_PurpleBalloon";
        case 40: return "Pickable_OrangeBalloon";
        case 41: return "Pickable_Box";
        case 42: return "Pickable_BlueBox";
        case 43: return "Pickable_RedBox";
        case 44: return "Pickable_GreenBox";
        case 45: return "Pickable_YellowBox";
        case 46: return "Pickable_PurpleBox";
        case 47: return "Pickable_OrangeBox";
        case 48: return "Pickable_3StepBox";
        case 49: return "Pickable_MagicianHat";
        case 50: return "Pickable_Carrot";
        case 51: return "Pickable_Egg";
        case 52: return "Pickable_Lamp";
        case 53: return "Pickable_Cherry";
        case 54: return "Pickable_Lock";
        case 55: return "Pickable_GemBox";
        case 56: return "Pickable_Jelly";
        case 57: return "Pickable_BalloonColored";
        case 58: return "Pickable_BoxColored";
        case 59: return "Pickable_2StepBox";
        case 60: return "Pickable_Potato";
        case 61: return "Pickable_GemBoxOpened";
        case 62: return "Pickable_SerialLamp";
        // 62 is followed by 71: the numbers between belong to no type and fall to the default, so
        // 65 gives "65".
        case 71: return "PickableOnGround_Bear";
        case 72: return "PickableOnGround_BigBear";
        case 80: return "IronBox";
        case 81: return "Fish";
        case 82: return "PotatoFarm";
        case 83: return "BallBox";
        case 84: return "Ball";
        case 85: return "HoneyJar";
        case 86: return "Honey";
        case 87: return "Bowling";
        case 88: return "BowlingItem";
        case 89: return "BowlingBall";
        case 90: return "BallBoxColored_Blue";
        case 91: return "BallBoxColored_Red";
        case 92: return "BallBoxColored_Green";
        case 93: return "BallBoxColored_Yellow";
        case 94: return "BallBoxColored_Purple";
        case 95: return "BallBoxColored_Orange";
        case 96: return "BalloonThrower";
        case 100: return "Cage_Balloon";
        case 101: return "Cage_Bear";
        case 102: return "Cage_Box";
        case 103: return "Cage_BlueBalloon";
        case 104: return "Cage_RedBalloon";
        case 105: return "Cage_GreenBalloon";
        case 106: return "Cage_YellowBalloon";
        // 107 has no name; the purple cage sits far below under 1057, so code must not step
        // through the coloured balloon cages by adding one.
        case 108: return "Cage_OrangeBalloon";
        case 109: return "Cage_Lamp";
        case 110: return "Cage_Jelly";
        case 111: return "Cage_BlueBox";
        case 112: return "Cage_RedBox";
        case 113: return "Cage_GreenBox";
        case 114: return "Cage_YellowBox";
        case 115: return "Cage_PurpleBox";
        case 116: return "Cage_OrangeBox";
        case 117: return "Cage_BowlingItem";
        case 118: return "Cage_3StepBox";
        case 119: return "Cage_Egg";
        case 120: return "Cage_Lock";
        case 121: return "Cage_Cherry";
        case 122: return "Cage_IronBox";
        case 123: return "Cage_HoneyJar";
        case 124: return "Cage_GemBox";
        case 125: return "Cage_2StepBox";
        case 126: return "Cage_BowlingBall";
        case 150: return "BigRocket_Blue";
        case 151: return "BigRocket_Red";
        case 152: return "BigRocket_Green";
        case 153: return "BigRocket_Yellow";
        case 154: return "BigRocket_Purple";
        case 155: return "BigRocket_Orange";
        case 1057: return "Cage_PurpleBalloon";
        case 9998: return "RandomDiscoBall";
        case 9999: return "RandomBlock";
        case 10000: return "Editor";
        // Negative numbers come out here as well, -3 as "-3".
        default: return std::to_string(ToInt(type));
    }
}

// Folds a family of types into the one type its goal is listed under. The tests cover separate
// numbers, so their order does not matter, and each result maps to itself, so applying the
// function twice changes nothing. Cages are not unpacked: Cage_BlueBox, 111, comes back as 111.
ItemType GoalKeyOf(ItemType type) {
    const int32_t t = ToInt(type);
    // Green balloon 37 becomes 57. The plain balloon 34 lies outside the range and keeps its own
    // goal.
    if (t >= 35 && t <= 40) return ItemType::Pickable_BalloonColored;
    if (t >= 42 && t <= 47) return ItemType::Pickable_BoxColored;
    // The plain box 41 is already the key, so only its step variants need mapping.
    if (type == ItemType::Pickable_3StepBox || type == ItemType::Pickable_2StepBox) return ItemType::Pickable_Box;
    if (type == ItemType::Pickable_GemBoxOpened) return ItemType::Pickable_GemBox;
    return type;
}

// Cage numbers follow no single formula, so each pair is written out. Cages themselves have no
// entry, so a cage never gets a second cage.
ItemType CageOf(ItemType content) {
    switch (ToInt(content)) {
        case 34: return ItemType::Cage_Balloon;
        case 35: return ItemType::Cage_BlueBalloon;
        case 36: return ItemType::Cage_RedBalloon;
        case 37: return ItemType::Cage_GreenBalloon;
        case 38: return ItemType::Cage_YellowBalloon;
        // Purple breaks the run of its neighbours: 38 gives 106, 39 gives 1057 and 40 gives 108.
        case 39: return ItemType::Cage_PurpleBalloon;
        case 40: return ItemType::Cage_OrangeBalloon;
        case 41: return ItemType::Cage_Box;
        // The coloured boxes keep a fixed distance, from 42 to 111 up to 47 to 116, but the plain
        // box before them goes to 102.
        case 42: return ItemType::Cage_BlueBox;
        case 43: return ItemType::Cage_RedBox;
        case 44: return ItemType::Cage_GreenBox;
        case 45: return ItemType::Cage_YellowBox;
        case 46: return ItemType::Cage_PurpleBox;
        case 47: return ItemType::Cage_OrangeBox;
        case 48: return ItemType::Cage_3StepBox;
        case 51: return ItemType::Cage_Egg;
        case 52: return ItemType::Cage_Lamp;
        case 53: return ItemType::Cage_Cherry;
        case 54: return ItemType::Cage_Lock;
        case 55: return ItemType::Cage_GemBox;
        case 56: return ItemType::Cage_Jelly;
        case 59: return ItemType::Cage_2StepBox;
        case 71: return ItemType::Cage_Bear;
        case 80: return ItemType::Cage_IronBox;
        case 85: return ItemType::Cage_HoneyJar;
        case 88: return ItemType::Cage_BowlingItem;
        case 89: return ItemType::Cage_BowlingBall;
        // Goal keys 57 and 58 end here: a coloured family has a cage per colour and none for the
        // family as a whole, so a count of caged pieces has to ask for each colour.
        default: return ItemType::None;
    }
}

}  // namespace Quorvel
