// The statistics calculator's ODBC mode: its own connection through the ODBC call interface for writing rows.
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "kernel/core/GKGuiWidget.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/statistics/GKSQLStatisticalCalculatorValues.h"
#include "kernel/statistics/GKStatisticsDatabaseUtils.h"

#include <QDebug>
#include <QFileInfo>

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <vector>

namespace {
bool failed(GKModel* model, SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle, const char* text)
{
    return GKSQLStatisticalCalculatorCheckErrorODBC(model, result, handleType, handle, QLatin1String(text));
}

SQLCHAR* sqlText(QByteArray& text)
{
    return reinterpret_cast<SQLCHAR*>(text.data());
}
} // namespace

bool GKSQLStatisticalCalculatorCheckErrorODBC(
    GKModel* model, short result, short handleType, void* handle, const QString& text)
{
    if (result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO)
        return false;
    GKLog& log = model ? model->getLog() : GKSystem::getSystem().getLog();
    for (SQLSMALLINT record = 1; record > 0; record++) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = { 0 };
        SQLCHAR message[1024] = { 0 };
        SQLINTEGER nativeError = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN diagnosis = SQLGetDiagRec(
            handleType, handle, record, state, &nativeError, message, SQLSMALLINT(sizeof(message)), &length);
        if (diagnosis == SQL_SUCCESS || diagnosis == SQL_SUCCESS_WITH_INFO) {
            const QString messageText = QString::fromLocal8Bit(reinterpret_cast<const char*>(message));
            log.addError(QStringLiteral("%1 %2 %3")
                             .arg(nativeError)
                             .arg(QString::fromLatin1(reinterpret_cast<const char*>(state)),
                                 GKStatisticsHidePassword(messageText, QString())));
            continue;
        }
        if (diagnosis == SQL_NO_DATA) {
            qDebug("%s (%i)", text.toLocal8Bit().constData(), int(result));
        } else if (diagnosis == SQL_INVALID_HANDLE) {
            qDebug("GKSQLStatisticalCalculatorCheckErrorODBC function was called with an invalid handle!!");
        } else {
            qDebug("GKSQLStatisticalCalculatorCheckErrorODBC function found an error in SQLGetDiagRec!!");
        }
        return true;
    }
    return true;
}

bool GKSQLStatisticalCalculator::openODBC()
{
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return false;
    SQLRETURN result
        = SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (failed(model, result, SQL_HANDLE_ENV, environment,
            "Error in Step 1 -- SQLSetEnvAttr failed\nExiting!!")) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        return false;
    }
    SQLHDBC handle = SQL_NULL_HDBC;
    result = SQLAllocHandle(SQL_HANDLE_DBC, environment, &handle);
    if (failed(model, result, SQL_HANDLE_ENV, environment,
            "Error in Step 1 -- Connection Handle Allocation failed\nExiting!!")) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        return false;
    }

    if (database.getDriverName().toUpper().contains(QLatin1String("ACCESS"))) {
        const QString fileName = database.getDatabaseName(model);
        QString refusal;
        GKDataBaseInfo probe = database;
        if (!GKStatisticsUsableDescription(probe, model, refusal))
            reportError(refusal);
        else if (model && !QFileInfo(fileName).isFile())
            reportError(tr("Missing Access Database") + QStringLiteral(": ") + fileName);
        if (!refusal.isEmpty() || (model && !QFileInfo(fileName).isFile())) {
            SQLFreeHandle(SQL_HANDLE_DBC, handle);
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
            return false;
        }
        // The path goes in braces so that it cannot add attributes of its own.
        QByteArray connectionText
            = QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb)};DBQ={%1}")
                  .arg(QString(fileName).replace(QLatin1String("}"), QLatin1String("}}")))
                  .toLocal8Bit();
        result = SQLDriverConnect(
            handle, nullptr, sqlText(connectionText), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    } else {
        QWidget* gui = model ? GKGuiWidget(model->getGui()) : nullptr;
        QByteArray source = database.getDatabaseName(model).toLocal8Bit();
        QByteArray user = database.getUserName().toLocal8Bit();
        QByteArray password = (model ? database.getAskPassword(gui) : database.getPassword()).toLocal8Bit();
        result = SQLConnect(
            handle, sqlText(source), SQL_NTS, sqlText(user), SQL_NTS, sqlText(password), SQL_NTS);
        password.fill('\0');
    }
    if (failed(model, result, SQL_HANDLE_DBC, handle, "Error in Step 1 -- SQLConnect failed\nExiting!!")) {
        SQLFreeHandle(SQL_HANDLE_DBC, handle);
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        return false;
    }
    odbcEnvironment = environment;
    odbcConnection = handle;
    return true;
}

void GKSQLStatisticalCalculator::closeODBC()
{
    if (!odbcConnection || !odbcEnvironment) {
        odbcConnection = odbcEnvironment = nullptr;
        return;
    }
    const SQLRETURN result = SQLDisconnect(odbcConnection);
    if (!failed(model, result, SQL_HANDLE_DBC, odbcConnection, "Error closeODBC")) {
        SQLFreeHandle(SQL_HANDLE_DBC, odbcConnection);
        SQLFreeHandle(SQL_HANDLE_ENV, odbcEnvironment);
    }
    odbcConnection = odbcEnvironment = nullptr;
}

QStringList GKSQLStatisticalCalculator::getTablesNamesODBC()
{
    QStringList names;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLRETURN result = SQLAllocHandle(SQL_HANDLE_STMT, odbcConnection, &statement);
    if (failed(model, result, SQL_HANDLE_DBC, odbcConnection,
            "GKSQLStatisticalCalculator::getTablesNames SQLAllocStmt  Error"))
        return names;
    QByteArray kinds("'TABLE','VIEW'");
    result = SQLTables(statement, nullptr, 0, nullptr, 0, nullptr, 0, sqlText(kinds), SQL_NTS);
    if (!failed(model, result, SQL_HANDLE_STMT, statement,
            "GKSQLStatisticalCalculator::getTablesNames SQLTables Error")) {
        SQLCHAR name[256] = { 0 };
        SQLLEN length = 0;
        result = SQLBindCol(statement, 3, SQL_C_CHAR, name, sizeof(name), &length);
        if (!failed(model, result, SQL_HANDLE_STMT, statement,
                "GKSQLStatisticalCalculator::getTablesNames SQLBindCol Error")) {
            while (SQL_SUCCEEDED(SQLFetch(statement))) {
                if (length != SQL_NULL_DATA)
                    names.append(QString::fromLocal8Bit(reinterpret_cast<const char*>(name)));
            }
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return names;
}

void GKSQLStatisticalCalculator::storeValuesForTypeODBC(
    unsigned int t, unsigned int intervalIndex, GKSQLStatisticalCalculatorValues* values)
{
    if (!odbcConnection || !values || t >= unsigned(types.size()))
        return;
    GKSQLStatisticalType& type = types[int(t)];
    if (!namesValid(type, nullptr))
        return;

    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLRETURN result = SQLAllocHandle(SQL_HANDLE_STMT, odbcConnection, &statement);
    if (failed(model, result, SQL_HANDLE_DBC, odbcConnection, "SQLAllocStmt"))
        return;
    const QString text = insertStatement(type);
    QByteArray statementText = text.toLocal8Bit();
    result = SQLPrepare(statement, sqlText(statementText), SQL_NTS);
    if (failed(model, result, SQL_HANDLE_STMT, statement, "SQLPrepareA")) {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return;
    }

    const unsigned int firstSlot = type.slotCount == 2 ? 1 : 0;
    const SQLUINTEGER entry = intervalIndex == aggregatedInsertStep ? 0 : intervalIndex + 1;
    const size_t parameterCount = 4 + 2 * size_t(type.keyCount) + 2 * size_t(type.attributes.size());
    for (unsigned int s = firstSlot; s < type.slotCount; s++) {
        for (unsigned int p = 0; p < type.objectCount; p++) {
            const QVector<unsigned int> ids = getObjectIdFromPos(t, p);
            const QVector<QString> externalIds = getObjectEIdFromPos(t, p);
            const GKNetworkUnits units = unitsOfPosition(type, p);
            const unsigned int keys = values->keyCount(p);
            for (unsigned int k = 0; k < keys; k++) {
                // The bound buffers must stay where they are until the row is executed.
                std::vector<SQLUINTEGER> integers;
                std::vector<QByteArray> texts;
                std::vector<double> doubles;
                std::vector<SQLLEN> indicators;
                integers.reserve(parameterCount);
                texts.reserve(parameterCount);
                doubles.reserve(parameterCount);
                indicators.reserve(parameterCount);
                SQLUSMALLINT parameter = 0;
                bool bound = true;

                auto bindInteger = [&](SQLUINTEGER value, const char* failure) {
                    integers.push_back(value);
                    result = SQLBindParameter(statement, ++parameter, SQL_PARAM_INPUT, SQL_C_ULONG,
                        SQL_INTEGER, 0, 0, &integers.back(), 0, nullptr);
                    bound = !failed(model, result, SQL_HANDLE_STMT, statement, failure) && bound;
                };
                auto bindText = [&](const QString& value, const char* failure) {
                    texts.push_back(value.toLocal8Bit().left(255));
                    indicators.push_back(SQL_NTS);
                    result
                        = SQLBindParameter(statement, ++parameter, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            255, 0, texts.back().data(), texts.back().size() + 1, &indicators.back());
                    bound = !failed(model, result, SQL_HANDLE_STMT, statement, failure) && bound;
                };
                // A value that is not known is written as NULL, never as 0.
                auto bindDouble = [&](bool known, double value, const char* failure,
                                      const char* nullFailure) {
                    doubles.push_back(known ? value : 0.0);
                    indicators.push_back(known ? 0 : SQL_NULL_DATA);
                    result = SQLBindParameter(statement, ++parameter, SQL_PARAM_INPUT, SQL_C_DOUBLE,
                        SQL_DOUBLE, 0, 0, &doubles.back(), 0, &indicators.back());
                    bound = !failed(model, result, SQL_HANDLE_STMT, statement, known ? failure : nullFailure)
                        && bound;
                };

                bindInteger(dataOriginId, "SQLBindParameter 1");
                for (unsigned int key = 0; key < type.keyCount; key++)
                    bindInteger(key < unsigned(ids.size()) ? ids.at(int(key)) : 0u, "SQLBindParameter 2");
                for (unsigned int key = 0; key < type.keyCount; key++)
                    bindText(key < unsigned(externalIds.size()) ? externalIds.at(int(key)) : QString(),
                        "SQLBindParameter 3");
                bindInteger(s, "SQLBindParameter 4");
                bindInteger(entry, "SQLBindParameter 5");
                for (GKSQLStatisticalAttr& attribute : type.attributes) {
                    const unsigned int a = attribute.index;
                    const double count = values->getCellCount(p, a, s, int(k));
                    const double value = values->getCellValue(p, a, s, int(k));
                    const bool known = count > 0 && !std::isnan(value);
                    bindDouble(known, known ? getValueToGui(attribute, units, value) : 0.0,
                        "SQLBindParameter 6", "SQLBindParameter 8");
                    if (hasDeviationColumn(attribute.aggregationType)) {
                        const double deviation = values->getCellDeviation(p, a, s, int(k));
                        const bool deviationKnown = known && !std::isnan(deviation);
                        bindDouble(deviationKnown,
                            deviationKnown ? getValueToGui(attribute, units, deviation) : 0.0,
                            "SQLBindParameter 7", "SQLBindParameter 9");
                    }
                }
                if (!bound)
                    continue;
                result = SQLExecute(statement);
                if (failed(model, result, SQL_HANDLE_STMT, statement, "SQLExecute"))
                    qDebug("%i <%s>", int(parameter), statementText.constData());
            }
        }
    }
    result = SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (!SQL_SUCCEEDED(result))
        qDebug("SQLFreeStmt (%i)", int(result));
}
