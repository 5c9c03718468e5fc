#include "kernel/scenario/GKTurningClosingChange.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>

#include <limits>

VRX_DECLARE_TYPE(GKTurningClosingChange)

GKColumn* GKTurningClosingChange::detailedLanesAtt = nullptr;

namespace {
const QString detailedLanesName = QStringLiteral("GKTurningClosingChange::detailedLanes");
} // namespace

GKTurningClosingChange::GKTurningClosingChange()
    : fromSection(nullptr)
    , toSection(nullptr)
    , originCentroid(nullptr)
    , destinationCentroid(nullptr)
{
}

GKTurningClosingChange::~GKTurningClosingChange() = default;

QString GKTurningClosingChange::lanesText(const QVector<quint32>& lanes)
{
    QString text;
    for (quint32 lane : lanes)
        text += QString::number(lane) + QLatin1Char(' ');
    return text;
}

QVector<quint32> GKTurningClosingChange::lanesFromText(const QString& text)
{
    QVector<quint32> lanes;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong lane = part.toLongLong(&ok);
        if (ok && lane >= 0 && lane <= qlonglong(std::numeric_limits<quint32>::max()))
            lanes.append(quint32(lane));
    }
    return lanes;
}

void GKTurningClosingChange::store(GKDataStream& stream)
{
    GKModel* owner = getModel();
    if (const GKColumn* column = owner ? owner->getColumn(detailedLanesName) : nullptr)
        setDataValue(column, QVariant(lanesText(specificLanes)));
    GKScenarioChange::store(stream);
    for (GKObject* object :
        std::initializer_list<GKObject*> { fromSection, toSection, originCentroid, destinationCentroid })
        stream.storeReference(object, GKDataStream::eReferencedObject);
}

void GKTurningClosingChange::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKTurningClosingChange"));
    GKScenarioChange::restore(stream);
    fromSection = GKReadValidReference<GKSection>(stream);
    toSection = GKReadValidReference<GKSection>(stream);
    originCentroid = nullptr;
    destinationCentroid = nullptr;
    if (version == 1001)
        stream.discardReference(stream.restoreReference());
    if (version >= 1002) {
        originCentroid = GKReadValidReference<GKCentroid>(stream);
        destinationCentroid = GKReadValidReference<GKCentroid>(stream);
    }
    GKModel* owner = getModel();
    const GKColumn* column = owner ? owner->getColumn(detailedLanesName) : nullptr;
    specificLanes = column ? lanesFromText(getDataValueString(column)) : QVector<quint32>();
}

bool GKTurningClosingChange::canBeUsed(const GKGenericExperiment* experiment) const
{
    return insideSubNetwork(experiment, fromSection) && insideSubNetwork(experiment, toSection);
}

void GKTurningClosingChangeInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKColumn* column = type->addColumn(detailedLanesName,
        QCoreApplication::translate("GKTurningClosingChange", "Detailed Lanes"), GKColumn::String,
        GKColumn::eExternal, false);
    if (column) {
        column->setEditable(false);
        type->addBannedColumn(column);
    }
    GKTurningClosingChange::detailedLanesAtt = column;
}

GKObject* GKTurningClosingChangeFactory(GKModel*, GKType*)
{
    return new GKTurningClosingChange();
}
