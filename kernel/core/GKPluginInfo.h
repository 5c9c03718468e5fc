#pragma once
// One plug-in description file read from the plug-ins folder, with the outcome of loading it.

#include "kernel/vrxkernel_export.h"

#include <QString>

class QDomNode;

class VRXKERNEL_EXPORT GKPluginInfo
{
public:
    enum Status {
        eLoaded = 0,
        eFailed = 1,
        eNotLoaded = 2,
        eNoPython = 3
    };

    GKPluginInfo();
    GKPluginInfo(const GKPluginInfo& other);
    GKPluginInfo& operator=(const GKPluginInfo& other);
    ~GKPluginInfo();

    /// Reads the "plugin" element of an ".xml" description; an unreadable file changes nothing.
    void readDescription(QString path);

    void setStatus(Status status, Status pythonStatus, QString text);
    Status getStatus() const { return status; }
    Status getStatusPython() const { return pythonStatus; }
    QString getStatusInfo() const { return statusText; }

    /// The loaded plug-in's own name, else the description's name.
    QString getName() const;
    QString getLibrary() const { return library; }
    QString getLocation() const { return location; }
    QString getPython() const { return python; }
    QString getPythonLibrary() const { return pythonLibrary; }
    QString getExtraLibrary() const { return extraLibrary; }
    QString getHome() const { return home; }

private:
    friend class GKSystem;
    void readPlugin(QDomNode& node);

    Status status = eNotLoaded;
    Status pythonStatus = eNotLoaded;
    QString statusText;
    QString name;
    QString library;
    QString location;
    QString python;
    QString pythonLibrary;
    QString extraLibrary;
    QString home;
};
