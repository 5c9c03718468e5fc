#pragma once
// Statistics database helpers: identifier checks, password-free log texts, the platform's database.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKDataBaseInfo;
class GKModel;

/// True for a plain SQL identifier: a letter or underscore, then letters, digits or underscores, at
/// most 128 characters. Table and column names that come from callers must pass it.
VRXKERNEL_EXPORT bool GKStatisticsIsIdentifier(const QString& name);

/// The text with connection-string passwords (PWD=, PASSWORD=) and the given password replaced by
/// "****", so that it can go to a log.
VRXKERNEL_EXPORT QString GKStatisticsHidePassword(QString text, const QString& password);

/// Adapts a description to this platform before it is opened. Where there is no Access driver, the
/// automatic database beside a project is an SQLite database (made from the SQLite template) and any
/// other Access description is refused: false, with the reason in error.
VRXKERNEL_EXPORT bool GKStatisticsUsableDescription(GKDataBaseInfo& info, GKModel* model, QString& error);
