#pragma once
// One tab button of a TabWindow: an icon, a count badge shown while the count is above 0, and
// an animator whose bool "Active" follows whether the tab is the active one.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Quorvel {

class TabWindow;

class WindowTab : public engine::Component {
public:
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> icon;
    engine::Ref<TabWindow> window;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Label> countLabel;
    engine::Ref<engine::GameObject> countContainer;

    const std::string& tabName() const { return _tabName; }
    void tabName(const std::string& name);
    bool active() const { return _active; }
    void active(bool value);
    int Count() const { return _count; }
    void Count(int count);

    // The tab button's click.
    void OnTabClick();

private:
    std::string _tabName;
    bool _active = false;
    int _count = 0;
};

}  // namespace Quorvel
