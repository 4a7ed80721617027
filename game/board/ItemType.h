#pragma once
// The numbers every level file, goal and piece share. They are stored in level files and never
// change; a number outside the enumeration is still carried as an ItemType (level files may hold
// anything) and is reported by name as its number.
#include <cstdint>
#include <string>

namespace Quorvel {

enum class ItemType : int32_t {
    None = 0,
    Filled = 1,
    BlueBlock = 2,
    RedBlock = 3,
    GreenBlock = 4,
    YellowBlock = 5,
    PurpleBlock = 6,
    OrangeBlock = 7,
    HorizontalRocket = 8,
    VerticalRocket = 9,
    Bomb = 10,
    DiscoBall_Blue = 11,
    DiscoBall_Red = 12,
    DiscoBall_Green = 13,
    DiscoBall_Yellow = 14,
    DiscoBall_Purple = 15,
    DiscoBall_Orange = 16,
    DoubleRocket = 17,
    DoubleBomb = 18,
    DoubleDiscoBall = 19,
    RocketBomb = 20,
    RocketDiscoBall_Blue = 21,
    RocketDiscoBall_Red = 22,
    RocketDiscoBall_Green = 23,
    RocketDiscoBall_Yellow = 24,
    RocketDiscoBall_Purple = 25,
    RocketDiscoBall_Orange = 26,
    BombDiscoBall_Blue = 27,
    BombDiscoBall_Red = 28,
    BombDiscoBall_Green = 29,
    BombDiscoBall_Yellow = 30,
    BombDiscoBall_Purple = 31,
    BombDiscoBall_Orange = 32,
    Bubble = 33,
    Pickable_Balloon = 34,
    Pickable_BlueBalloon = 35,
    Pickable_RedBalloon = 36,
    Pickable_GreenBalloon = 37,
    Pickable_YellowBalloon = 38,
    Pickable_PurpleBalloon = 39,
    Pickable_OrangeBalloon = 40,
    Pickable_Box = 41,
    Pickable_BlueBox = 42,
    Pickable_RedBox = 43,
    Pickable_GreenBox = 44,
    Pickable_YellowBox = 45,
    Pickable_PurpleBox = 46,
    Pickable_OrangeBox = 47,
    Pickable_3StepBox = 48,
    Pickable_MagicianHat = 49,
    Pickable_Carrot = 50,
    Pickable_Egg = 51,
    Pickable_Lamp = 52,
    Pickable_Cherry = 53,
    Pickable_Lock = 54,
    Pickable_GemBox = 55,
    Pickable_Jelly = 56,
    Pickable_BalloonColored = 57,
    Pickable_BoxColored = 58,
    Pickable_2StepBox = 59,
    Pickable_Potato = 60,
    Pickable_GemBoxOpened = 61,
    Pickable_SerialLamp = 62,
    PickableOnGround_Bear = 71,
    PickableOnGround_BigBear = 72,
    IronBox = 80,
    Fish = 81,
    PotatoFarm = 82,
    BallBox = 83,
    Ball = 84,
    HoneyJar = 85,
    Honey = 86,
    Bowling = 87,
    BowlingItem = 88,
    BowlingBall = 89,
    BallBoxColored_Blue = 90,
    BallBoxColored_Red = 91,
    BallBoxColored_Green = 92,
    BallBoxColored_Yellow = 93,
    BallBoxColored_Purple = 94,
    BallBoxColored_Orange = 95,
    BalloonThrower = 96,
    Cage_Balloon = 100,
    Cage_Bear = 101,
    Cage_Box = 102,
    Cage_BlueBalloon = 103,
    Cage_RedBalloon = 104,
    Cage_GreenBalloon = 105,
    Cage_YellowBalloon = 106,
    Cage_OrangeBalloon = 108,
    Cage_Lamp = 109,
    Cage_Jelly = 110,
    Cage_BlueBox = 111,
    Cage_RedBox = 112,
    Cage_GreenBox = 113,
    Cage_YellowBox = 114,
    Cage_PurpleBox = 115,
    Cage_OrangeBox = 116,
    Cage_BowlingItem = 117,
    Cage_3StepBox = 118,
    Cage_Egg = 119,
    Cage_Lock = 120,
    Cage_Cherry = 121,
    Cage_IronBox = 122,
    Cage_HoneyJar = 123,
    Cage_GemBox = 124,
    Cage_2StepBox = 125,
    Cage_BowlingBall = 126,
    BigRocket_Blue = 150,
    BigRocket_Red = 151,
    BigRocket_Green = 152,
    BigRocket_Yellow = 153,
    BigRocket_Purple = 154,
    BigRocket_Orange = 155,
    Cage_PurpleBalloon = 1057,
    RandomDiscoBall = 9998,
    RandomBlock = 9999,
    Editor = 10000,
};

// Cell kinds of a level's layout.
enum class CellType : int32_t { Empty = 0, Filled = 1 };

// Which border template a border piece comes from: None 0 and Border1 ... Border18.
enum class BorderType : int32_t { None = 0 };
inline constexpr int kBorderTypeCount = 19;

constexpr int32_t ToInt(ItemType t) { return static_cast<int32_t>(t); }
constexpr ItemType ToItemType(int32_t v) { return static_cast<ItemType>(v); }

// "Pickable_BoxColored" for 58; the number itself for a value outside the enumeration.
std::string ItemTypeName(ItemType type);

// Colour blocks 2-7; specials 8-16 (rockets 8-9, bomb 10, disco balls 11-16); combos 17-32.
constexpr bool IsBlockType(ItemType t) { return ToInt(t) >= 2 && ToInt(t) <= 7; }
constexpr bool IsSpecialType(ItemType t) { return ToInt(t) >= 8 && ToInt(t) <= 16; }
constexpr bool IsRocketType(ItemType t) { return ToInt(t) == 8 || ToInt(t) == 9; }
constexpr bool IsDiscoBallType(ItemType t) { return ToInt(t) >= 11 && ToInt(t) <= 16; }
constexpr bool IsComboType(ItemType t) { return ToInt(t) >= 17 && ToInt(t) <= 32; }

// The colour order of every coloured family: Blue, Red, Green, Yellow, Purple, Orange.
inline constexpr int kBlockColourCount = 6;
constexpr ItemType BlockOfColour(int colourIndex) { return ToItemType(2 + colourIndex); }
// 0 for Blue ... 5 for Orange; -1 for anything that is no colour block.
constexpr int ColourIndexOfBlock(ItemType t) { return IsBlockType(t) ? ToInt(t) - 2 : -1; }

// The goal a removed piece counts for: coloured balloons -> 57, coloured boxes -> 58, the step
// boxes -> 41, the opened gem box -> 55, anything else itself.
ItemType GoalKeyOf(ItemType type);
// The cage that holds this content type, None when it has no cage.
ItemType CageOf(ItemType content);

}  // namespace Quorvel
