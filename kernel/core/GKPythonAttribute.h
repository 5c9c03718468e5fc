#pragma once
// Computes the values of Python attribute columns and compiles their code; the only user of the interpreter here.

#include <QDate>
#include <QString>
#include <QTime>

#include "kernel/scenario/GKTimeDuration.h"

class GKColumn;
class GKObject;

class GKPythonAttribute
{
public:
    // Each calls the column's "eval_attr" with the object's script wrapper and converts the result;
    // a missing function or wrapper, or a failing call, gives the default.
    static int callInt(const GKObject* object, const GKColumn* column, const char* getter);
    static double callDouble(const GKObject* object, const GKColumn* column, const char* getter);
    static bool callBool(const GKObject* object, const GKColumn* column, const char* getter);
    static QString callString(const GKObject* object, const GKColumn* column, const char* getter);
    static QDate callDate(const GKObject* object, const GKColumn* column, const char* getter);
    static QTime callTime(const GKObject* object, const GKColumn* column, const char* getter);
    static GKTimeDuration callTimeDuration(const GKObject* object, const GKColumn* column, const char* getter);

    /// Compiles the code as the module moduleName and returns its "eval_attr"; null on failure,
    /// with the interpreter's error in the system log. module receives the module when it was made.
    static void* compile(const QString& code, const QString& fileName, const QString& moduleName, void** module);
};
