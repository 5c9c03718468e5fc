#include "kernel/core/GKDownloader.h"

#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"

#include <QAuthenticator>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryFile>

#include <limits>

namespace {
bool isFetchedScheme(const QString& scheme)
{
    return scheme == "http" || scheme == "https";
}

/// The address as it may be written to the log: never with its user information.
QString shown(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

/// A name that stays inside the target folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int clampedToInt(qint64 value)
{
    return static_cast<int>(qBound<qint64>(-1, value, std::numeric_limits<int>::max()));
}

/// The server an address names, to compare where credentials may go.
QUrl originOf(const QUrl& url)
{
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port(url.scheme() == "https" ? 443 : 80));
    return origin;
}

int nextRequestId()
{
    static int lastId = 0;
    return ++lastId;
}
}

GKDownloader::GKDownloader(GKModel* model, GKTask* task)
    : http(new QNetworkAccessManager(this))
    , task(task)
    , model(model)
{
    connect(http, &QNetworkAccessManager::authenticationRequired, this, &GKDownloader::provideCredentials);
}

GKDownloader::~GKDownloader()
{
    cancelTask();
    disconnect(http, nullptr, this, nullptr);
    if (reply) {
        // Aborting reports the end of the request; nobody is left to hear it.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply = nullptr;
    }
    // A receiver of a request's signal may be deleting the downloader: the client and its
    // requests go once that signal has returned.
    http->setParent(nullptr);
    http->deleteLater();
    if (file) {
        file->close();
        delete file;
        file = nullptr;
    }
}

void GKDownloader::download(const QString& url, const QString& folder, const QString& fileName, const QString& suffix)
{
    if (file) {
        qDebug("A download is already running; %s is not fetched", qPrintable(shown(QUrl(url))));
        return;
    }
    QUrl address(url);
    if (!address.isValid()) {
        qDebug("Cannot download: the address is not valid");
        return;
    }
    if (!isFetchedScheme(address.scheme()) || address.host().isEmpty()) {
        qDebug("Cannot download %s: not an http or https address", qPrintable(shown(address)));
        return;
    }
    if (!address.userName().isEmpty() && address.scheme() != "https") {
        qDebug("Cannot download %s: credentials are sent over https only", qPrintable(shown(address)));
        return;
    }

    // A null text is "not given"; an empty one is given.
    if (folder.isNull()) {
        auto* temporary = new QTemporaryFile(QDir::tempPath() + "/vemora_XXXXXX" + suffix);
        file = temporary;
        if (!temporary->open()) {
            qDebug("Cannot open the file %s", qPrintable(temporary->fileTemplate()));
            delete file;
            file = nullptr;
            return;
        }
    } else {
        QString name = fileName;
        if (name.isNull()) {
            name = address.fileName();
            if (!isPlainFileName(name)) {
                qDebug("Cannot download %s: its path names no file", qPrintable(shown(address)));
                return;
            }
        }
        file = new QFile(folder + "/" + name);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qDebug("Cannot open the file %s", qPrintable(file->fileName()));
            delete file;
            file = nullptr;
            return;
        }
    }

    // What a previous download left; its aborted state stays on purpose.
    redirects = 0;
    writeFailed = false;
    errorText.clear();
    credentialsGiven = false;
    user.clear();
    password.clear();
    if (!address.userName().isEmpty()) {
        user = address.userName();
        password = address.password();
        credentialsOrigin = originOf(address);
    }
    // Credentials are handed out only when the server asks (provideCredentials), never in the address.
    address.setUserInfo(QString());

    requestId = nextRequestId();
    localPath = file->fileName();
    startRequest(address);
    const QByteArray target = address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    qDebug("Downloading %i %s\n%s %s %s", requestId, qPrintable(shown(address)), qPrintable(address.host()),
        target.isEmpty() ? "/" : target.constData(), qPrintable(localPath));
}

void GKDownloader::startRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // Redirects are followed here, hop by hop, so that each target is checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    bodyAccepted = false;
    reply = http->get(request);
    connect(reply, &QNetworkReply::metaDataChanged, this, &GKDownloader::readResponseHeader);
    connect(reply, &QNetworkReply::readyRead, this, &GKDownloader::replyDataReady);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        // Only the file's own body is progress; the bodies of redirects are not.
        if (bodyAccepted)
            updateDataReadProgress(done, total);
    });
    connect(reply, &QNetworkReply::finished, this, &GKDownloader::replyFinished);
}

void GKDownloader::readResponseHeader()
{
    if (!reply || aborted)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        bodyAccepted = true;
        return;
    }
    if (isRedirect(status))
        return;
    aborted = true;
    errorText = QString("The server answered %1").arg(status);
    cancelTask();
    reply->abort();
}

void GKDownloader::replyDataReady()
{
    if (!reply)
        return;
    const QByteArray data = reply->readAll();
    if (aborted || !bodyAccepted || !file || writeFailed)
        return;
    if (file->write(data) != data.size()) {
        writeFailed = true;
        errorText = QString("Cannot write the file %1: %2").arg(localPath, file->errorString());
        reply->abort();
    }
}

void GKDownloader::updateDataReadProgress(qint64 done, qint64 total)
{
    if (aborted)
        return;
    const QString name = QObject::tr("Downloading file");
    if (task) {
        task->setName(name);
        task->setTotalSteps(clampedToInt(total));
    } else {
        task = GKSystem::getSystem().createTask(model, nullptr);
        task->setName(name);
        task->setTotalSteps(clampedToInt(total));
        task->start(nullptr, 250);
    }
    // The step lets events through; a download that ends meanwhile cancels the task itself.
    GKTask* current = task;
    if (current->stepTask(clampedToInt(done), -1.0) && task == current) {
        aborted = true;
        errorText = "Cancelled by the user";
        if (reply)
            reply->abort();
    }
}

void GKDownloader::replyFinished()
{
    auto* answer = qobject_cast<QNetworkReply*>(sender());
    if (!answer)
        return;
    answer->deleteLater();
    if (answer != reply)
        return;
    reply = nullptr;

    bool error = aborted || writeFailed;
    if (!error) {
        const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isRedirect(status)) {
            if (followRedirect(answer))
                return;
            error = true;
        } else if (answer->error() != QNetworkReply::NoError) {
            errorText = answer->errorString();
            error = true;
        } else if (status != 200) {
            errorText = QString("The server answered %1").arg(status);
            error = true;
        }
    }
    if (!error && file) {
        replyDataReady();
        if (writeFailed || !file->flush()) {
            if (!writeFailed)
                errorText = QString("Cannot write the file %1: %2").arg(localPath, file->errorString());
            error = true;
        }
    }
    httpRequestFinished(requestId, error);
}

bool GKDownloader::followRedirect(QNetworkReply* answer)
{
    const QUrl location = answer->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (location.isEmpty()) {
        errorText = QString("A redirect from %1 names no target").arg(shown(answer->url()));
        return false;
    }
    QUrl target = answer->url().resolved(location);
    // Credentials come only from the caller's address, never from a redirect.
    target.setUserInfo(QString());
    if (redirects >= maxRedirects) {
        errorText = QString("More than %1 redirects").arg(maxRedirects);
        return false;
    }
    if (!isFetchedScheme(target.scheme()) || target.host().isEmpty()
        || (answer->url().scheme() == "https" && target.scheme() != "https")) {
        errorText = QString("Refused redirect from %1 to %2").arg(shown(answer->url()), shown(target));
        return false;
    }
    ++redirects;
    qDebug("Redirected %i to %s", requestId, qPrintable(shown(target)));
    startRequest(target);
    return true;
}

void GKDownloader::provideCredentials(QNetworkReply* answer, QAuthenticator* authenticator)
{
    // Given once: a second request means they were refused, and asking again would loop.
    if (answer != reply || user.isEmpty() || credentialsGiven)
        return;
    if (answer->url().scheme() != "https" || originOf(answer->url()) != credentialsOrigin)
        return;
    credentialsGiven = true;
    authenticator->setUser(user);
    authenticator->setPassword(password);
}

void GKDownloader::httpRequestFinished(int id, bool error)
{
    if (id != requestId || !file)
        return;
    cancelTask();
    file->close();
    if (aborted || error) {
        file->remove();
        qDebug("Download failed %s", qPrintable(errorText));
    } else {
        // A receiver may delete the downloader while it handles the signal.
        const QPointer<GKDownloader> self(this);
        emit fileDownloaded(localPath);
        if (!self)
            return;
    }
    delete file;
    file = nullptr;
}

void GKDownloader::cancelTask()
{
    if (!task)
        return;
    task->cancel();
    task = nullptr;
}
