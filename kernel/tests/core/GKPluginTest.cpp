// The plug-in base: menus and actions of main windows, and separators.
#include "kernel/core/GKKernelPlugin.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/tests/core/GKPluginTestMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

namespace {
// The main window is only ever held as a pointer; a widget stands in for it.
GGui* asGui(QWidget* widget)
{
    return reinterpret_cast<GGui*>(widget);
}

// Calls findGui from a slot, as a plug-in does.
class SlotPlugin : public GKPlugin
{
public:
    QObject* found = nullptr;
    void handle() { found = findGui(); }
};
}


TEST(GKPluginTest, BaseHooksAndNames)
{
    GKPlugin plugin;
    EXPECT_TRUE(plugin.store(nullptr).isEmpty());
    EXPECT_TRUE(plugin.canBeClosed(nullptr, nullptr));
    EXPECT_FALSE(plugin.getInitLastOne());
    plugin.setInternalName("internal");
    plugin.setName("Shown");
    plugin.setHome("/home");
    plugin.setLocaleFileName("/home/tr_");
    EXPECT_EQ(plugin.getInternalName(), "internal");
    EXPECT_EQ(plugin.getName(), "Shown");
    EXPECT_EQ(plugin.getHome(), "/home");
    EXPECT_EQ(plugin.getLocaleFileName(), "/home/tr_");

    GKKernelPlugin* kernel = GKKernelPluginFactory();
    EXPECT_EQ(kernel->getName(), "Vemora Kernel");
    delete kernel;
}

TEST(GKPluginTest, MenuItemsRememberTheirWindow)
{
    QMainWindow window;
    window.setObjectName("GGui");
    QMenu menu(&window);
    QAction* action = menu.addAction("Run");
    QAction loose("Loose", nullptr);
    GKPlugin plugin;

    plugin.registerMenuItem(nullptr, &loose, asGui(&window));
    EXPECT_EQ(plugin.findGui(&loose), &window);
    plugin.registerMenuItem(&menu, action, asGui(&window));
    EXPECT_EQ(plugin.findGui(action), &window);

    plugin.setEnabledMenuItems(false);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(loose.isEnabled());

    plugin.unregisterMenu(&menu);
    EXPECT_EQ(plugin.findGui(action), nullptr);
    EXPECT_EQ(plugin.findGui(&loose), &window);
}

TEST(GKPluginTest, FindGuiFromASlot)
{
    QMainWindow window;
    window.setObjectName("GGui");
    QMainWindow other;
    SlotPlugin plugin;
    QAction* action = new QAction("Run", &window);
    plugin.registerMenuItem(nullptr, action, asGui(&other));
    QObject::connect(action, &QAction::triggered, &plugin, &SlotPlugin::handle);

    action->trigger();
    EXPECT_EQ(plugin.found, &other);

    // A subclass of QMenu is not looked up; the nearest ancestor named "GGui" answers.
    VemoraSubMenu* subMenu = new VemoraSubMenu(&window);
    plugin.registerMenuItem(subMenu, nullptr, asGui(&other));
    QObject::connect(subMenu, &QMenu::aboutToShow, &plugin, &SlotPlugin::handle);
    subMenu->fire();
    EXPECT_EQ(plugin.found, &window);

    // Outside a slot there is no sender.
    plugin.found = nullptr;
    plugin.handle();
    EXPECT_EQ(plugin.found, nullptr);
}

TEST(GKPluginTest, AddSeparatorOnlyBetweenEntries)
{
    GKPlugin plugin;
    QMenu menu;
    plugin.addSeparator(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    menu.addAction("A");
    plugin.addSeparator(&menu);
    plugin.addSeparator(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions().last()->isSeparator());
}
