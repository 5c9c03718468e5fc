#pragma once
// Test fixture giving each test a new project in the process's main window: a model as the system
// makes one, prepared as a new document with the main window as its GUI (the plug-ins' document
// hooks have run). Modal dialogs nobody expects fail the test.

#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "kernel/core/GKModel.h"
#include "kernel/tests/support/ModalDialogCatcher.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <memory>

class VemoraGuiTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(VemoraGuiTestEnvironment::guiInstance(), nullptr);
        unexpectedDialogs = std::make_unique<ModalDialogCatcher>(ModalDialogCatcher::eFailOnAny);
        VemoraModelTest::SetUp();
        ASSERT_NE(model, nullptr);
        model->setGui(gui());
        model->initNewModel();
    }

    void TearDown() override
    {
        VemoraModelTest::TearDown();
        unexpectedDialogs.reset();
    }

    static GGui* gui() { return VemoraGuiTestEnvironment::guiInstance()->getGui(); }

    /// Lets a test answer the dialogs it expects: no dialog is unexpected until allowDialogs ends.
    void allowDialogs() { unexpectedDialogs.reset(); }

private:
    std::unique_ptr<ModalDialogCatcher> unexpectedDialogs;
};
