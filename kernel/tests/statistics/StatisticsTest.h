#pragma once
// Fixture for the statistics tests: a model with section-like objects and time-series columns, databases in a
// temporary folder, and an ODBC data source made for the test only.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/tests/support/SqlRows.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

/// The calculator with its protected state open to the tests.
class GKSQLStatisticalCalculatorTestAccess : public GKSQLStatisticalCalculator
{
public:
    using GKSQLStatisticalCalculator::getTablesNames;
    using GKSQLStatisticalCalculator::GKSQLStatisticalCalculator;
    using GKSQLStatisticalCalculator::groupClosed;
    using GKSQLStatisticalCalculator::storeValues;
    using GKSQLStatisticalCalculator::types;
    using GKSQLStatisticalCalculator::valueStores;
};

/// A temporary ODBC data source "VemoraStats" on an empty SQLite file, through the SQLite ODBC
/// driver. The driver manager reads its configuration folder once per process, so one folder
/// serves the whole test program; nothing system-wide changes. Each new source starts empty.
class TemporaryOdbcSource
{
public:
    TemporaryOdbcSource()
    {
        static QTemporaryDir configuration;
        static bool written = false;
        folder = configuration.path();
        databaseFile = folder + "/odbc.sqlite";
        QFile::remove(databaseFile);
        if (!written) {
            driver = findDriver();
            if (driver.isEmpty() || !configuration.isValid())
                return;
            QFile drivers(folder + "/odbcinst.ini");
            if (!drivers.open(QIODevice::WriteOnly | QIODevice::Text))
                return;
            QTextStream(&drivers) << "[VemoraSQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << driver
                                  << "\n";
            drivers.close();
            QFile sources(folder + "/odbc.ini");
            if (!sources.open(QIODevice::WriteOnly | QIODevice::Text))
                return;
            QTextStream(&sources) << "[VemoraStats]\nDriver=VemoraSQLite3\nDatabase=" << databaseFile
                                  << "\nTimeout=10000\n";
            sources.close();
            qputenv("ODBCSYSINI", folder.toLocal8Bit());
            qputenv("ODBCINI", (folder + "/odbc.ini").toLocal8Bit());
            written = true;
        }
        ready = written;
    }

    /// A description of the source for the QtSql ODBC driver.
    static GKDataBaseInfo description(const QString& sourceName = "VemoraStats")
    {
        GKDataBaseInfo info;
        info.setDriverName("QODBC3");
        info.setAutomatic(false);
        info.setDatabaseName(sourceName);
        return info;
    }

    static QString findDriver()
    {
        const QStringList folders = { "/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
            "/usr/lib/odbc", "/usr/lib64/odbc", "/usr/local/lib/odbc" };
        for (const QString& candidate : folders) {
            if (QFile::exists(candidate + "/libsqlite3odbc.so"))
                return candidate + "/libsqlite3odbc.so";
        }
        const QFileInfoList found = QDir("/usr/lib").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : found) {
            const QString candidate = entry.absoluteFilePath() + "/odbc/libsqlite3odbc.so";
            if (QFile::exists(candidate))
                return candidate;
        }
        return QString();
    }

    bool ready = false;
    QString folder;
    QString databaseFile;
    QString driver;
};

class StatisticsTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        ASSERT_NE(model, nullptr);
        section = type("GKStatSection");
        section->setFactory(&makeObject);
        vehicle = type("GKStatVehicle");
        vehicle->setFactory(&makeObject);
        speed = section->addColumn(
            "GKStatSection::speedAtt", "Speed", GKColumn::TimeSerie, GKColumn::eExternal);
        speed->setConversion(GKColumn::eSpeedConversion);
        flow = section->addColumn("GKStatSection::flowAtt", "Flow", GKColumn::TimeSerie, GKColumn::eExternal);
        carFlow = section->addColumn(
            "GKStatSection::flowCarAtt", "Car flow", GKColumn::TimeSerie, GKColumn::eExternal);
        truckFlow = section->addColumn(
            "GKStatSection::flowTruckAtt", "Truck flow", GKColumn::TimeSerie, GKColumn::eExternal);
        plain = section->addColumn("GKStatSection::plainAtt", "Plain", GKColumn::Double, GKColumn::eExternal);
        folder = std::make_unique<QTemporaryDir>();
        start = QDateTime(QDate(2024, 3, 5), QTime(7, 30, 0));
        fiveMinutes = GKTimeDuration(0, 5, 0, 0);
    }

    void TearDown() override
    {
        for (const QString& name : openedConnections)
            QSqlDatabase::removeDatabase(name);
        VemoraModelTest::TearDown();
    }

    static GKObject* makeObject(GKModel*, GKType*) { return new GKObject(); }

    GKObject* newSection(
        unsigned int id, const QString& externalId = QString(), const QString& name = QString())
    {
        GKObject* object = GKSystem::newObject(section, model, int(id), true);
        if (object && !externalId.isEmpty())
            object->setExternalId(externalId);
        if (object && !name.isEmpty())
            object->setName(name);
        return object;
    }

    GKObject* newVehicle(unsigned int id, const QString& name)
    {
        GKObject* object = GKSystem::newObject(vehicle, model, int(id), true);
        if (object)
            object->setName(name);
        return object;
    }

    /// A description of its own for every call, so that tests do not share null values.
    GKTSDescription* description(bool withNullValue = false, double nullValue = -1.0)
    {
        static int counter = 0;
        GKTSDescription* made
            = GKTSDescription::getCreateDescription(QString("StatisticsTest_%1").arg(++counter));
        if (withNullValue)
            made->setNullValue(nullValue);
        return made;
    }

    GKDataBaseInfo sqlite(const QString& fileName = "stats.sqlite") const
    {
        GKDataBaseInfo info;
        info.setDriverName("QSQLITE");
        // Automatic, so that a missing file starts from the template; without a project file the
        // name is used as it is.
        info.setAutomatic(true);
        info.setDatabaseName(folder->path() + "/" + fileName);
        return info;
    }

    /// A calculator set up for a run on the database, not yet opened.
    void prepare(GKSQLStatisticalCalculator& calculator, const GKDataBaseInfo& info, unsigned int did)
    {
        calculator.setModel(model);
        calculator.setDatabase(info);
        calculator.setDataOriginId(did);
        calculator.setStartDate(start);
        calculator.setDuration(GKTimeDuration(1, 0, 0, 0));
    }

    /// Rows of a query on an SQLite file (absolute, or in the test's folder), read through a connection
    /// of the test's own.
    QVector<QVariantList> rows(const QString& fileName, const QString& statement)
    {
        const QString name = QString("StatisticsTestReader_%1").arg(openedConnections.size());
        openedConnections.append(name);
        QVector<QVariantList> result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(QFileInfo(fileName).isAbsolute() ? fileName : folder->path() + "/" + fileName);
            if (!db.open()) {
                ADD_FAILURE() << "cannot open " << fileName.toStdString();
                return result;
            }
            result = sqlRows(db, statement);
            db.close();
        }
        return result;
    }

    QStringList columnNames(const QString& fileName, const QString& table)
    {
        QStringList names;
        for (const QVariantList& row : rows(fileName, QString("PRAGMA table_info(%1)").arg(table)))
            names.append(row.at(1).toString());
        return names;
    }

    bool logHas(const QString& fragment) const
    {
        for (const GKLogEntry* entry : model->getLog().getEntries()) {
            if (entry->getText().contains(fragment))
                return true;
        }
        return false;
    }

    int logErrors() const
    {
        int count = 0;
        for (const GKLogEntry* entry : model->getLog().getEntries())
            count += entry->getType() == GKLogEntry::eError ? 1 : 0;
        return count;
    }

    GKType* section = nullptr;
    GKType* vehicle = nullptr;
    GKColumn* speed = nullptr;
    GKColumn* flow = nullptr;
    GKColumn* carFlow = nullptr;
    GKColumn* truckFlow = nullptr;
    GKColumn* plain = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QDateTime start;
    GKTimeDuration fiveMinutes;
    QStringList openedConnections;
};
