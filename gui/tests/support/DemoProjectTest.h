#pragma once
// Fixture for tests on the build's demo project: a copy opened in the main window, shown in its 2D view.

#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class DemoProjectTest : public ::testing::Test
{
protected:
    static QString buildFolder()
    {
        return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    }

    void SetUp() override
    {
        openDemo();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(gui->getOpenViews().size(), 1);
        auto* window = qobject_cast<G2DViewWindow*>(gui->getOpenViews().first());
        ASSERT_NE(window, nullptr);
        view = window->get2DView();
        ASSERT_NE(view, nullptr);
    }

    /// Copies the demo into the test's folder and opens it in the shown main window.
    void openDemo()
    {
        gui = VemoraGuiTestEnvironment::guiInstance()->getGui();
        const QString sample = buildFolder() + QStringLiteral("/samples/demo.vrx");
        ASSERT_TRUE(QFile::exists(sample)) << "the build writes " << sample.toStdString();
        project = folder.filePath(QStringLiteral("demo.vrx"));
        ASSERT_TRUE(QFile::copy(sample, project));
        gui->postCreateUI();
        gui->resize(1200, 800);
        gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gui));
        model = gui->loadNetwork(project, false);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        if (model)
            gui->forceCloseDocument(model);
    }

    /// The first object of the type in the layers' order, or null.
    template <typename T> T* firstOf(const char* type) const
    {
        for (GKLayer* layer : model->getGeoModel().getLayers()) {
            for (GKGeoObject* object : layer->getObjects()) {
                if (object->getType()->getName() == QLatin1String(type))
                    return dynamic_cast<T*>(object);
            }
        }
        return nullptr;
    }

    /// Lets a test answer the dialogs it expects: no dialog is unexpected from then on.
    void allowDialogs() { unexpected.reset(); }

    std::unique_ptr<ModalDialogCatcher> unexpected
        = std::make_unique<ModalDialogCatcher>(ModalDialogCatcher::eFailOnAny);
    QTemporaryDir folder;
    QString project;
    GGui* gui = nullptr;
    GKModel* model = nullptr;
    G2DView* view = nullptr;
};
