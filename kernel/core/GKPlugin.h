#pragma once
// Base of every plug-in: its names and home, and the hooks through which it takes part in
// the start-up, in each document's life and in the main windows' menus.

#include "kernel/vrxkernel_export.h"

#include <QHash>
#include <QObject>
#include <QString>

class GGui;
class GKModel;
class QAction;
class QDomNode;
class QMenu;

class VRXKERNEL_EXPORT GKPlugin : public QObject
{
    Q_OBJECT
public:
    GKPlugin();
    ~GKPlugin() override;

    /// The plug-in's XML data for the model, root element "plugin"; empty stores nothing.
    virtual QString store(GKModel* model);
    virtual void restore(GKModel* model, QDomNode& plugin);
    /// Called once per process, right after the internal name is set.
    virtual void install();
    virtual void initGui(GGui* gui);
    virtual void initModel(GKModel* model);
    virtual void postInitModel(GKModel* model);
    virtual void docOpened(GGui* gui, GKModel* model);
    virtual void guiReady(GGui* gui, GKModel* model);
    virtual void docClosed(GGui* gui, GKModel* model);
    /// False vetoes closing the document.
    virtual bool canBeClosed(GGui* gui, GKModel* model);
    /// True runs this plug-in's model set-up after every other plug-in's.
    virtual bool getInitLastOne() const;
    /// The model is null when the system preferences changed.
    virtual void preferencesChanged(GKModel* model);
    virtual void about(GGui* gui) const;
    virtual void relocateObjectsInFolders(GKModel* model);

    void setInternalName(const QString& value) { internalName = value; }
    const QString& getInternalName() const { return internalName; }
    void setName(const QString& value) { name = value; }
    const QString& getName() const { return name; }
    void setHome(const QString& value) { home = value; }
    const QString& getHome() const { return home; }
    void setLocaleFileName(const QString& value) { localeFileName = value; }
    const QString& getLocaleFileName() const { return localeFileName; }

    void registerMenuItem(QMenu* menu, QAction* action, GGui* gui);
    void unregisterMenu(QMenu* menu);
    QObject* findGui(QAction* action) const;
    /// The main window of the menu or action that sent the signal being handled.
    QObject* findGui() const;
    void setEnabledMenuItems(bool enabled);
    void addSeparator(QMenu* menu);

private:
    QString internalName;
    QString localeFileName;
    QString home;
    QString name;
    QHash<QMenu*, GGui*> menus;
    QHash<QAction*, GGui*> actions;
};
