/*
 * Adds tabs to the window's row and keeps their active flags in step with currentTabName. Tabs are
 * found by name, and list entries whose tab has been destroyed are skipped, not removed.
 */
#include "game/shell/TabWindow.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/shell/WindowTab.h"

namespace Quorvel {

WindowTab* TabWindow::AddTab(const std::string& tabName, const engine::Sprite* icon, int count) {
    engine::GameObject* parent = tabGrid ? &tabGrid->gameObject() : &gameObject();
    engine::GameObject* copy = world().templates().Instantiate(tabTemplate, parent);
    WindowTab* tab = copy ? copy->GetComponent<WindowTab>() : nullptr;
    if (!tab) {
        if (copy) {
            engine::Log::Error("TabWindow: the tab template has no WindowTab on its root");
            copy->Destroy();
        }
        return nullptr;
    }
    tab->window = this;
    tab->tabName(tabName);
    if (auto* image = tab->icon.get()) image->sprite = icon;
    // A tab whose name was already current starts active, without raising onTabChanged.
    tab->active(tabName == currentTabName);
    tab->Count(count);
    // Lays the row out anew with the new tab in it.
    if (auto* grid = tabGrid.get()) {
        grid->setEnabled(false);
        grid->setEnabled(true);
    }
    tabList.emplace_back(tab);
    return tab;
}

void TabWindow::ChangeTabInfo(const std::string& tabName, int count) {
    for (auto& tab : tabList)
        if (tab && tab->tabName() == tabName) tab->Count(count);
}

void TabWindow::ActiveTab(const std::string& tabName) {
    for (auto& ref : tabList) {
        WindowTab* tab = ref.get();
        if (!tab) continue;
        // Every live tab is set, which switches the old one off. If no tab has the name, all end
        // inactive, currentTabName keeps its value and no event is raised.
        tab->active(tab->tabName() == tabName);
        if (tab->active()) {
            currentTabName = tabName;
            onTabChanged.Raise(tabName);
        }
    }
}

}  // namespace Quorvel
