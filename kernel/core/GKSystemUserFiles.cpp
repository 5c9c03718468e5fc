// GKSystem: the user's settings folders, the system preferences file and the translations.
#include "kernel/core/GKSystem.h"

#include "kernel/core/GKPreferencesValues.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTextStream>
#include <QTranslator>

namespace {
// The application-data folder of the current user or of all users, empty when the
// platform cannot name one. Taken without the organisation and application folders that
// Qt would append, since the settings paths add their own.
QString applicationDataFolder(bool allUsers)
{
    if (!allUsers)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first entry is the user's own; the machine-wide ones follow, preferred first.
    return folders.value(1);
}

QString settingsFolder(const QString& base, const QString& suffix, const QString& home, const QString& user)
{
    if (base.isEmpty())
        return home + "/settings/users/" + user;
    return base + suffix;
}
}

QString GKSystem::getUserPreferencesPath() const
{
    return settingsFolder(applicationDataFolder(false), "/Orrandel/Vemora/6.1", home, userName);
}

QString GKSystem::getSystemSettingsPath() const
{
    return settingsFolder(applicationDataFolder(true), "/Orrandel/Vemora/6.1", home, userName);
}

QString GKSystem::getUserFilesPath() const
{
    return settingsFolder(applicationDataFolder(false), "/Vemora", home, userName);
}

void GKSystem::createUserSettingsFolder()
{
    for (const QString& folder : {getUserPreferencesPath(), getUserFilesPath()}) {
        if (QDir(folder).exists())
            continue;
        if (!QDir().mkpath(folder))
            qDebug("mkdir fails for <%s>", qPrintable(folder));
    }
}

void GKSystem::readPreferencesFile()
{
    QFile file(getUserPreferencesPath() + "/preferences.xml");
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream stream(&file);
    stream.setCodec(QTextCodec::codecForName("UTF-16"));
    const QString text = stream.readAll();
    file.close();

    QDomDocument document;
    if (!document.setContent(text))
        return;
    const QDomNode node = document.namedItem("preferences");
    if (node.isElement())
        preferences->restore(node);
}

void GKSystem::writePreferencesFile()
{
    QString text;
    preferences->store(text);
    QFile file(getUserPreferencesPath() + "/preferences.xml");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream stream(&file);
    stream.setCodec(QTextCodec::codecForName("UTF-16"));
    stream.setGenerateByteOrderMark(true);
    stream << "<!DOCTYPE VRX_PREF>\n" << text;
    stream.flush();
    file.close();
}

void GKSystem::preferencesChanged()
{
    const int languageValue = preferences->getValue("GKModel::Location::Language").toInt();
    const int unitsValue = preferences->getValue("GKModel::Location::Units").toInt();

    systemUnits = unitsValue != 0 ? GKEnglishUnits : GKMetricUnits;

    static const char* const codes[] = {"en", "es", "fr", "de", "jp", "zh"};
    if (languageValue >= 1 && languageValue <= 6)
        language = codes[languageValue - 1];
}

bool GKSystem::installTranslator(const QString& prefix)
{
    if (language == "en" || language == "en_us" || language == "en_gb")
        return true;
    if (prefix.isEmpty())
        return false;

    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString catalogue = prefix + language;
    bool loaded = false;
    if (QDir::isAbsolutePath(prefix)) {
        loaded = translator->load(catalogue);
    } else {
        QStringList folders = {".", home, home + "/translations", getPluginsHome()};
        if (!currentPluginHome.isEmpty())
            folders.append(currentPluginHome);
        for (const QString& folder : qAsConst(folders)) {
            if (translator->load(catalogue, folder)) {
                loaded = true;
                break;
            }
        }
    }

    if (loaded) {
        QCoreApplication::installTranslator(translator);
        translators.append(translator);
        return true;
    }
    delete translator;
    return language == "system";
}
