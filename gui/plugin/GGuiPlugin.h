#pragma once
// The GUI library's own plug-in: declares the GUI preferences, prepares and drops each model's GUI
// state in the registry, follows the selection with the sub-network creation button, and stores its
// project data.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKPlugin.h"

#include <QDomNode>

class VRXGUI_EXPORT GGuiPlugin : public GKPlugin
{
    Q_OBJECT
public:
    GGuiPlugin();
    ~GGuiPlugin() override;

    /// "<plugin><DyLabels>…</DyLabels><ShowTurningListFromToColumns value='0|1' /></plugin>".
    QString store(GKModel* model) override;
    /// Keeps a copy of the stored data until guiReady and reads the node-editor flag.
    void restore(GKModel* model, QDomNode& node) override;
    /// Declares the GUI preferences.
    void install() override;
    /// Prepares the model's drawer maps in the registry.
    void initModel(GKModel* model) override;
    /// Enables the sub-network creation button while exactly one polygon is selected.
    void docOpened(GGui* gui, GKModel* model) override;
    /// Uses and forgets the restored data.
    void guiReady(GGui* gui, GKModel* model) override;
    /// Stops following the selection and drops the model's menus, editor templates and drawers.
    void docClosed(GGui* gui, GKModel* model) override;

    static bool getShowTurningListFromToColumns() { return showTurningListFromToColumns; }
    static void setShowTurningListFromToColumns(bool value) { showTurningListFromToColumns = value; }

private:
    void createPreferences();

    static bool showTurningListFromToColumns;
    QDomNode restoredData;
};

/// Created by the kernel when it starts from the GUI. It returns the base type because the kernel, which
/// cannot see this class, calls it through that function type.
extern "C" VRXGUI_EXPORT GKPlugin* GGuiPluginFactory();
