// The system preferences file, the units and language it sets, and translations.
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/core/GKSystemTestSupport.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace GKSystemTestSupport;

namespace {
QString preferencesFile()
{
    return GKSystem::getSystem().getUserPreferencesPath() + "/preferences.xml";
}

void writeUtf16(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream stream(&file);
    stream.setCodec(QTextCodec::codecForName("UTF-16"));
    stream.setGenerateByteOrderMark(true);
    stream << text;
}

QString readUtf16(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream stream(&file);
    stream.setCodec(QTextCodec::codecForName("UTF-16"));
    return stream.readAll();
}

class GKSystemUserFilesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Leave no preferences behind for the other tests.
        QFile::remove(preferencesFile());
        GKSystem::getSystem().getPreferences().setValue("GKModel::Location::Language", "0");
        GKSystem::getSystem().getPreferences().setValue("GKModel::Location::Units", "0");
        restartAsEnvironment();
        QFile::remove(preferencesFile());
    }
};
}

TEST_F(GKSystemUserFilesTest, PreferencesAreReadAtStartAndWrittenAtShutDown)
{
    // Written while no system runs: a running one writes its own values when it stops.
    const QString file = preferencesFile();
    GKSystem::deleteSystem();
    writeUtf16(file, "<!DOCTYPE VRX_PREF>\n<preferences>\n"
                                  "<attribute name=\"GKModel::Location::Language\" value=\"2\" />\n"
                                  "<attribute name=\"GKModel::Location::Units\" value=\"1\" />\n"
                                  "<attribute name=\"Test::Quote\" value=\"a &lt;b&gt; &amp; &quot;c&quot;\" />\n"
                                  "</preferences>\n");
    GKSystem& system = restartAsEnvironment();
    EXPECT_EQ(system.getLanguage(), "es");
    EXPECT_EQ(system.getSystemUnits(), GKEnglishUnits);
    EXPECT_EQ(system.getPreferences().getValue("Test::Quote"), "a <b> & \"c\"");
    EXPECT_TRUE(logHas(GKLogEntry::eInfo, "Application Locale es"));

    system.getPreferences().setValue("Test::Written", "x<y");
    GKSystem::deleteSystem();
    const QString text = readUtf16(file);
    EXPECT_TRUE(text.startsWith("<!DOCTYPE VRX_PREF>\n<preferences>\n"));
    EXPECT_TRUE(text.contains("<attribute name=\"Test::Written\" value=\"x&lt;y\" />"));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(text));
    restartAsEnvironment();
    EXPECT_EQ(GKSystem::getSystem().getPreferences().getValue("Test::Written"), "x<y");
}

TEST_F(GKSystemUserFilesTest, MalformedOrForeignFilesRestoreNothing)
{
    const QString file = preferencesFile();
    GKSystem::deleteSystem();
    writeUtf16(file, "<!DOCTYPE VRX_PREF>\n<settings>\n"
                                  "<attribute name=\"Test::Foreign\" value=\"1\" />\n</settings>\n");
    GKSystem& system = restartAsEnvironment();
    EXPECT_EQ(system.getPreferences().getValue("Test::Foreign"), "");
    GKSystem::deleteSystem();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(readUtf16(file)));
    EXPECT_EQ(document.documentElement().tagName(), "preferences");

    GKSystem::deleteSystem();
    writeUtf16(file, "<preferences><attribute name=");
    EXPECT_EQ(restartAsEnvironment().getPreferences().getValue("Test::Foreign"), "");
}

TEST_F(GKSystemUserFilesTest, AnUnstartedSystemLeavesThePreferencesFile)
{
    GKSystem::getSystem().getPreferences().setValue("Test::Kept", "1");
    const QString file = preferencesFile();
    GKSystem::deleteSystem();
    ASSERT_TRUE(readUtf16(file).contains("Test::Kept"));
    // Created on demand, never started, then dropped: the user's file stays as it was.
    GKSystem::getSystem();
    GKSystem::deleteSystem();
    EXPECT_TRUE(readUtf16(file).contains("Test::Kept"));
}

TEST_F(GKSystemUserFilesTest, UnitsAndLanguageFromPreferenceValues)
{
    GKSystem& system = GKSystem::getSystem();
    const QString startLanguage = system.getLanguage();
    struct Case {
        const char* units;
        GKNetworkUnits expected;
    };
    const Case cases[] = {{"0", GKMetricUnits}, {"1", GKEnglishUnits}, {"2", GKEnglishUnits},
                          {"-1", GKEnglishUnits}, {"abc", GKMetricUnits}, {"", GKMetricUnits}};
    for (const Case& c : cases) {
        system.getPreferences().setValue("GKModel::Location::Units", c.units);
        system.preferencesChanged();
        EXPECT_EQ(system.getSystemUnits(), c.expected) << c.units;
    }

    for (const char* value : {"0", "7", "x"}) {
        system.getPreferences().setValue("GKModel::Location::Language", value);
        system.preferencesChanged();
        EXPECT_EQ(system.getLanguage(), startLanguage) << value;
    }
    const char* const codes[] = {"en", "es", "fr", "de", "jp", "zh"};
    for (int i = 1; i <= 6; ++i) {
        system.getPreferences().setValue("GKModel::Location::Language", QString::number(i));
        system.preferencesChanged();
        EXPECT_EQ(system.getLanguage(), codes[i - 1]);
    }
}

TEST_F(GKSystemUserFilesTest, LocaleOptionIsLowerCased)
{
    QStringList args = environmentArgs();
    args << "-locale" << "ES";
    EXPECT_EQ(restart(args).getLanguage(), "es");
}

TEST_F(GKSystemUserFilesTest, GuiStartInstallsCataloguesFromTheTranslationsFolder)
{
    const QString home = VemoraTestEnvironment::instance()->homeFolder();
    const QString catalogue = home + "/translations/vrxkernel_es.qm";
    QDir(home).mkpath("translations");
    ASSERT_TRUE(QFile::copy(VemoraTestEnvironment::testDataFolder() + "/translations/vrxkernel_es.qm", catalogue));

    QStringList args = environmentArgs();
    args << "-locale" << "es";
    // Without a GUI nothing is installed.
    restart(args, false);
    EXPECT_EQ(QCoreApplication::translate("GKSystem", "No Kernel Plugin"), "No Kernel Plugin");

    GKSystem& system = restart(args, true);
    EXPECT_EQ(QCoreApplication::translate("GKSystem", "No Kernel Plugin"), QString::fromUtf8("Sin plug-in del núcleo"));
    // In GUI mode the main program runs the second half.
    EXPECT_TRUE(system.getPlugins().isEmpty());
    system.initFromGui(0, args, nullptr, nullptr, nullptr);
    EXPECT_EQ(system.getPlugins().size(), 1);

    GKSystem::deleteSystem();
    EXPECT_EQ(QCoreApplication::translate("GKSystem", "No Kernel Plugin"), "No Kernel Plugin");
    QFile::remove(catalogue);
}
