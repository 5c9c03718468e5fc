#include "kernel/network/GKTurning.h"

#include "kernel/commands/network/GKTurningDelCmd.h"
#include "kernel/commands/shapes/GKBezierCurveDeleteVertexCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <cmath>

VRX_DECLARE_TYPE(GKTurning)

GKColumn* GKTurning::speedAtt = nullptr;
GKColumn* GKTurning::autoSpeedAtt = nullptr;
GKColumn* GKTurning::yellowBoxSpeedAtt = nullptr;
GKColumn* GKTurning::yellowBoxAutoSpeedAtt = nullptr;
GKColumn* GKTurning::stopLineDistanceAtt = nullptr;
GKColumn* GKTurning::warningAtt = nullptr;
GKColumn* GKTurning::initialFunctionAtt = nullptr;
GKColumn* GKTurning::dynamicFunctionAtt = nullptr;
GKColumn* GKTurning::nodeAtt = nullptr;
GKColumn* GKTurning::originSectionAtt = nullptr;
GKColumn* GKTurning::destinationSectionAtt = nullptr;

namespace {
const char* const turningPenaltyName = "GKTurning::turningPenaltyAtt";
const char* const turningEntitiesName = "GKTurning::TurningEntities";
// A stop line's position and length.
const qint64 stopLineBytes = 4;

GKFunctionCost* functionIn(const GKObject* object, GKColumn* column)
{
    return column ? dynamic_cast<GKFunctionCost*>(object->getDataValueObject(column)) : nullptr;
}
} // namespace

GKTurning::GKTurning()
    : externallyAdded(false)
{
}

GKTurning::~GKTurning() = default;

bool GKTurning::operator<(const GKTurning& other) const
{
    const unsigned int from = origin ? origin->getId() : 0;
    const unsigned int otherFrom = other.origin ? other.origin->getId() : 0;
    if (from != otherFrom)
        return from < otherFrom;
    const unsigned int to = destination ? destination->getId() : 0;
    const unsigned int otherTo = other.destination ? other.destination->getId() : 0;
    return to < otherTo;
}

void GKTurning::setData(const GKTurningData& value)
{
    GKTurningData::operator=(value);
    setStatus(eModified);
}

void GKTurning::setOrigin(GKSection* value)
{
    origin = value;
}

void GKTurning::setDestination(GKSection* value)
{
    destination = value;
}

// ---- lanes ----

void GKTurning::setOriginLanes(unsigned int a, unsigned int b)
{
    originFromLane = quint16(std::min(a, b));
    originToLane = quint16(std::max(a, b));
    increaseTick();
}

void GKTurning::setDestinationLanes(unsigned int a, unsigned int b)
{
    destinationFromLane = quint16(std::min(a, b));
    destinationToLane = quint16(std::max(a, b));
    increaseTick();
}

namespace {
// Clamps a band into the lanes a section offers at one end. A section that offers none there clamps the band
// into its lanes, so that no band runs below lane 0.
void clampBand(quint16& from, quint16& to, QPair<int, int> offered, int laneCount)
{
    if (offered.first < 0 || offered.second < 0)
        offered = qMakePair(0, std::max(0, laneCount - 1));
    from = quint16(std::max(int(from), offered.first));
    to = quint16(std::min(int(to), offered.second));
    if (to < from)
        from = to;
}
} // namespace

void GKTurning::fixLanes()
{
    if (origin)
        clampBand(originFromLane, originToLane, origin->getExitLanes(), int(origin->getNbLanes()));
    if (destination)
        clampBand(destinationFromLane, destinationToLane, destination->getEntryLanes(),
            int(destination->getNbLanes()));
}

bool GKTurning::canUse(GKVehicleClass* vehicleClass) const
{
    if (!origin || originFromLane > originToLane)
        return false;
    for (unsigned int lane = originFromLane; lane <= originToLane && lane < origin->getNbLanes(); ++lane) {
        if (origin->getLane(lane).canUse(vehicleClass))
            return true;
    }
    return false;
}

// ---- speeds and signs ----

void GKTurning::setSpeed(float value)
{
    speed = value;
    increaseTick();
}

void GKTurning::setYellowBoxSpeed(float value)
{
    if (yellowBoxAutoSpeed)
        return;
    yellowBoxSpeed = value;
    increaseTick();
}

void GKTurning::setWarningIndicator(GKWarningIndicator value)
{
    warningIndicator = quint8(value);
    increaseTick();
    setStatus(eModified);
}

double GKTurning::getTurnPenaltyValue(double x) const
{
    GKModel* owner = getModel();
    GKColumn* penaltyColumn = owner ? owner->getColumn(QLatin1String(turningPenaltyName)) : nullptr;
    GKFunctionCost* function = functionIn(this, penaltyColumn);
    if (!function)
        return 0.0;
    const auto value = [this, owner](const char* name) {
        GKColumn* found = owner->getColumn(QLatin1String(name));
        return found ? getDataValueDouble(found) : 0.0;
    };
    return function->evaluateFunctionTurnPenalty(x, length2D(0) / 1000.0,
        value("GKTurning::additionalVolumeAtt"), value("GKTurning::userDefinedCostAtt"),
        value("GKTurning::userDefinedCost2Att"), value("GKTurning::userDefinedCost3Att"), double(speed));
}

// ---- notification and editing ----

void GKTurning::increaseTick()
{
    GKGeoObject::increaseTick();
    if (node)
        node->increaseTick();
}

void GKTurning::translate(const GKPoint&) { }

void GKTurning::translatedByNode(const GKPoint& offset)
{
    GKPolyline::translate(offset);
}

GKBBox GKTurning::getBBox() const
{
    GKBBox box;
    box.expand3D(points);
    return box;
}

bool GKTurning::canPointBeAdded(unsigned int index) const
{
    if (index == nbPoints())
        return false;
    return GKBezierCurve::canPointBeAdded(index);
}

GKObjectDelCmd* GKTurning::getDelCmd()
{
    const unsigned int selectedCount = getNbSelPoints();
    GKObjectDelCmd* command = nullptr;
    if (selectedCount > 0 && selectedCount + 1 < nbPoints())
        command = new GKBezierCurveDeleteVertexCmd();
    else
        command = new GKTurningDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

// ---- attribute values ----

int GKTurning::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, warningAtt, "GKTurning::warningAtt"))
            return warningIndicator;
        if (GKIsColumn(column, autoSpeedAtt, "GKTurning::autoSpeedAtt"))
            return autoSpeed ? 1 : 0;
        if (GKIsColumn(column, yellowBoxAutoSpeedAtt, "GKTurning::yellowBoxAutoSpeedAtt"))
            return yellowBoxAutoSpeed ? 1 : 0;
        if (GKIsColumn(column, nodeAtt, "GKTurning::nodeAtt"))
            return node ? int(node->getId()) : 0;
        if (GKIsColumn(column, originSectionAtt, "GKTurning::originSectionAtt"))
            return origin ? int(origin->getId()) : 0;
        if (GKIsColumn(column, destinationSectionAtt, "GKTurning::destinationSectionAtt"))
            return destination ? int(destination->getId()) : 0;
    }
    return GKPolyline::getDataValueInt(column, context);
}

double GKTurning::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0.0;
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, speedAtt, "GKTurning::speedAtt"))
            return double(speed);
        if (GKIsColumn(column, yellowBoxSpeedAtt, "GKTurning::yellowBoxSpeedAtt")) {
            if (yellowBoxAutoSpeed && origin) {
                GKColumn* sections
                    = GKModelColumn(origin, GKSection::yellowBoxSpeedAtt, "GKSection::yellowBoxSpeedAtt");
                return sections ? origin->getDataValueDouble(sections) : 0.0;
            }
            return double(yellowBoxSpeed);
        }
        if (GKIsColumn(column, stopLineDistanceAtt, "GKTurning::stopLineDistanceAtt"))
            return stopLines.isEmpty() ? 0.0 : double(stopLines.first().getPosition());
    }
    return GKPolyline::getDataValueDouble(column, context);
}

void GKTurning::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsInternalColumn(column)) {
        if (GKIsColumn(column, warningAtt, "GKTurning::warningAtt")) {
            warningIndicator = quint8(value.toInt());
            increaseTick();
            setStatus(eModified);
            return;
        }
        if (GKIsColumn(column, autoSpeedAtt, "GKTurning::autoSpeedAtt")) {
            autoSpeed = value.toInt() != 0;
            setStatus(eModified);
            return;
        }
        if (GKIsColumn(column, yellowBoxAutoSpeedAtt, "GKTurning::yellowBoxAutoSpeedAtt")) {
            yellowBoxAutoSpeed = value.toInt() != 0;
            setStatus(eModified);
            return;
        }
        if (GKIsColumn(column, speedAtt, "GKTurning::speedAtt")) {
            speed = value.toFloat();
            setStatus(eModified);
            return;
        }
        if (GKIsColumn(column, yellowBoxSpeedAtt, "GKTurning::yellowBoxSpeedAtt") && !yellowBoxAutoSpeed) {
            yellowBoxSpeed = value.toFloat();
            setStatus(eModified);
            return;
        }
        if (GKIsColumn(column, stopLineDistanceAtt, "GKTurning::stopLineDistanceAtt")) {
            if (!stopLines.isEmpty())
                stopLines.first().setPosition(value.toFloat());
            setStatus(eModified);
            return;
        }
    }
    GKBezierCurve::setDataValue(column, value);
}

void GKTurning::setDataValueObject(const GKColumn* column, const GKObject* object)
{
    GKObject::setDataValueObject(column, object);
}

// ---- after a load ----

bool GKTurning::checkForValidity(GKDataStream& stream)
{
    const bool inherited = GKPolyline::checkForValidity(stream);
    if (!node || !stream.isAnInvalidRestoredObject(node)) {
        node = nullptr;
        return false;
    }
    if (!origin || !destination || !stream.isAnInvalidRestoredObject(origin)
        || !stream.isAnInvalidRestoredObject(destination))
        return false;
    if (!inherited)
        return false;
    return origin->getDestination() == node && destination->getOrigin() == node;
}

void GKTurning::fixFunctions()
{
    GKModel* owner = getModel();
    if (GKColumn* penalty = owner ? owner->getColumn(QLatin1String(turningPenaltyName)) : nullptr) {
        GKFunctionCost* function = functionIn(this, penalty);
        if (function && function->getFunctionType() != GKFunctionCost::eMacroTurnPenalty)
            setDataValueObject(penalty, nullptr);
    }
    for (GKColumn* costColumn : { GKModelColumn(this, initialFunctionAtt, "GKTurning::initialFunctionAtt"),
             GKModelColumn(this, dynamicFunctionAtt, "GKTurning::dynamicFunctionAtt") }) {
        GKFunctionCost* function = functionIn(this, costColumn);
        if (function && !GKFunctionCostCostOrCostVehTypeFilterFunction(function, costColumn))
            setDataValueObject(costColumn, nullptr);
    }
}

void GKTurning::fixTurningEntities()
{
    GKColumn* column = getType()
        ? getType()->getColumn(QLatin1String(turningEntitiesName), GKType::eOnlyThisType)
        : nullptr;
    if (!column)
        return;
    const QString text = getDataValueString(column);
    if (text.isEmpty())
        return;
    QDomDocument stored;
    if (!stored.setContent(text))
        return;
    const QDomElement oldRoot = stored.documentElement();
    QDomDocument cleaned;
    QDomElement root = cleaned.createElement(QStringLiteral("turningEntities"));
    for (const char* band : { "of", "ot", "df", "dt" })
        root.setAttribute(QLatin1String(band), oldRoot.attribute(QLatin1String(band)).toUInt());
    cleaned.appendChild(root);
    for (QDomElement child = oldRoot.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const int from = child.attribute(QStringLiteral("originLane")).toInt();
        const int to = child.attribute(QStringLiteral("destinationLane")).toInt();
        if (from >= int(originFromLane) && from <= int(originToLane) && to >= int(destinationFromLane)
            && to <= int(destinationToLane))
            root.appendChild(cleaned.importNode(child, true));
    }
    setDataValue(column, cleaned.toString(1));
}

void GKTurning::postRestore(GKDataStream& stream)
{
    fixLanes();
    updatePath(false);
    if (points.size() > 2) {
        bool repaired = false;
        const GKPoint& first = points.first();
        for (int i = 1; i + 1 < points.size(); ++i) {
            GKPoint point = points.at(i);
            bool changed = false;
            for (auto coordinate : { &GKPoint::x, &GKPoint::y, &GKPoint::z }) {
                if (!std::isfinite(point.*coordinate)) {
                    point.*coordinate = first.*coordinate;
                    changed = true;
                }
            }
            if (changed) {
                GKBezierCurve::setPoint(i, point);
                repaired = true;
            }
        }
        if (repaired)
            curve();
    }
    fixTurningEntities();
    fixFunctions();
    if (autoSpeed)
        speed = calculateSpeed();
    if (yellowBoxAutoSpeed && origin) {
        if (GKColumn* sections
            = GKModelColumn(origin, GKSection::yellowBoxSpeedAtt, "GKSection::yellowBoxSpeedAtt"))
            yellowBoxSpeed = float(origin->getDataValueDouble(sections));
    }
    GKPolyline::postRestore(stream);
}

// ---- binary record ----

void GKTurning::store(GKDataStream& stream)
{
    if (points.size() < 2) {
        points.clear();
        points.append(GKPoint(0, 0, 0));
        points.append(GKPoint(0, 0, 0));
        pointsSelection.reset();
    }
    // The ends follow the sections: they are recomputed after reading, so the record keeps them at the
    // origin.
    const GKPoint first = points.first();
    const GKPoint last = points.last();
    points.first() = GKPoint(0, 0, 0);
    points.last() = GKPoint(0, 0, 0);
    GKBezierCurve::store(stream);
    points.first() = first;
    points.last() = last;

    stream.storeReference(node, GKDataStream::eReferencedObject);
    stream.storeReference(origin, GKDataStream::eReferencedObject);
    stream.storeReference(destination, GKDataStream::eReferencedObject);
    stream << qint32(originFromLane) << qint32(originToLane) << qint32(destinationFromLane)
           << qint32(destinationToLane);
    stream << qint32(warningIndicator) << speed << qint8(autoSpeed ? 1 : 0);
    stream << yellowBoxSpeed << qint8(yellowBoxAutoSpeed ? 1 : 0);
    stream << qint32(stopLines.size());
    for (const GKStopLine& line : stopLines)
        stream << line.getPosition() << line.getLength();
    stream << qint8(internalRoundaboutTurning ? 1 : 0);
}

void GKTurning::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKTurning"));
    GKBezierCurve::restore(stream);

    node = GKReadReference<GKNode>(stream);
    setOrigin(GKReadReference<GKSection>(stream));
    setDestination(GKReadReference<GKSection>(stream));
    if (node && origin && destination) {
        if (!origin->getDestination())
            origin->setDestination(node);
        if (!destination->getOrigin())
            destination->setOrigin(node);
    } else {
        stream.invalidateRestoredObject(this);
    }

    qint32 lanes[4] = { 0, 0, 0, 0 };
    stream >> lanes[0] >> lanes[1] >> lanes[2] >> lanes[3];
    originFromLane = quint16(lanes[0]);
    originToLane = quint16(lanes[1]);
    destinationFromLane = quint16(lanes[2]);
    destinationToLane = quint16(lanes[3]);
    qint32 warning = 0;
    qint8 flag = 0;
    stream >> warning >> speed >> flag;
    warningIndicator = quint8(warning);
    autoSpeed = flag > 0;
    if (version > 1005) {
        flag = 0;
        stream >> yellowBoxSpeed >> flag;
        yellowBoxAutoSpeed = flag > 0;
    }
    // A copy read again must not add its stop lines twice.
    stopLines.clear();
    selectedStopLines.clear();
    if (version == 1001) {
        float position = 0.0f;
        stream >> position;
        stopLines.append(GKStopLine(position, 0.0f));
    }
    if (version > 1001) {
        qint32 count = 0;
        stream >> count;
        const qint64 itemBytes = version >= 1005 ? 2 * stopLineBytes : stopLineBytes;
        if (count > 0 && stream.checkCount(count, itemBytes)) {
            for (qint32 i = 0; i < count; ++i) {
                float position = 0.0f;
                float length = 0.0f;
                stream >> position;
                if (version >= 1005)
                    stream >> length;
                stopLines.append(GKStopLine(position, length));
            }
        }
    }
    internalRoundaboutTurning = false;
    if (version >= 1007) {
        flag = 0;
        stream >> flag;
        internalRoundaboutTurning = flag > 0;
    }
    if (!getName().isEmpty())
        setName(QString());
}

// ---- XML ----

void GKTurning::storeXML(GKTextStream& stream)
{
    GKBezierCurve::storeXML(stream);
    stream.storeXMLReference(QStringLiteral("node"), node);
    stream.storeXMLReference(QStringLiteral("origin"), origin);
    stream.storeXMLReference(QStringLiteral("destination"), destination);
    stream.storeXML(QStringLiteral("<originFromLane>%1</originFromLane>").arg(originFromLane));
    stream.storeXML(QStringLiteral("<originToLane>%1</originToLane>").arg(originToLane));
    stream.storeXML(QStringLiteral("<destinationFromLane>%1</destinationFromLane>").arg(destinationFromLane));
    stream.storeXML(QStringLiteral("<destinationToLane>%1</destinationToLane>").arg(destinationToLane));
    stream.storeXML(QStringLiteral("<warningType>%1</warningType>").arg(warningIndicator));
    // Every digit the value needs to read back the same.
    stream.storeXML(QStringLiteral("<speed>%1</speed>").arg(GKXMLNumber(double(speed))));
    if (autoSpeed)
        stream.storeXML(QStringLiteral("<autoSpeed/>"));
}

void GKTurning::restoreXML(GKTextStream& stream, QDomNode& element)
{
    GKBezierCurve::restoreXML(stream, element);
    autoSpeed = false;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("autoSpeed"))
            autoSpeed = true;
        else if (name == QLatin1String("originFromLane"))
            originFromLane = quint16(text.toUInt());
        else if (name == QLatin1String("originToLane"))
            originToLane = quint16(text.toUInt());
        else if (name == QLatin1String("destinationFromLane"))
            destinationFromLane = quint16(text.toUInt());
        else if (name == QLatin1String("destinationToLane"))
            destinationToLane = quint16(text.toUInt());
        else if (name == QLatin1String("warningType"))
            warningIndicator = quint8(text.toUInt());
        else if (name == QLatin1String("speed"))
            speed = float(text.toDouble());
        else if (name == QLatin1String("node"))
            node = dynamic_cast<GKNode*>(stream.restoreXMLReference(child));
        else if (name == QLatin1String("origin"))
            setOrigin(dynamic_cast<GKSection*>(stream.restoreXMLReference(child)));
        else if (name == QLatin1String("destination"))
            setDestination(dynamic_cast<GKSection*>(stream.restoreXMLReference(child)));
    }
    if (origin && destination) {
        origin->setDestination(node);
        destination->setOrigin(node);
    }
}

// ---- type ----

void GKTurningInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    using C = GKColumn;
    const auto add = [type](GKColumn*& pointer, const char* name, const char* userName, C::Type valueType,
                         C::GKColumnType storage) -> GKColumn* {
        pointer = type->addColumn(QLatin1String(name), GKTurning::tr(userName), valueType, storage, false);
        return pointer;
    };
    const auto yesNo = [](GKColumn* column) {
        column->setEnumString(0, GKTurning::tr("No"));
        column->setEnumString(1, GKTurning::tr("Yes"));
    };
    add(GKTurning::speedAtt, "GKTurning::speedAtt", QT_TR_NOOP("Speed"), C::Double, C::eInternal)
        ->setConversion(C::eSpeedConversion);
    yesNo(add(GKTurning::autoSpeedAtt, "GKTurning::autoSpeedAtt", QT_TR_NOOP("Automatic Speed"), C::Enum,
        C::eInternal));
    add(GKTurning::yellowBoxSpeedAtt, "GKTurning::yellowBoxSpeedAtt", QT_TR_NOOP("Yellow Box Speed"),
        C::Double, C::eInternal)
        ->setConversion(C::eSpeedConversion);
    yesNo(add(GKTurning::yellowBoxAutoSpeedAtt, "GKTurning::yellowBoxAutoSpeedAtt",
        QT_TR_NOOP("Automatic Yellow Box Speed"), C::Enum, C::eInternal));
    add(GKTurning::stopLineDistanceAtt, "GKTurning::stopLineDistanceAtt", QT_TR_NOOP("Stop Line Distance"),
        C::Double, C::eInternal)
        ->setConversion(C::eLengthConversion);
    GKColumn* warning = add(
        GKTurning::warningAtt, "GKTurning::warningAtt", QT_TR_NOOP("Warning Signal"), C::Enum, C::eInternal);
    warning->setEnumString(0, GKTurning::tr("None"));
    warning->setEnumString(1, GKTurning::tr("Give Way"));
    warning->setEnumString(2, GKTurning::tr("Stop"));
    warning->setEnumString(3, GKTurning::tr("Turn On Red"));
    GKType* functionType = model ? model->getType(QStringLiteral("GKFunctionCost")) : nullptr;
    for (auto function : { std::make_pair(&GKTurning::initialFunctionAtt, "Initial Cost Function"),
             std::make_pair(&GKTurning::dynamicFunctionAtt, "Dynamic Cost Function") }) {
        const bool initial = function.first == &GKTurning::initialFunctionAtt;
        GKColumn* column = add(*function.first,
            initial ? "GKTurning::initialFunctionAtt" : "GKTurning::dynamicFunctionAtt",
            initial ? QT_TR_NOOP("Initial Cost Function") : QT_TR_NOOP("Dynamic Cost Function"), C::Object,
            C::eExternal);
        column->setObjectType(functionType);
        column->setObjectFilter(GKFunctionCostCostOrCostVehTypeFilterFunction);
        column->setObjectCanBeNull(true);
        column->setNullObjectText(GKTurning::tr("Default"));
    }
    const struct
    {
        GKColumn** pointer;
        const char* name;
        const char* userName;
        const char* objectType;
    } references[] = {
        { &GKTurning::nodeAtt, "GKTurning::nodeAtt", QT_TR_NOOP("Node"), "GKNode" },
        { &GKTurning::originSectionAtt, "GKTurning::originSectionAtt", QT_TR_NOOP("Origin Section"),
            "GKSection" },
        { &GKTurning::destinationSectionAtt, "GKTurning::destinationSectionAtt",
            QT_TR_NOOP("Destination Section"), "GKSection" },
    };
    for (const auto& reference : references) {
        GKColumn* column
            = add(*reference.pointer, reference.name, reference.userName, C::Object, C::eInternal);
        column->setObjectType(model ? model->getType(QLatin1String(reference.objectType)) : nullptr);
        column->setEditable(false);
    }
    for (const char* banned : { "GKGeoObject::altitudeAtt", "GKPolyline::penSizeAttr",
             "GKPolyline::penStyleAttr", "GKPolyline::penColorAttr" }) {
        if (GKColumn* column = model ? model->getColumn(QLatin1String(banned)) : nullptr)
            type->addBannedColumn(column);
    }
}

GKObject* GKTurningFactory(GKModel*, GKType*)
{
    return new GKTurning();
}
