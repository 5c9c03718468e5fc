#pragma once
// The result of a value classification: the classified range, the breaks between classes, and texts.

#include <QString>

#include <vector>

struct GKSRange
{
    double minimum = 0.0;
    double maximum = 0.0;
    /// Where one class ends and the next begins, without the two ends.
    std::vector<double> breaks;
    /// The distinct texts of a text attribute; the numeric methods empty it.
    std::vector<QString> labels;
};
