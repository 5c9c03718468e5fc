#pragma once
// Throw-away PostgreSQL server with PostGIS for tests: its own cluster in a temporary folder, trust
// login on the loopback interface only, one fresh database per test, stopped when the tests end.

#include "kernel/storage/GKDataBaseInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QVersionNumber>

#include <memory>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

class PostgresTestServer
{
public:
    PostgresTestServer() = default;
    ~PostgresTestServer() { stop(); }
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    /// Makes the cluster and starts the server; false with failure() telling why.
    bool start()
    {
        if (server)
            return true;
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return fail(QStringLiteral("the Qt PostgreSQL driver (QPSQL) is not installed"));
        const QString binaries = findBinaries();
        if (binaries.isEmpty())
            return fail(QStringLiteral("no PostgreSQL server binaries (initdb, postgres) were found"));

        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vemora-pg-XXXXXX"));
        if (!folder->isValid())
            return fail(QStringLiteral("cannot make a temporary folder"));
        // The server refuses to run as root: then it runs as the system's postgres account.
        QStringList prefix;
        if (!userPrefix(prefix))
            return false;

        const QString data = folder->path() + QStringLiteral("/data");
        QProcess initdb;
        initdb.setProcessChannelMode(QProcess::MergedChannels);
        initdb.setWorkingDirectory(folder->path());
        runProgram(initdb, prefix,
                   binaries + QStringLiteral("/initdb"),
                   {QStringLiteral("-D"), data, QStringLiteral("-U"), userName(), QStringLiteral("--auth=trust"),
                    QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                    QStringLiteral("--locale=C")});
        if (!initdb.waitForFinished(120000) || initdb.exitStatus() != QProcess::NormalExit || initdb.exitCode() != 0)
            return fail(QStringLiteral("initdb failed: ") + QString::fromLocal8Bit(initdb.readAll()).trimmed());

        // A few tries: another test program may take the free port before the server binds it.
        for (int attempt = 0; attempt < 3 && !server; ++attempt) {
            serverPort = freePort();
            if (serverPort <= 0)
                return fail(QStringLiteral("no free loopback port"));
            auto process = std::make_unique<QProcess>();
            process->setWorkingDirectory(folder->path());
            process->setStandardOutputFile(folder->path() + QStringLiteral("/server.log"), QIODevice::Append);
            process->setStandardErrorFile(folder->path() + QStringLiteral("/server.log"), QIODevice::Append);
            runProgram(*process, prefix, binaries + QStringLiteral("/postgres"),
                       {QStringLiteral("-D"), data, QStringLiteral("-p"), QString::number(serverPort),
                        QStringLiteral("-k"), folder->path(), QStringLiteral("-c"),
                        QStringLiteral("listen_addresses=127.0.0.1"), QStringLiteral("-c"), QStringLiteral("fsync=off"),
                        QStringLiteral("-c"), QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"),
                        QStringLiteral("full_page_writes=off"), QStringLiteral("-c"),
                        QStringLiteral("shared_buffers=16MB"), QStringLiteral("-c"),
                        QStringLiteral("max_connections=30")});
            if (!process->waitForStarted(10000))
                return fail(QStringLiteral("the server did not start: ") + process->errorString());
            if (waitReady(*process)) {
                server = std::move(process);
                break;
            }
            shutDown(*process);
        }
        if (!server)
            return fail(QStringLiteral("the server did not accept connections: ") + serverLog());

        QString error;
        // A database named after the user too, as libpq opens that one when a connection names none.
        if (!admin(QStringLiteral("postgres"),
                   {QStringLiteral("CREATE DATABASE vemora_postgis_template"),
                    QStringLiteral("CREATE DATABASE %1").arg(userName())},
                   &error) ||
            !admin(QStringLiteral("vemora_postgis_template"), {QStringLiteral("CREATE EXTENSION postgis")}, &error)) {
            stop();
            return fail(QStringLiteral("the PostGIS extension is not available: ") + error);
        }
        return true;
    }

    /// Fast shutdown; the folder and everything in it go with it.
    void stop()
    {
        if (server) {
            shutDown(*server);
            server.reset();
        }
        folder.reset();
    }

    bool isRunning() const { return server != nullptr; }
    const QString& failure() const { return reason; }
    int port() const { return serverPort; }
    static QString hostName() { return QStringLiteral("127.0.0.1"); }
    static QString userName() { return QStringLiteral("vemora_test"); }

    /// A new database that offers the PostGIS functions; empty with error filled on failure.
    QString createDatabase(QString* error)
    {
        const QString name = QStringLiteral("vemora_test_%1").arg(++databases);
        if (!admin(QStringLiteral("postgres"),
                   {QStringLiteral("CREATE DATABASE %1 TEMPLATE vemora_postgis_template").arg(name)}, error))
            return QString();
        return name;
    }

    /// A connection description of the database; the server asks for no password.
    GKDataBaseInfo connectionInfo(const QString& database) const
    {
        GKDataBaseInfo info;
        info.setDriverName(QStringLiteral("QPSQL"));
        info.setHostName(hostName());
        info.setPort(serverPort);
        info.setUserName(userName());
        info.setDatabaseName(database);
        info.setAutomatic(false);
        return info;
    }

    /// Runs statements in a database through a connection of the harness's own.
    bool admin(const QString& database, const QStringList& statements, QString* error)
    {
        const QString name = QStringLiteral("PostgresTestServer::admin");
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(hostName());
            db.setPort(serverPort);
            db.setUserName(userName());
            db.setDatabaseName(database);
            if (!db.open()) {
                ok = false;
                if (error)
                    *error = db.lastError().text();
            } else {
                for (const QString& statement : statements) {
                    QSqlQuery query(db);
                    if (!query.exec(statement)) {
                        ok = false;
                        if (error)
                            *error = statement + QStringLiteral(": ") + query.lastError().text();
                        break;
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

private:
    bool fail(const QString& text)
    {
        reason = text;
        return false;
    }

    static QString findBinaries()
    {
        const QString given = qEnvironmentVariable("VEMORA_PG_BINDIR");
        if (!given.isEmpty())
            return QFileInfo::exists(given + QStringLiteral("/initdb")) ? given : QString();
        // Debian keeps each major version apart; the newest one wins.
        QString best;
        QVersionNumber bestVersion;
        const QDir root(QStringLiteral("/usr/lib/postgresql"));
        for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString bin = root.filePath(entry) + QStringLiteral("/bin");
            const QVersionNumber version = QVersionNumber::fromString(entry);
            if (QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
                QFileInfo::exists(bin + QStringLiteral("/postgres")) && version > bestVersion) {
                best = bin;
                bestVersion = version;
            }
        }
        if (!best.isEmpty())
            return best;
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
    }

    // setpriv drops root and, in every case, makes the kernel stop the server when the test program
    // dies without stopping it, so that no server outlives the tests.
    bool userPrefix(QStringList& prefix)
    {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (geteuid() != 0) {
            if (!setpriv.isEmpty())
                prefix = QStringList{setpriv, QStringLiteral("--pdeathsig"), QStringLiteral("INT"), QStringLiteral("--")};
            return true;
        }
        if (setpriv.isEmpty())
            return fail(QStringLiteral("running as root needs setpriv (util-linux) to start the server"));
        const struct passwd* account = getpwnam("postgres");
        if (!account)
            return fail(QStringLiteral("running as root needs the system account postgres"));
        const QByteArray path = QFile::encodeName(folder->path());
        if (chown(path.constData(), account->pw_uid, account->pw_gid) != 0 || chmod(path.constData(), 0700) != 0)
            return fail(QStringLiteral("cannot hand the temporary folder to the postgres account"));
        prefix = QStringList{setpriv,
                             QStringLiteral("--reuid=%1").arg(account->pw_uid),
                             QStringLiteral("--regid=%1").arg(account->pw_gid),
                             QStringLiteral("--init-groups"),
                             QStringLiteral("--pdeathsig"),
                             QStringLiteral("INT"),
                             QStringLiteral("--")};
        return true;
    }

    static void runProgram(QProcess& process, const QStringList& prefix, const QString& program,
                           const QStringList& arguments)
    {
        if (prefix.isEmpty()) {
            process.start(program, arguments);
        } else {
            process.start(prefix.first(), prefix.mid(1) + QStringList{program} + arguments);
        }
    }

    static int freePort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return -1;
        const int port = probe.serverPort();
        probe.close();
        return port;
    }

    bool waitReady(QProcess& process)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            if (process.state() != QProcess::Running)
                return false;
            QString ignored;
            if (admin(QStringLiteral("postgres"), {QStringLiteral("SELECT 1")}, &ignored))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // SIGINT is PostgreSQL's fast shutdown: sessions are ended and the server stops at once.
    static void shutDown(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QString serverLog() const
    {
        QFile log(folder->path() + QStringLiteral("/server.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).right(2000) : QString();
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QProcess> server;
    QString reason;
    int serverPort = -1;
    int databases = 0;
};
