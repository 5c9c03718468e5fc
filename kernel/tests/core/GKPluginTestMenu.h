#pragma once
// A menu subclass with a meta-object of its own, for the plug-in base's window look-up tests.

#include <QMenu>

class VemoraSubMenu : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;
    void fire() { emit aboutToShow(); }
};
