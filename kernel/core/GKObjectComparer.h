#pragma once
// Decides whether an object's attribute value satisfies an operator with one or two typed values.

#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class GKColumn;
class GKObject;

/// The condition lives in static members: one comparison at a time, on the GUI thread.
class VRXKERNEL_EXPORT GKObjectComparer
{
    Q_DECLARE_TR_FUNCTIONS(GKObjectComparer)
public:
    enum Operator {
        eEqual = 0,
        eNotEqual = 1,
        eGreater = 2,
        eLess = 3,
        eContains = 4,
        eBetween = 5,
        eAnything = 6
    };

    /// A null column compares every column of the object's type until one matches.
    static bool compare(GKObject* object, GKColumn* column, Operator op, const QString& value1,
                        const QString& value2);
    /// Gives back the matching value as text, and whether it was compared as a number.
    static bool compare(GKObject* object, GKColumn* column, Operator op, const QString& value1,
                        const QString& value2, QString& matched, bool* numeric);
    static bool compare(GKObject* object, GKColumn* column, Operator op, double value1, double value2);

    static bool anything;
    static bool field1IsANumber;
    static bool field2IsANumber;
    static double valueDouble;
    static double valueDouble2;
    static double valueInt;
    static double valueInt2;
    static QString valueText1;
    static QString valueText2;

private:
    static bool compareColumns(GKObject* object, GKColumn* column, Operator op, QString* matched, bool* numeric,
                               bool idForAnything);
    static bool compareHelper(GKObject* object, GKColumn* column, Operator op, QString* matched, bool* numeric);
    static bool compareHelper(const QString& text, Operator op, QString* matched);
    static bool compareHelper(const QStringList& texts, Operator op, QString* matched);
    static bool compareHelper(int value, Operator op, QString* matched);
    static bool compareHelper(double value, Operator op, QString* matched);
};
