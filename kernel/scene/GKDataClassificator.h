#pragma once
// Gathers the values one attribute takes over the objects of a type and divides them into classes.

#include "kernel/statistics/GKSRange.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>

#include <vector>

class GKColumn;
class GKModel;
class GKType;

/// Built, used for one classification and dropped: gathering adds to what it already holds.
class VRXKERNEL_EXPORT GKDataClassificator
{
public:
    enum GKDataClassificatorMethod : int {
        eUniqueValues = 0,
        eKMeans = 1,
        eQuantile = 2,
        eEqualInterval = 3,
        eStandardDeviation = 4
    };

    GKDataClassificator();
    ~GKDataClassificator();

    /// The minimum, maximum, ascending breaks and ascending distinct texts; valid while the classificator
    /// lives. Falls back to distinct values, without saying so, when there are not more values than
    /// classes or only texts. The statistics exceptions (GKSException) reach the caller.
    const GKSRange& classify(
        GKDataClassificatorMethod method, GKModel* model, GKType* type, GKColumn* column, int classes);

private:
    void fillValues(GKModel* model, GKType* type, GKColumn* column);
    void fillValuesGKObject(GKModel* model, GKColumn* column);
    void calculate(int classes, GKDataClassificatorMethod& method);
    GKSRange UniqueValues_classification(const std::vector<double>& series) const;

    std::vector<double> values;
    QMap<QString, QString> texts;
    GKSRange result;
};
