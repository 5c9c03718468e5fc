#include "kernel/storage/GKDataBaseInfo.h"

#include "kernel/storage/GKDataStream.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>

namespace {
const char* const checkConnectionName = "GKDataBaseInfo::checkConnection";
// Descriptions written by models of this type version on carry the automatic flag.
constexpr unsigned int automaticFlagAfterModelVersion = 1007;
} // namespace

void GKDataBaseInfo::clear()
{
    *this = GKDataBaseInfo();
}

QString GKDataBaseInfo::getDatabaseNameForProject(const QString& projectFileName) const
{
    if (!automatic || projectFileName.isEmpty())
        return databaseName;
    const QFileInfo project(projectFileName);
    const QString driver = driverName.toUpper();
    if (driver == QLatin1String("ACCESS"))
        return QStringLiteral("%1/%2.mdb").arg(project.absolutePath(), project.completeBaseName());
    if (driver.contains(QLatin1String("SQLITE")))
        return QStringLiteral("%1/%2.sqlite").arg(project.absolutePath(), project.completeBaseName());
    return databaseName;
}

void GKDataBaseInfo::store(GKDataStream& stream) const
{
    stream << databaseName << userName << QString(QLatin1String("")) << hostName << driverName
           << qint32(port);
    if (stream.getTypeVersion(QStringLiteral("GKModel")) > automaticFlagAfterModelVersion)
        stream << qint8(automatic ? 1 : 0);
}

void GKDataBaseInfo::restore(GKDataStream& stream)
{
    QString passwordField;
    qint32 readPort = -1;
    stream >> databaseName >> userName >> passwordField >> hostName >> driverName >> readPort;
    port = readPort;
    if (stream.getTypeVersion(QStringLiteral("GKModel")) > automaticFlagAfterModelVersion) {
        qint8 flag = 0;
        stream >> flag;
        automatic = flag != 0;
    } else {
        automatic = false;
    }

    // Older projects kept a password as "txt:<password>:"; other forms are not ours to read.
    if (passwordField.isEmpty())
        password.clear();
    else if (passwordField.section(QLatin1Char(':'), 0, 0) == QLatin1String("txt"))
        password = passwordField.section(QLatin1Char(':'), 1, 1);

    if (driverName.toUpper().contains(QLatin1String("ODBC")))
        driverName = QStringLiteral("QODBC3");
}

QString GKDataBaseInfo::toString() const
{
    QString text = driverName + QLatin1String("://");
    if (!userName.isEmpty())
        text += userName + QLatin1String(":@");
    text += hostName.isEmpty() ? QStringLiteral("localhost") : hostName;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + databaseName;
}

void GKDataBaseInfo::fromString(const QString& text)
{
    const int schemeEnd = text.indexOf(QLatin1String("://"));
    driverName = schemeEnd < 0 ? text : text.left(schemeEnd);
    const QString rest = schemeEnd < 0 ? QString() : text.mid(schemeEnd + 3);

    databaseName = rest.section(QLatin1Char('/'), 1, 1);
    const QString authority = rest.section(QLatin1Char('/'), 0, 0);
    QString hostPart = authority;
    const int at = authority.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        userName = authority.left(at).section(QLatin1Char(':'), 0, 0);
        hostPart = authority.mid(at + 1);
    }
    const int colon = hostPart.indexOf(QLatin1Char(':'));
    hostName = colon < 0 ? hostPart : hostPart.left(colon);
    if (colon >= 0 && colon + 1 < hostPart.size())
        port = hostPart.mid(colon + 1).toInt();
}

bool GKDataBaseInfo::checkConnection(QString& error) const
{
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverName, QLatin1String(checkConnectionName));
        db.setDatabaseName(databaseName);
        db.setHostName(hostName);
        db.setPort(port);
        db.setUserName(userName);
        db.setPassword(password);
        opened = db.open();
        if (opened)
            db.close();
        else
            error = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(QLatin1String(checkConnectionName));
    return opened;
}

const QString& GKDataBaseInfo::getAskPassword(QWidget* gui)
{
    if (gui && password.isEmpty() && !userName.isEmpty())
        password = askForPassword(gui);
    return password;
}

QString GKDataBaseInfo::askForPassword(QWidget* gui) const
{
    bool accepted = false;
    const QString answer
        = QInputDialog::getText(gui, QCoreApplication::translate("GKDataBaseInfo", "Password Needed"),
            QCoreApplication::translate("GKDataBaseInfo",
                "The connection to the database named %1 requires a password.\n"
                "Please enter the password for the user name %2:")
                .arg(databaseName, userName),
            QLineEdit::Password, QString(), &accepted);
    return accepted ? answer : QString();
}
