#pragma once
// The result columns of a run on the model's types: one time-series column per variable, vehicle key
// and replication, its alias shared by every replication, and the declarations kept to derive more.

#include "kernel/core/GKColumn.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>
#include <QVector>

class GKReplication;
class GKType;

class VRXKERNEL_EXPORT GKResultColumns
{
public:
    /// How a result column was declared: what a column derived from it repeats.
    struct Declaration
    {
        QString description;
        QString vehicleKey;
        GKColumn::GKColumnConversion conversion = GKColumn::eNoConversion;
        QString unit;
        QString translatedUnit;
    };

    /// `label` opens every internal name ("DTA"); user-visible patterns are translated in `context`.
    GKResultColumns(const QString& label, const char* context);

    void setLabel(const QString& value) { label = value; }
    const QString& getLabel() const { return label; }

    /// Declares (or takes back) the replication's column "DYNAMIC::<label>_<type>_<attribute>_<id>_<key>"
    /// and points the replication-independent "DYNAMIC::SRC_<type>_<attribute>_<key>" at it.
    GKColumn* addColumn(GKType* type, GKReplication* replication, const QString& attributeName,
        const QString& description, const QString& vehicleKey, GKColumn::GKColumnConversion conversion,
        const QString& unit, const QString& translatedUnit);
    /// The column of `column` with the keys appended to its name ("_3_7"); not usable in styles.
    /// Null when the model has no such column and `column` was not declared here.
    GKColumn* addMultiColumnFromColumn(
        const GKColumn* column, GKReplication* replication, const QVector<unsigned int>& keys);
    /// The column of `column` named "<its name> <name>", described as "<name> <its description>".
    GKColumn* addNamedColumnFromColumn(
        const GKColumn* column, GKReplication* replication, const QString& name);

    /// Null for a column not declared here.
    const Declaration* find(const GKColumn* column) const;
    int size() const { return declarations.size(); }

private:
    QString translate(const char* text) const;
    /// The model's column of that name, else one declared like `column` whose description has the prefix.
    GKColumn* derive(const GKColumn* column, GKReplication* replication, const QString& name,
        const QString& descriptionPrefix, bool usableInStyle);
    void describe(GKColumn* column, const Declaration& declaration, GKReplication* replication) const;

    QString label;
    const char* context;
    QMap<const GKColumn*, Declaration> declarations;
};
