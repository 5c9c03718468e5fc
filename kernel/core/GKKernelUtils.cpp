#include "kernel/core/GKKernelUtils.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPreferencesValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryFile>
#include <QTime>

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cmath>

bool gkisnan(double x)
{
    return std::isnan(x) || std::isinf(x);
}

unsigned int GKTimeToSeconds(const QTime& time, unsigned int* milliseconds)
{
    if (milliseconds)
        *milliseconds = static_cast<unsigned int>(time.msec());
    return static_cast<unsigned int>(time.hour() * 3600 + time.minute() * 60 + time.second());
}

double GKTimeToSecondsDouble(const QTime& time)
{
    return time.msec() / 1000.0 + (time.second() + (time.hour() * 3600 + time.minute() * 60));
}

QString GKTimeToString(int hours, int minutes, int seconds)
{
    auto part = [](int value) {
        return value <= 9 ? QString::asprintf("0%d", value) : QString::asprintf("%d", value);
    };
    return part(hours) + ":" + part(minutes) + ":" + part(seconds);
}

bool gkobjectLessThan(GKObject* a, GKObject* b)
{
    return a->getId() < b->getId();
}

QString GKSubstring(const QString& text, int from, int to)
{
    const int last = text.size() - 1;
    if (from < 0 || from > last)
        return QString();
    if (to > last)
        to = last;
    if (to < from)
        return QString();
    return text.mid(from, to - from + 1);
}

QString GKSubstituteAmp(const QString& text)
{
    QString result = text;
    return result.replace("&", "&amp;");
}

QString GKMakeReadableFileName(QString path, int mode)
{
    const QFileInfo info(path);
    QString result = info.fileName();
    if (mode != 0)
        result += " - ";
    if (mode == -1)
        result += info.absolutePath();
    return result;
}

const QObject* GKFindWidget(const QObject* object, const QString& name)
{
    for (const QObject* current = object; current; current = current->parent()) {
        if (current->objectName() == name)
            return current;
    }
    return nullptr;
}

bool GKCopyFile(QString source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return false;
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

QString GKGetTempFileName()
{
    QTemporaryFile file(QDir::tempPath() + "/vrxXXXXXX");
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = file.fileName();
    file.close();
    return name;
}

std::uint64_t GKGetMemoryInfo()
{
    // Resident pages of the process, the working set of this platform.
    QFile file("/proc/self/statm");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    bool ok = false;
    const std::uint64_t pages = fields.value(1).toULongLong(&ok);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!ok || pageSize <= 0)
        return 0;
    return pages * static_cast<std::uint64_t>(pageSize);
}

QStringList GKGetDataSourcesList()
{
    QStringList names;
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return names;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    SQLCHAR name[1024];
    SQLCHAR description[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        const SQLRETURN result = SQLDataSources(environment, direction, name, sizeof(name), &nameLength,
                                                description, sizeof(description), &descriptionLength);
        if (result == SQL_NO_DATA || result == SQL_ERROR || result == SQL_INVALID_HANDLE)
            break;
        names.append(QString::fromLocal8Bit(reinterpret_cast<const char*>(name)));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return names;
}

namespace {
// Oracle's direct-path hint is used unless the model asks for logged statements.
QString bulkStatementHead(GKModel* model, const char* function, const QString& plain, const QString& hinted)
{
    if (!model) {
        qDebug("%s called with NULL model.", function);
        return plain;
    }
    const int logging = model->getPreferences().getValue("GKModel::Oracle::enableLoggging").toInt();
    return logging > 0 ? plain : hinted;
}
}

QString GKDBGetInsertInto(GKModel* model)
{
    return bulkStatementHead(model, "GKDBGetInsertInto", "INSERT INTO", "INSERT /*+ APPEND */ INTO");
}

QString GKDBGetDeleteFrom(GKModel* model)
{
    return bulkStatementHead(model, "GKDBGetDeleteFrom", "DELETE FROM", "DELETE /*+ APPEND */ FROM");
}
