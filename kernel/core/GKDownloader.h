#pragma once
// Fetches one file over HTTP or HTTPS into a local file, showing the transfer as a progress task.

#include "kernel/vrxkernel_export.h"

#include <QObject>
#include <QString>
#include <QUrl>

class GKModel;
class GKTask;
class QAuthenticator;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;

/// Serves one download. The owner learns of success only through fileDownloaded; a temporary
/// target is removed as soon as the signal returns, so receivers read or copy it while they handle it.
/// Redirects are followed (at most maxRedirects times, never from https to http); credentials
/// of the address are given only to the address's own host over https.
class VRXKERNEL_EXPORT GKDownloader : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxRedirects = 10;

    /// Both may be null; without a task one is created at the first progress report.
    GKDownloader(GKModel* model, GKTask* task);
    /// Cancels the task; a temporary target disappears, a named one keeps what it received.
    ~GKDownloader() override;

    /// Starts the transfer and returns at once. Without a folder the target is a new temporary
    /// file named from "vemora_XXXXXX" and suffix; with a folder and no file name, the last part
    /// of the address's path names the file in the folder.
    void download(const QString& url, const QString& folder, const QString& fileName, const QString& suffix);

    GKModel* getModel() const { return model; }

signals:
    void fileDownloaded(QString localPath);

protected slots:
    void httpRequestFinished(int id, bool error);
    /// Looks at the status of the answer being received.
    void readResponseHeader();
    void updateDataReadProgress(qint64 done, qint64 total);

private:
    friend class GKDownloaderTestAccess;

    void startRequest(const QUrl& url);
    void replyDataReady();
    void replyFinished();
    /// Starts the next hop of a redirect; false (with errorText set) when it is refused.
    bool followRedirect(QNetworkReply* answer);
    void provideCredentials(QNetworkReply* answer, QAuthenticator* authenticator);
    void cancelTask();

    QNetworkAccessManager* http = nullptr;
    QFile* file = nullptr;
    int requestId = 0;
    bool aborted = false;
    GKTask* task = nullptr;
    GKModel* model = nullptr;
    QString localPath;

    QNetworkReply* reply = nullptr;
    /// The status of the current answer was 200: its body is the file.
    bool bodyAccepted = false;
    bool writeFailed = false;
    int redirects = 0;
    QString errorText;
    /// Scheme, host and port that may receive the credentials, with them.
    QUrl credentialsOrigin;
    QString user;
    QString password;
    bool credentialsGiven = false;
};
