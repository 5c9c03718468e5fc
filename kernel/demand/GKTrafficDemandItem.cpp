#include "kernel/demand/GKTrafficDemandItem.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKClassificationColumns.h"
#include "kernel/demand/GKDemandStreamError.h"
#include "kernel/demand/GKSubNetworkColumn.h"
#include "kernel/demand/GKTrafficDemandItemMethodologyData.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scene/GKMobileAgent.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>
#include <QSet>
#include <QVariant>

VRX_DECLARE_TYPE(GKTrafficDemandItem)

GKColumn* GKTrafficDemandItem::weekdayAtt = nullptr;
GKColumn* GKTrafficDemandItem::seasonAtt = nullptr;
GKColumn* GKTrafficDemandItem::weatherAtt = nullptr;
GKColumn* GKTrafficDemandItem::eventAtt = nullptr;
GKColumn* GKTrafficDemandItem::methodologyAtt = nullptr;
GKColumn* GKTrafficDemandItem::fromAtt = nullptr;
GKColumn* GKTrafficDemandItem::durationAtt = nullptr;
GKColumn* GKTrafficDemandItem::subnetworkAtt = nullptr;

namespace {

const char* const context = "GKTrafficDemandItem";

QSet<QString>& methodologyKinds()
{
    static QSet<QString> kinds;
    return kinds;
}

bool isColumn(const GKColumn* column, const GKColumn* known, const char* name)
{
    return column && (column == known || column->getName() == QLatin1String(name));
}

} // namespace

GKTrafficDemandItem::GKTrafficDemandItem()
    : duration(1, 0, 0, 0)
    , vehicle(nullptr)
    , problemNet(nullptr)
    , methodologyData(nullptr)
{
}

GKTrafficDemandItem::~GKTrafficDemandItem()
{
    delete methodologyData;
}

GKTrafficDemandItem& GKTrafficDemandItem::operator=(const GKTrafficDemandItem& other)
{
    if (this == &other)
        return *this;
    GKObject::operator=(other);
    from = other.from;
    duration = other.duration;
    vehicle = other.vehicle;
    problemNet = other.problemNet;
    return *this;
}

void GKTrafficDemandItem::setInterval(const QTime& start, const GKTimeDuration& length)
{
    from = start;
    duration = length;
}

void GKTrafficDemandItem::setMethodologyData(GKTrafficDemandItemMethodologyData* value)
{
    if (value == methodologyData)
        return;
    delete methodologyData;
    methodologyData = value;
}

bool GKTrafficDemandItem::equivalent(const GKTrafficDemandItem* other) const
{
    return other && equivalent(other->vehicle, other->from, other->duration);
}

bool GKTrafficDemandItem::equivalent(
    GKMobileAgent* otherVehicle, const QTime& start, const GKTimeDuration& length) const
{
    return vehicle == otherVehicle && from == start && duration == length;
}

QString GKTrafficDemandItem::getNameAutomatically(bool withKind) const
{
    QString name;
    if (withKind) {
        if (isA(QStringLiteral("GKODMatrix")))
            name = QCoreApplication::translate(context, "matrix ");
        else if (isA(QStringLiteral("GKTrafficState")))
            name = QCoreApplication::translate(context, "state ");
        else
            name = QCoreApplication::translate(context, "demand ");
    }
    const QString start = from.toString(QStringLiteral("hh:mm"));
    const QString length = duration.toQTime().toString(QStringLiteral("hh:mm"));
    if (vehicle)
        name += QStringLiteral("%1: %2 %3").arg(vehicle->getName(), start, length);
    else
        name += QStringLiteral("%1 %2").arg(start, length);
    return name;
}

void GKTrafficDemandItem::setName(const QString& value)
{
    GKObject::setName(value.isEmpty() ? getNameAutomatically(true) : value);
}

GKObject* GKTrafficDemandItem::clone() const
{
    auto* copy = dynamic_cast<GKTrafficDemandItem*>(GKObject::clone());
    if (!copy)
        return copy;
    copy->from = from;
    copy->duration = duration;
    copy->vehicle = vehicle;
    copy->problemNet = problemNet;
    copy->setMethodologyData(methodologyData ? methodologyData->clone() : nullptr);
    return copy;
}

const QTime& GKTrafficDemandItem::getDataValueTime(const GKColumn* column, const GKContext& context) const
{
    if (isColumn(column, fromAtt, "GKTrafficDemandItem::fromAtt"))
        return from;
    return GKObject::getDataValueTime(column, context);
}

const GKTimeDuration& GKTrafficDemandItem::getDataValueTimeDuration(
    const GKColumn* column, const GKContext& context) const
{
    if (isColumn(column, durationAtt, "GKTrafficDemandItem::durationAtt"))
        return duration;
    return GKObject::getDataValueTimeDuration(column, context);
}

void GKTrafficDemandItem::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (isColumn(column, fromAtt, "GKTrafficDemandItem::fromAtt")) {
        from = value.toTime();
        setStatus(eModified);
    } else if (isColumn(column, durationAtt, "GKTrafficDemandItem::durationAtt")) {
        duration = GKTimeDuration(value.toTime());
        setStatus(eModified);
    } else {
        GKObject::setDataValue(column, value);
    }
}

void GKTrafficDemandItem::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << from << duration;
    stream.storeReference(vehicle, GKDataStream::eReferencedObject);
    stream.storeReference(problemNet, GKDataStream::eReferencedObject);
    GKTrafficDemandItemMethodologyData* data = methodologyData;
    stream << qint8(data ? 1 : 0);
    if (data) {
        stream << data->getInternalName();
        data->store(stream);
    }
}

void GKTrafficDemandItem::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKTrafficDemandItem"));
    if (version <= 1000) {
        // The start was kept as a length of time from midnight.
        GKTimeDuration start;
        stream >> start;
        from = QTime(0, 0, 0).addSecs(int(start.toSeconds()));
    } else {
        stream >> from;
    }
    stream >> duration;
    vehicle = GKReadValidReference<GKMobileAgent>(stream);
    problemNet = GKReadValidReference<GKProblemNet>(stream);
    setMethodologyData(nullptr);
    if (version <= 1001 || stream.status() != QDataStream::Ok)
        return;
    restoreMethodologyData(stream);
}

bool GKTrafficDemandItem::restoreMethodologyData(GKDataStream& stream)
{
    qint8 present = 0;
    stream >> present;
    if (stream.status() != QDataStream::Ok || present == 0)
        return stream.status() == QDataStream::Ok;
    QString name;
    stream >> name;
    if (stream.status() != QDataStream::Ok)
        return false;
    name.replace(QLatin1String("ODTool"), QLatin1String("Macro"));
    // The data carries no length: a kind that cannot be made cannot be read past either.
    GKTrafficDemandItemMethodologyDataFactory factory = nullptr;
    if (isMethodologyDataKindRegistered(name)) {
        factory = reinterpret_cast<GKTrafficDemandItemMethodologyDataFactory>(
            GKSystem::getSystem().getSymbol(name + QLatin1String("Factory")));
    }
    GKTrafficDemandItemMethodologyData* data = factory ? factory() : nullptr;
    if (!data) {
        failDemandRestore(stream,
            QCoreApplication::translate(context,
                "The methodology data \"%1\" of the demand item %2 cannot be read: no installed plug-in "
                "provides it.")
                .arg(name, getExtendedId()));
        return false;
    }
    setMethodologyData(data);
    data->restore(stream);
    return stream.status() == QDataStream::Ok;
}

void GKTrafficDemandItem::registerMethodologyDataKind(const QString& internalName)
{
    if (!internalName.isEmpty())
        methodologyKinds().insert(internalName);
}

bool GKTrafficDemandItem::isMethodologyDataKindRegistered(const QString& internalName)
{
    return methodologyKinds().contains(internalName);
}

void GKTrafficDemandItemInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    addClassificationColumns(type, QStringLiteral("GKTrafficDemandItem"),
        { &GKTrafficDemandItem::weekdayAtt, &GKTrafficDemandItem::seasonAtt, &GKTrafficDemandItem::weatherAtt,
            &GKTrafficDemandItem::eventAtt, &GKTrafficDemandItem::methodologyAtt },
        QT_TRANSLATE_NOOP("GKClassificationColumns", "Assigned"));
    GKTrafficDemandItem::fromAtt = type->addColumn(QStringLiteral("GKTrafficDemandItem::fromAtt"),
        QCoreApplication::translate(context, "Initial Time"), GKColumn::Time, GKColumn::eInternal, false);
    GKTrafficDemandItem::durationAtt = type->addColumn(QStringLiteral("GKTrafficDemandItem::durationAtt"),
        QCoreApplication::translate(context, "Duration"), GKColumn::TimeDuration, GKColumn::eInternal, false);
    GKTrafficDemandItem::subnetworkAtt
        = addSubNetworkColumn(model, type, QStringLiteral("GKTrafficDemandItem::subnetworkAtt"),
            QCoreApplication::translate(context, "Sub-Network"), "GKTrafficDemandItemInitType");
}
