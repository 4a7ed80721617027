#pragma once
// The authored data of the special pieces and combos (types 8-32): their templates, drawn with
// generated sprites, the four rocket halves and the disco ball's ray. Registering replaces the
// catalogue's plain entries for these types with the pieces that know how to go off.
#include "engine/core/Templates.h"

namespace Quorvel {

class ItemFactory;

class SpecialPieceCatalogue {
public:
    static constexpr const char* kRay = "Effect_DiscoRay";
    static constexpr const char* kLeftHalf = "RocketHalf_Left";
    static constexpr const char* kRightHalf = "RocketHalf_Right";
    static constexpr const char* kUpHalf = "RocketHalf_Up";
    static constexpr const char* kDownHalf = "RocketHalf_Down";
    // Drawing order of halves and rays: above every piece, even one lifted for an effect.
    static constexpr int kEffectOrder = 190;

    static void Register(engine::TemplateRegistry& templates, ItemFactory& factory);
};

}  // namespace Quorvel
