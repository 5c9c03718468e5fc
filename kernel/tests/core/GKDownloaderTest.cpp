// Downloads from a small HTTP server that each test runs itself on 127.0.0.1.
#include "kernel/core/GKDownloader.h"

#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class GKDownloaderTestAccess
{
public:
    static bool running(const GKDownloader& downloader) { return downloader.file || downloader.reply; }
    static QString localPath(const GKDownloader& downloader) { return downloader.localPath; }
    static qint64 received(const GKDownloader& downloader)
    {
        return downloader.file ? downloader.file->pos() : -1;
    }
};

namespace {

struct Answer
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    /// Announce this length, send the body, then a moment later the rest of a held part, and
    /// keep the connection open. The client reports progress only after some time has passed.
    qint64 heldLength = -1;
    QByteArray heldLater;
};

struct Request
{
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
};

/// Answers HTTP requests on 127.0.0.1 from a table of targets; anything else is 404.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer()
    {
        listening = server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    }

    QString url(const QString& target) const
    {
        return QString("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(target);
    }
    QString authority() const { return QString("127.0.0.1:%1").arg(server.serverPort()); }

    void route(const QByteArray& target, const Answer& answer) { answers[target] = answer; }
    void redirect(const QByteArray& target, int status, const QByteArray& location)
    {
        Answer answer;
        answer.status = status;
        answer.body = "redirect body";
        answer.headers.append({ "Location", location });
        route(target, answer);
    }

    bool listening = false;
    int connections = 0;
    QList<Request> requests;

private:
    void accept()
    {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers[lines.at(i).left(colon).trimmed().toLower()]
                    = lines.at(i).mid(colon + 1).trimmed();
        }
        requests.append(request);

        Answer answer;
        answer.status = 404;
        answer.body = "not found";
        answer = answers.value(request.target, answer);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        for (const auto& header : answer.headers)
            out += header.first + ": " + header.second + "\r\n";
        const qint64 length = answer.heldLength >= 0 ? answer.heldLength : answer.body.size();
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (answer.heldLength < 0)
            out += "Connection: close\r\n";
        out += "\r\n" + answer.body;
        socket->write(out);
        if (answer.heldLength < 0)
            socket->disconnectFromHost();
        else
            QTimer::singleShot(300, socket, [socket, later = answer.heldLater] { socket->write(later); });
    }

    QTcpServer server;
    QMap<QByteArray, Answer> answers;
    QMap<QTcpSocket*, QByteArray> buffers;
};

/// Collects the debug channel while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        current = this;
        previous = qInstallMessageHandler(&DebugCapture::handle);
    }
    ~DebugCapture()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    QString all() const { return lines.join('\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (current)
            current->lines.append(message);
    }
    static DebugCapture* current;
    QtMessageHandler previous = nullptr;
    QStringList lines;
};
DebugCapture* DebugCapture::current = nullptr;

bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    for (int waited = 0; !done() && waited < milliseconds; waited += 10)
        QTest::qWait(10);
    return done();
}

QByteArray contentOf(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class GKDownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listening);
        ASSERT_TRUE(folder.isValid());
    }

    /// Runs one download to its end; the received paths and the contents read while they existed.
    void fetch(const QString& url, const QString& targetFolder = QString(),
        const QString& fileName = QString(), const QString& suffix = QString(), GKTask* task = nullptr)
    {
        downloader = std::make_unique<GKDownloader>(nullptr, task);
        QObject::connect(downloader.get(), &GKDownloader::fileDownloaded, [this](const QString& path) {
            received.append(path);
            receivedContents.append(contentOf(path));
        });
        downloader->download(url, targetFolder, fileName, suffix);
        ASSERT_TRUE(waitUntil([this] { return !GKDownloaderTestAccess::running(*downloader); }));
    }

    /// The names in the target folder.
    QStringList folderEntries() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    LocalHttpServer server;
    QTemporaryDir folder;
    std::unique_ptr<GKDownloader> downloader;
    QStringList received;
    QList<QByteArray> receivedContents;
};

Answer body(const QByteArray& content)
{
    Answer answer;
    answer.body = content;
    return answer;
}

} // namespace

TEST_F(GKDownloaderTest, ATemporaryTargetHoldsTheBodyWhileTheSignalIsHandled)
{
    const QByteArray content(5000, 'v');
    server.route("/data/file.bin", body(content));
    GKTask task(nullptr, nullptr);
    fetch(server.url("/data/file.bin"), QString(), QString(), ".bin", &task);

    ASSERT_EQ(received.size(), 1);
    const QFileInfo info(received.first());
    EXPECT_EQ(QDir::cleanPath(info.absolutePath()), QDir::cleanPath(QDir::tempPath()));
    EXPECT_TRUE(info.fileName().startsWith("vemora_")) << qPrintable(info.fileName());
    EXPECT_TRUE(info.fileName().endsWith(".bin")) << qPrintable(info.fileName());
    EXPECT_EQ(info.fileName().size(), int(QString("vemora_XXXXXX.bin").size()));
    EXPECT_EQ(receivedContents.first(), content);
    // Gone once the signal has been handled.
    EXPECT_FALSE(QFile::exists(received.first()));

    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.first().method, QByteArray("GET"));
    EXPECT_EQ(server.requests.first().target, QByteArray("/data/file.bin"));
    EXPECT_EQ(server.requests.first().headers.value("host"), server.authority().toLatin1());

    // The given task showed the transfer and was cancelled at its end.
    EXPECT_EQ(task.getName(), QString("Downloading file"));
    EXPECT_EQ(task.getTotalSteps(), content.size());
    EXPECT_EQ(task.getStatus(), GKTask::eCancelled);
    task.end(GKTask::eKeep);
}

TEST_F(GKDownloaderTest, WithoutATaskOneIsCreatedAndCancelledAtTheEnd)
{
    server.route("/f", body("abc"));
    const int before = GKSystem::getSystem().getTasks().size();
    fetch(server.url("/f"));
    ASSERT_EQ(received.size(), 1);
    const QVector<GKTask*>& tasks = GKSystem::getSystem().getTasks();
    ASSERT_EQ(tasks.size(), before + 1);
    EXPECT_EQ(tasks.last()->getName(), QString("Downloading file"));
    EXPECT_EQ(tasks.last()->getStatus(), GKTask::eCancelled);
    tasks.last()->end(GKTask::eDiscard);
}

TEST_F(GKDownloaderTest, NamedTargetsStayAndTheRequestTargetIsThePathEncoded)
{
    struct Case
    {
        const char* address;
        const char* fileName; // null: taken from the address
        const char* requested;
        const char* stored;
    };
    const Case cases[] = {
        { "/dir/plain.txt", nullptr, "/dir/plain.txt", "plain.txt" },
        { "/dir/plain.txt", "chosen.dat", "/dir/plain.txt", "chosen.dat" },
        { "/dir/a b(1)!.txt", nullptr, "/dir/a%20b(1)!.txt", "a b(1)!.txt" },
        { "/dir/get.zip?id=7/x", nullptr, "/dir/get.zip?id=7/x", "get.zip" },
        { "/a%2F..%2F..%2Fescaped", nullptr, "/a%2F..%2F..%2Fescaped", "escaped" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QByteArray content = QByteArray("content of ") + c.address;
        server.route(c.requested, body(content));
        received.clear();
        receivedContents.clear();
        fetch(server.url(c.address), folder.path(), c.fileName ? QString(c.fileName) : QString());

        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.first(), folder.path() + "/" + c.stored);
        EXPECT_EQ(contentOf(received.first()), content);
        EXPECT_EQ(server.requests.last().target, QByteArray(c.requested));
        EXPECT_TRUE(QFile::remove(received.first()));
    }
    EXPECT_TRUE(folderEntries().isEmpty()) << qPrintable(folderEntries().join(','));
}

TEST_F(GKDownloaderTest, AnAddressWithoutPathRequestsTheRoot)
{
    server.route("/", body("root"));
    for (const QString& address : { server.url(""), server.url("/") }) {
        SCOPED_TRACE(qPrintable(address));
        received.clear();
        receivedContents.clear();
        fetch(address);
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(receivedContents.first(), QByteArray("root"));
        EXPECT_EQ(server.requests.last().target, QByteArray("/"));
    }
}

TEST_F(GKDownloaderTest, RedirectsAreFollowedAndTheirBodiesAreNotTheFile)
{
    const QByteArray final = "the real file";
    server.route("/new/file.txt", body(final));
    for (int status : { 301, 302, 303, 307, 308 }) {
        SCOPED_TRACE(status);
        const QByteArray old = "/old" + QByteArray::number(status) + "/file.txt";
        // A relative target resolves against the address that answered.
        server.redirect(old, status, "../new/file.txt");
        received.clear();
        receivedContents.clear();
        const int before = server.requests.size();
        fetch(server.url(old), folder.path());

        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.first(), folder.path() + "/file.txt");
        EXPECT_EQ(contentOf(received.first()), final);
        ASSERT_EQ(server.requests.size(), before + 2);
        EXPECT_EQ(server.requests.last().target, QByteArray("/new/file.txt"));
    }

    // A chain of absolute redirects.
    server.redirect("/a", 302, server.url("/b").toLatin1());
    server.redirect("/b", 307, server.url("/new/file.txt").toLatin1());
    received.clear();
    receivedContents.clear();
    fetch(server.url("/a"));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(receivedContents.first(), final);
}

TEST_F(GKDownloaderTest, RefusedRedirectsEndWithoutFileOrSignal)
{
    server.redirect("/loop", 302, "/loop");
    server.redirect("/elsewhere", 302, "file:///etc/hostname");
    server.redirect("/ftp", 301, "ftp://127.0.0.1/x");
    Answer nowhere;
    nowhere.status = 302;
    server.route("/nowhere", nowhere);

    struct Case
    {
        const char* target;
        int requests;
    };
    const Case cases[] = {
        { "/loop", GKDownloader::maxRedirects + 1 },
        { "/elsewhere", 1 },
        { "/ftp", 1 },
        { "/nowhere", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const int before = server.requests.size();
        fetch(server.url(c.target), folder.path(), "target.txt");
        EXPECT_TRUE(received.isEmpty());
        EXPECT_EQ(server.requests.size() - before, c.requests);
        EXPECT_TRUE(folderEntries().isEmpty()) << qPrintable(folderEntries().join(','));
    }
}

TEST_F(GKDownloaderTest, ARefusedStatusLeavesNoFileAndNoSignal)
{
    Answer error;
    error.status = 500;
    error.body = "server error page";
    server.route("/error", error);
    Answer empty;
    empty.status = 204;
    server.route("/empty", empty);

    for (const char* target : { "/missing.txt", "/error", "/empty" }) {
        SCOPED_TRACE(target);
        fetch(server.url(target), folder.path(), "target.txt");
        EXPECT_TRUE(received.isEmpty());
        EXPECT_TRUE(folderEntries().isEmpty()) << qPrintable(folderEntries().join(','));

        // A temporary target goes as well.
        fetch(server.url(target));
        EXPECT_TRUE(received.isEmpty());
    }
}

TEST_F(GKDownloaderTest, CredentialsAreNeverSentOverPlainHttpNorLogged)
{
    server.route("/f.txt", body("x"));
    DebugCapture debug;
    fetch("http://someone:s3cret@" + server.authority() + "/f.txt", folder.path());
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(folderEntries().isEmpty());

    // Credentials a redirect offers are not used either.
    server.redirect("/r", 302, "http://other:pa55word@" + server.authority().toLatin1() + "/f.txt");
    fetch(server.url("/r"), folder.path());
    ASSERT_EQ(received.size(), 1);
    ASSERT_EQ(server.requests.size(), 2);
    for (const Request& request : server.requests)
        EXPECT_FALSE(request.headers.contains("authorization"));
    EXPECT_TRUE(QFile::remove(received.first()));

    const QString log = debug.all();
    EXPECT_FALSE(log.isEmpty());
    for (const char* secret : { "s3cret", "someone", "pa55word", "other" })
        EXPECT_FALSE(log.contains(secret)) << secret << " in:\n" << qPrintable(log);
}

TEST_F(GKDownloaderTest, AddressesAndNamesThatCannotBeFetchedAreRefusedBeforeAnyRequest)
{
    const QString port = QString::number(server.url("").section(':', -1).toInt());
    const QString addresses[] = {
        // No file name in the path for a target folder without a file name.
        server.url(""),
        server.url("/"),
        server.url("/dir/"),
        server.url("/dir/.."),
        server.url("/dir/."),
        server.url("/dir/%2e%2e"),
        server.url("/a%00b"),
        // Not an http or https address.
        "ftp://127.0.0.1:" + port + "/file.txt",
        "file:///etc/hostname",
        "127.0.0.1:" + port + "/file.txt",
        "http:///file.txt",
        "",
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(qPrintable(address));
        GKDownloader refused(nullptr, nullptr);
        QSignalSpy spy(&refused, &GKDownloader::fileDownloaded);
        refused.download(address, folder.path(), QString(), QString());
        EXPECT_FALSE(GKDownloaderTestAccess::running(refused));
        QTest::qWait(20);
        EXPECT_EQ(spy.count(), 0);
    }
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(folderEntries().isEmpty()) << qPrintable(folderEntries().join(','));

    // A target that cannot be opened: no request either.
    GKDownloader unopenable(nullptr, nullptr);
    unopenable.download(server.url("/f.txt"), folder.filePath("missing"), QString(), QString());
    EXPECT_FALSE(GKDownloaderTestAccess::running(unopenable));
    unopenable.download(server.url("/f.txt"), folder.path(), "", QString());
    EXPECT_FALSE(GKDownloaderTestAccess::running(unopenable));
    EXPECT_EQ(server.connections, 0);
}

TEST_F(GKDownloaderTest, TheUsersCancelDiscardsTheFile)
{
    server.route("/big", body(QByteArray(20000, 'b')));
    GKTask task(nullptr, nullptr);
    task.cancel();
    fetch(server.url("/big"), folder.path(), QString(), QString(), &task);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_EQ(server.requests.size(), 1);
    task.end(GKTask::eKeep);
}

TEST_F(GKDownloaderTest, DestroyingTheDownloaderKeepsOnlyANamedTargetsPart)
{
    Answer held;
    held.body = "first ";
    held.heldLater = "part";
    held.heldLength = 1000;
    server.route("/held.txt", held);

    for (bool named : { true, false }) {
        SCOPED_TRACE(named);
        GKTask task(nullptr, nullptr);
        QSignalSpy steps(&task, &GKTask::stepDone);
        auto running = std::make_unique<GKDownloader>(nullptr, &task);
        QSignalSpy spy(running.get(), &GKDownloader::fileDownloaded);
        running->download(server.url("/held.txt"), named ? folder.path() : QString(), QString(), QString());
        ASSERT_TRUE(waitUntil([&] { return steps.count() > 0; }));
        const QString path = GKDownloaderTestAccess::localPath(*running);
        ASSERT_TRUE(QFile::exists(path));
        // Progress may be reported before the held part arrives on a busy machine.
        ASSERT_TRUE(waitUntil([&] { return GKDownloaderTestAccess::received(*running) == 10; }));

        // One download at a time.
        const int requests = server.requests.size();
        running->download(server.url("/other.txt"), QString(), QString(), QString());
        QTest::qWait(20);
        EXPECT_EQ(server.requests.size(), requests);

        running.reset();
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(task.getStatus(), GKTask::eCancelled);
        if (named) {
            EXPECT_EQ(contentOf(path), QByteArray("first part"));
            EXPECT_TRUE(QFile::remove(path));
        } else {
            EXPECT_FALSE(QFile::exists(path));
        }
        task.end(GKTask::eKeep);
    }
}

TEST_F(GKDownloaderTest, AReceiverMayDeleteTheDownloader)
{
    server.route("/f", body("abc"));
    QPointer<GKDownloader> owned = new GKDownloader(nullptr, nullptr);
    QString path;
    QObject::connect(owned, &GKDownloader::fileDownloaded, [&](const QString& local) {
        path = local;
        delete owned.data();
    });
    owned->download(server.url("/f"), folder.path(), QString(), QString());
    ASSERT_TRUE(waitUntil([&] { return owned.isNull(); }));
    EXPECT_EQ(contentOf(path), QByteArray("abc"));
}
