#pragma once
// Starts the kernel once per test process as the main program does: the system in GUI mode, the
// main window, then the second half of the start-up that loads the GUI plug-in and the build's
// plug-ins, from a temporary home holding the build's plug-ins and shared folders.

#include "kernel/tests/support/VemoraTestEnvironment.h"

class GGui;

class VemoraGuiTestEnvironment : public VemoraTestEnvironment
{
public:
    VemoraGuiTestEnvironment(int argc, char** argv);
    ~VemoraGuiTestEnvironment() override;

    static VemoraGuiTestEnvironment* guiInstance();
    /// The process's main window.
    GGui* getGui() const { return gui; }

protected:
    void startSystem() override;
    void stopSystem() override;

private:
    GGui* gui = nullptr;
};
