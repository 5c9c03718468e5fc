#pragma once
// Description of one database connection: driver, location, login and whether it is the project's automatic
// database.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKDataStream;
class GKModel;
class QWidget;

class VRXKERNEL_EXPORT GKDataBaseInfo
{
public:
    GKDataBaseInfo() = default;

    /// The name to open: for an automatic description with a model, the file beside the project.
    QString getDatabaseName(GKModel* model) const;
    /// The name to open for a project kept in projectFileName (empty: no project).
    QString getDatabaseNameForProject(const QString& projectFileName) const;
    void setDatabaseName(const QString& value) { databaseName = value; }
    const QString& getUserName() const { return userName; }
    void setUserName(const QString& value) { userName = value; }
    const QString& getPassword() const { return password; }
    void setPassword(const QString& value) { password = value; }
    const QString& getHostName() const { return hostName; }
    void setHostName(const QString& value) { hostName = value; }
    const QString& getDriverName() const { return driverName; }
    void setDriverName(const QString& value) { driverName = value; }
    int getPort() const { return port; }
    void setPort(int value) { port = value; }
    bool isAutomatic() const { return automatic; }
    void setAutomatic(bool value) { automatic = value; }

    void clear();
    bool isEmpty() const { return databaseName.isEmpty(); }

    /// Writes the description; the password is never written.
    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);

    /// "driver://[user:@]host[:port]/database"; the password is never part of it.
    QString toString() const;
    void fromString(const QString& text);

    /// Opens and closes a connection; on failure error receives the driver's text.
    bool checkConnection(QString& error) const;
    /// The password, asking the user over gui once when a user name needs one.
    const QString& getAskPassword(QWidget* gui);

protected:
    QString askForPassword(QWidget* gui) const;

private:
    QString databaseName;
    QString userName;
    // Kept in memory only.
    QString password;
    QString hostName;
    QString driverName = QStringLiteral("Access");
    int port = -1;
    bool automatic = true;
};
