#pragma once
// A titled dialog with a row of tabs; one tab (or none) is active at a time.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutGroup.h"
#include "game/shell/TitledWindow.h"

namespace Quorvel {

class WindowTab;

class TabWindow : public TitledWindow {
public:
    engine::Ref<engine::HorizontalLayoutGroup> tabGrid;  // holds the tab buttons
    std::string tabTemplate;                             // a WindowTab template
    std::vector<engine::Ref<WindowTab>> tabList;         // in the order added
    std::string currentTabName;
    engine::Event<std::string> onTabChanged;

    WindowTab* AddTab(const std::string& tabName, const engine::Sprite* icon, int count);
    void ChangeTabInfo(const std::string& tabName, int count);
    // A tab was clicked; activates it unless a derived dialog decides otherwise.
    virtual void OnTabClick(const std::string& tabName) { ActiveTab(tabName); }
    void ActiveTab(const std::string& tabName);
    const std::string& CurrentTab() const { return currentTabName; }
};

}  // namespace Quorvel
