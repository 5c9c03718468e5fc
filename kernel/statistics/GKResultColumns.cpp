#include "kernel/statistics/GKResultColumns.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"

#include <QCoreApplication>

GKResultColumns::GKResultColumns(const QString& labelText, const char* translationContext)
    : label(labelText)
    , context(translationContext)
{
}

QString GKResultColumns::translate(const char* text) const
{
    return QCoreApplication::translate(context, text);
}

void GKResultColumns::describe(GKColumn* column, const Declaration& d, GKReplication* replication) const
{
    column->setConversion(d.conversion, d.unit, d.translatedUnit);
    column->setOriginator(replication);
    column->setContentName({ d.description, d.vehicleKey });
    column->setContentNameDescription({ translate("Variable"), translate("Vehicle Type") });
}

GKColumn* GKResultColumns::addColumn(GKType* type, GKReplication* replication, const QString& attributeName,
    const QString& description, const QString& vehicleKey, GKColumn::GKColumnConversion conversion,
    const QString& unit, const QString& translatedUnit)
{
    if (!type || !replication)
        return nullptr;
    const QString suffix = vehicleKey == QLatin1String("all") ? QString() : QStringLiteral(" ") + vehicleKey;
    GKObject* experiment = replication->getExperiment();
    const QString replicationLabel
        = QStringLiteral("%1 %2 (%3)")
              .arg(label, experiment ? experiment->getName() : QString(), replication->getName());
    const QString name
        = QStringLiteral("DYNAMIC::%1_%2_%3_%4_%5")
              .arg(label, type->getName(), attributeName, QString::number(replication->getId()), vehicleKey);
    GKColumn* column = type->addColumn(name, QString(), GKColumn::TimeSerie, GKColumn::eTemporal, true);
    if (!column)
        return nullptr;
    const Declaration declaration { description, vehicleKey, conversion, unit, translatedUnit };
    column->setExternalName(translate("%1 %2%3").arg(description, replicationLabel, suffix));
    describe(column, declaration, replication);
    declarations.insert(column, declaration);

    const QString aliasName
        = QStringLiteral("DYNAMIC::SRC_%1_%2_%3").arg(type->getName(), attributeName, vehicleKey);
    GKColumn* alias = type->addColumn(aliasName, QString(), GKColumn::TimeSerie, GKColumn::eExternal, true);
    if (alias && alias != column) {
        alias->setExternalName(translate("%1 SRC%2").arg(description, suffix));
        describe(alias, declaration, replication);
        alias->setRealColumn(column);
    }
    return column;
}

GKColumn* GKResultColumns::addMultiColumnFromColumn(
    const GKColumn* column, GKReplication* replication, const QVector<unsigned int>& keys)
{
    if (!column)
        return nullptr;
    QString name = column->getName();
    for (unsigned int key : keys)
        name += QStringLiteral("_%1").arg(key);
    return derive(column, replication, name, QString(), false);
}

GKColumn* GKResultColumns::addNamedColumnFromColumn(
    const GKColumn* column, GKReplication* replication, const QString& extraName)
{
    if (!column)
        return nullptr;
    return derive(column, replication, column->getName() + QStringLiteral(" ") + extraName,
        extraName + QStringLiteral(" "), true);
}

GKColumn* GKResultColumns::derive(const GKColumn* column, GKReplication* replication, const QString& name,
    const QString& descriptionPrefix, bool usableInStyle)
{
    GKModel* model = column->getType() ? column->getType()->getModel() : nullptr;
    if (GKColumn* existing = model ? model->getColumn(name) : nullptr)
        return existing;
    const Declaration* found = find(column);
    if (!found)
        return nullptr;
    // The registry grows below: keep a copy.
    const Declaration d = *found;
    GKColumn* made = addColumn(column->getType(), replication, name, descriptionPrefix + d.description,
        d.vehicleKey, d.conversion, d.unit, d.translatedUnit);
    if (made && !usableInStyle)
        made->setUsableInStyle(false);
    return made;
}

const GKResultColumns::Declaration* GKResultColumns::find(const GKColumn* column) const
{
    const auto found = declarations.constFind(column);
    return found == declarations.constEnd() ? nullptr : &found.value();
}
