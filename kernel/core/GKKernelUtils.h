#pragma once
// Free helper functions of the kernel: numbers and times, strings, files and databases.

#include "kernel/vrxkernel_export.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <cstdint>

class GKDataBaseInfo;
class GKModel;
class GKObject;
class GKTimeDuration;
class QObject;
class QTime;

/// True for NaN and for infinities.
VRXKERNEL_EXPORT bool gkisnan(double x);
VRXKERNEL_EXPORT unsigned int GKTimeToSeconds(const QTime& time, unsigned int* milliseconds = nullptr);
VRXKERNEL_EXPORT unsigned int GKTimeToSeconds(const GKTimeDuration& duration, unsigned int* milliseconds = nullptr);
VRXKERNEL_EXPORT double GKTimeToSecondsDouble(const QTime& time);
VRXKERNEL_EXPORT double GKTimeToSecondsDouble(const GKTimeDuration& duration);
/// "hh:mm:ss", each part at least two digits.
VRXKERNEL_EXPORT QString GKTimeToString(int hours, int minutes, int seconds);
/// Orders objects by id.
VRXKERNEL_EXPORT bool gkobjectLessThan(GKObject* a, GKObject* b);

/// Characters from index from to index to, both included.
VRXKERNEL_EXPORT QString GKSubstring(const QString& text, int from, int to);
VRXKERNEL_EXPORT QString GKSubstituteAmp(const QString& text);
/// The file name; mode not 0 adds " - ", mode -1 adds the absolute folder after it.
VRXKERNEL_EXPORT QString GKMakeReadableFileName(QString path, int mode);
/// The object or its nearest ancestor whose object name is name.
VRXKERNEL_EXPORT const QObject* GKFindWidget(const QObject* object, const QString& name);

/// Copies a file, replacing an existing target.
VRXKERNEL_EXPORT bool GKCopyFile(QString source, const QString& target);
/// Creates a new empty file named "vrx..." in the temporary folder and returns its path.
VRXKERNEL_EXPORT QString GKGetTempFileName();
/// Working-set size of the process in bytes; 0 when it cannot be read.
VRXKERNEL_EXPORT std::uint64_t GKGetMemoryInfo();

/// Names of the data sources known to the ODBC driver manager.
VRXKERNEL_EXPORT QStringList GKGetDataSourcesList();
VRXKERNEL_EXPORT QString GKDBGetInsertInto(GKModel* model);
VRXKERNEL_EXPORT QString GKDBGetDeleteFrom(GKModel* model);
/// A connection (not opened) for the description; invalid when the description is null.
VRXKERNEL_EXPORT QSqlDatabase GKAddDatabase(GKModel* model, GKDataBaseInfo* info, const QString& connectionName);
