#pragma once
// The shop's pieces built in code: its tile and item templates, and the shop page's tree.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Quorvel {

class Shop;

struct ShopTemplates {
    static constexpr const char* kSmallItem = "ShopSmallItem";
    static constexpr const char* kResourceItem = "ShopResourceItem";
    static constexpr const char* kResourceItemSmall = "ShopResourceItemSmall";
    // The shop as a dialog: its panel slides in when it opens, and the dialog closes once the
    // panel has slid out again.
    static constexpr const char* kShopDialog = "ShopWindowDialog";

    static void Register(engine::TemplateRegistry& templates);
    // Fills a home page with the shop: the small-items ribbon and list, and the error panel.
    static Shop& BuildShopPage(engine::GameObject& page);
};

}  // namespace Quorvel
