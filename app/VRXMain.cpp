#include "app/VRXMain.h"

#include "app/VemoraApp.h"
#include "gui/appwindows/GKSplashWindow.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKScript.h"
#include "kernel/core/GKSystem.h"

#include <QFile>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <clocale>
#include <cstdio>
#include <memory>

namespace {
/// A script run may have no one watching its window: the system log's lines also go to standard
/// error, as plain text.
void echoToStandardError(const GKLogEntry::GKLogEntryType& type, const QString& text)
{
    const QString plain = QTextDocumentFragment::fromHtml(text).toPlainText().trimmed();
    if (plain.isEmpty())
        return;
    QString prefix;
    if (type == GKLogEntry::eWarning)
        prefix = QObject::tr("Warning: ");
    else if (type == GKLogEntry::eError)
        prefix = QObject::tr("Error: ");
    std::fprintf(stderr, "%s\n", (prefix + plain).toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

VRXMain::VRXMain(VemoraApp* application, int argc, const QStringList& args, char** argv)
{
    auto script = std::make_unique<GKScript>();
    const QString scriptPath = GKSystem::getArgValue(argc, args, QStringLiteral("-script"));
    // From the first line on, so that the start-up's own messages show too.
    if (!scriptPath.isEmpty())
        QObject::connect(&GKSystem::getSystem().getLog(), &GKLog::changed, &echoToStandardError);
    auto* splash = new GKSplashWindow(nullptr);
    splash->show();
    GKTask* task = splash->createStartTask();

    GKSystem& system = GKSystem::getSystem();
    system.init(argc, args, argv, true);
    if (GKSystem::IsArgValue(argc, args, QStringLiteral("-sg"))) {
        qDebug("Safe graphics.");
        GGui::forceSlowGraphics = true;
    }
    if (GKSystem::IsArgValue(argc, args, QStringLiteral("-fg"))) {
        qDebug("Fast graphics.");
        GGui::forceSlowGraphics = false;
    }

    // Lives until the process ends.
    auto* gui = new GGui();
    application->setGui(gui);
    system.initFromGui(argc, args, argv, gui, task);
    gui->postCreateUI();
    gui->show();
    gui->showWelcomeWindow();
    delete splash;
    GKGUISystem::getGUISystem().setActiveGui(gui);
    std::setlocale(LC_NUMERIC, "C");

    if (!scriptPath.isEmpty()) {
        QFile file(scriptPath);
        if (file.open(QIODevice::ReadOnly)) {
            const QString code = QTextStream(&file).readAll();
            file.close();
            if (!code.isEmpty()) {
                script->setModel(gui->getActiveModel());
                script->setCode(code);
                script->execute(nullptr, nullptr);
            }
        } else {
            system.getLog().addError(QObject::tr("Startup script %1 not found").arg(scriptPath));
        }
    } else {
        const QString project = GKSystem::getArgValue(argc, args, QString());
        if (!project.isEmpty())
            gui->loadNetwork(project, false);
        else if (!application->pendingFile().isEmpty())
            gui->loadNetwork(application->pendingFile(), false);
    }

    code = application->exec();
    GKSystem::deleteSystem();
}
