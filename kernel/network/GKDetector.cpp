#include "kernel/network/GKDetector.h"

#include "kernel/commands/network/GKDetectorDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKSection.h"

#include <cstdlib>

VRX_DECLARE_TYPE(GKDetector)

GKColumn* GKDetector::countAtt = nullptr;
GKColumn* GKDetector::speedAtt = nullptr;
GKColumn* GKDetector::presenceAtt = nullptr;
GKColumn* GKDetector::occupancyAtt = nullptr;
GKColumn* GKDetector::densityAtt = nullptr;
GKColumn* GKDetector::headwayAtt = nullptr;
GKColumn* GKDetector::equippedAtt = nullptr;
GKColumn* GKDetector::gatherStatsAtt = nullptr;
GKColumn* GKDetector::extendedLengthAtt = nullptr;
GKColumn* GKDetector::posFromEndAtt = nullptr;
GKColumn* GKDetector::numberOfLanesAtt = nullptr;

namespace {
struct DetectorColumn
{
    GKColumn** pointer;
    const char* name;
    const char* userName;
    GKColumn::Type type;
    GKColumn::GKColumnType storage;
    QVariant initial;
};

const DetectorColumn detectorColumns[] = {
    { &GKDetector::countAtt, "GKDetector::countAtt", QT_TRANSLATE_NOOP("GKDetector", "Can detect count"),
        GKColumn::Bool, GKColumn::eExternal, true },
    { &GKDetector::speedAtt, "GKDetector::speedAtt", QT_TRANSLATE_NOOP("GKDetector", "Can detect speed"),
        GKColumn::Bool, GKColumn::eExternal, true },
    { &GKDetector::presenceAtt, "GKDetector::presenceAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Can detect presence"), GKColumn::Bool, GKColumn::eExternal, true },
    { &GKDetector::occupancyAtt, "GKDetector::occupancyAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Can detect occupancy"), GKColumn::Bool, GKColumn::eExternal, true },
    { &GKDetector::densityAtt, "GKDetector::densityAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Can detect density"), GKColumn::Bool, GKColumn::eExternal, true },
    { &GKDetector::headwayAtt, "GKDetector::headwayAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Can detect headway"), GKColumn::Bool, GKColumn::eExternal, true },
    { &GKDetector::equippedAtt, "GKDetector::equippedAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Can detect an equipped vehicle"), GKColumn::Bool,
        GKColumn::eExternal, false },
    { &GKDetector::gatherStatsAtt, "GKDetector::gatherStatsAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Gather Statistics"), GKColumn::Bool, GKColumn::eExternal, true },
    { &GKDetector::extendedLengthAtt, "GKDetector::extendedLengthAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Extended Length"), GKColumn::Double, GKColumn::eExternal, 0.0 },
    { &GKDetector::posFromEndAtt, "GKDetector::posFromEndAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Position from End"), GKColumn::Double, GKColumn::eInternal,
        QVariant() },
    { &GKDetector::numberOfLanesAtt, "GKDetector::numberOfLanesAtt",
        QT_TRANSLATE_NOOP("GKDetector", "Number of Lanes"), GKColumn::Int, GKColumn::eInternal, QVariant() },
};
} // namespace

GKDetector::GKDetector() = default;
GKDetector::~GKDetector() = default;

void GKDetector::init()
{
    GKSectionObject::init();
    for (const DetectorColumn& row : detectorColumns) {
        if (!row.initial.isValid())
            continue;
        if (GKColumn* column = GKModelColumn(this, *row.pointer, row.name))
            setDataValue(column, row.initial);
    }
}

int GKDetector::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (column && GKIsColumn(column, numberOfLanesAtt, "GKDetector::numberOfLanesAtt"))
        return std::abs(int(getToLane()) - int(getFromLane())) + 1;
    return GKSectionObject::getDataValueInt(column, context);
}

double GKDetector::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (column && GKIsColumn(column, posFromEndAtt, "GKDetector::posFromEndAtt")) {
        GKSection* section = getSection();
        return section ? section->length2D(0) - (double(getPosition()) + getLength()) : 0.0;
    }
    return GKSectionObject::getDataValueDouble(column, context);
}

void GKDetector::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (column && GKIsColumn(column, posFromEndAtt, "GKDetector::posFromEndAtt")) {
        GKSection* section = getSection();
        if (section)
            setPosition(float(section->length2D(0) - (double(getLength()) + value.toDouble())));
        return;
    }
    GKSectionObject::setDataValue(column, value);
}

GKObjectDelCmd* GKDetector::getDelCmd()
{
    auto* command = new GKDetectorDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKDetectorInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    for (const DetectorColumn& row : detectorColumns)
        *row.pointer = type->addColumn(QLatin1String(row.name),
            QCoreApplication::translate("GKDetector", row.userName), row.type, row.storage, false);
    GKDetector::extendedLengthAtt->setConversion(GKColumn::eLengthConversion);
    GKDetector::posFromEndAtt->setConversion(GKColumn::eLengthConversion);
    GKDetector::numberOfLanesAtt->setEditable(false);
    if (GKColumn* altitude = model ? model->getColumn(QStringLiteral("GKGeoObject::altitudeAtt")) : nullptr)
        type->addBannedColumn(altitude);
}

GKObject* GKDetectorFactory(GKModel*, GKType*)
{
    return new GKDetector();
}
