#include "kernel/network/GKRoadType.h"

#include "kernel/commands/demand/GKRoadTypeDelCmd.h"
#include "kernel/commands/demand/GKRoadTypeNewCmd.h"
#include "kernel/core/GKCatalogVisit.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKVolumeDelayFunctions.h"
#include "kernel/storage/GKDataStream.h"

VRX_DECLARE_TYPE(GKRoadType)

QMap<GKModel*, GKRoadType*> GKRoadType::defaultRoadType;

GKColumn* GKRoadType::speedAtt = nullptr;
GKColumn* GKRoadType::laneCapacityAtt = nullptr;
GKColumn* GKRoadType::distanceZone1Att = nullptr;
GKColumn* GKRoadType::distanceZone2Att = nullptr;
GKColumn* GKRoadType::distanceOnRampAtt = nullptr;
GKColumn* GKRoadType::yellowBoxSpeedAtt = nullptr;
GKColumn* GKRoadType::visibilityDistanceAtt = nullptr;
GKColumn* GKRoadType::userDefinedCostAtt = nullptr;
GKColumn* GKRoadType::userDefinedCost2Att = nullptr;
GKColumn* GKRoadType::userDefinedCost3Att = nullptr;
GKColumn* GKRoadType::maxGiveWayTimeVarAtt = nullptr;
GKColumn* GKRoadType::vdfAtt = nullptr;
GKColumn* GKRoadType::drawAtt = nullptr;
GKColumn* GKRoadType::jamDensityAtt = nullptr;
GKColumn* GKRoadType::reactionTimeFactorAtt = nullptr;
GKColumn* GKRoadType::compulsoryLookaheadAtt = nullptr;
GKColumn* GKRoadType::useLocalLookaheadAtt = nullptr;
GKColumn* GKRoadType::localLookaheadAtt = nullptr;
GKColumn* GKRoadType::defaultAtt = nullptr;
GKColumn* GKRoadType::laneWidthVarAtt = nullptr;
GKColumn* GKRoadType::inherentSpeedAtt = nullptr;
GKColumn* GKRoadType::reactionTimeVariationAtt = nullptr;
GKColumn* GKRoadType::internalAtt = nullptr;
GKColumn* GKRoadType::additionalVolumeAtt = nullptr;
GKColumn* GKRoadType::rightExtraWidthAtt = nullptr;
GKColumn* GKRoadType::leftExtraWidthAtt = nullptr;
GKColumn* GKRoadType::rightExtraTypeAtt = nullptr;
GKColumn* GKRoadType::leftExtraTypeAtt = nullptr;
GKColumn* GKRoadType::rightParkingSizeAtt = nullptr;
GKColumn* GKRoadType::rightParkingAngleAtt = nullptr;
GKColumn* GKRoadType::leftParkingSizeAtt = nullptr;
GKColumn* GKRoadType::leftParkingAngleAtt = nullptr;

namespace {
const char* const lookaheadDistanceName = "GKRoadType::lookaheadDistanceAtt";
const char* const functionalClassName = "GKRoadType::functionalClass";

// One column of the road type: where its pointer lives, its names, kind, conversion and initial value. The
// volume-delay function, look-ahead distance and functional class are set apart.
struct RoadColumn
{
    GKColumn** pointer;
    const char* name;
    const char* userName;
    GKColumn::Type type;
    GKColumn::GKColumnConversion conversion;
    double initial;
    bool copiedFromDefault;
};

const RoadColumn roadColumns[] = {
    { &GKRoadType::speedAtt, "GKRoadType::speedAtt", QT_TRANSLATE_NOOP("GKRoadType", "Speed"),
        GKColumn::Double, GKColumn::eSpeedConversion, 50, true },
    { &GKRoadType::laneCapacityAtt, "GKRoadType::laneCapacityAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Lane Capacity"), GKColumn::Double, GKColumn::eNoConversion, 900,
        true },
    { &GKRoadType::distanceZone1Att, "GKRoadType::distanceZone1Att",
        QT_TRANSLATE_NOOP("GKRoadType", "Distance Zone 1"), GKColumn::Double, GKColumn::eNoConversion, 15,
        true },
    { &GKRoadType::distanceZone2Att, "GKRoadType::distanceZone2Att",
        QT_TRANSLATE_NOOP("GKRoadType", "Distance Zone 2"), GKColumn::Double, GKColumn::eNoConversion, 5,
        true },
    { &GKRoadType::distanceOnRampAtt, "GKRoadType::distanceOnRampAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Distance On Ramp"), GKColumn::Double, GKColumn::eNoConversion, 5,
        true },
    { &GKRoadType::yellowBoxSpeedAtt, "GKRoadType::yellowBoxSpeedAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Yellow Box Speed"), GKColumn::Double, GKColumn::eNoConversion, 14.4,
        true },
    { &GKRoadType::visibilityDistanceAtt, "GKRoadType::visibilityDistanceAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Visibility Distance"), GKColumn::Double, GKColumn::eNoConversion, 25,
        true },
    { &GKRoadType::userDefinedCostAtt, "GKRoadType::userDefinedCostAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "User Defined Cost"), GKColumn::Double, GKColumn::eNoConversion, 0,
        true },
    { &GKRoadType::userDefinedCost2Att, "GKRoadType::userDefinedCost2Att",
        QT_TRANSLATE_NOOP("GKRoadType", "Second User Defined Cost"), GKColumn::Double,
        GKColumn::eNoConversion, 0, true },
    { &GKRoadType::userDefinedCost3Att, "GKRoadType::userDefinedCost3Att",
        QT_TRANSLATE_NOOP("GKRoadType", "Third User Defined Cost"), GKColumn::Double, GKColumn::eNoConversion,
        0, true },
    { &GKRoadType::maxGiveWayTimeVarAtt, "GKRoadType::maxGiveWayTimeVarAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Maximum Give Way Time Variation"), GKColumn::Double,
        GKColumn::eNoConversion, 0, true },
    { &GKRoadType::vdfAtt, "GKRoadType::vdf-Att", QT_TRANSLATE_NOOP("GKRoadType", "Volume Delay Function"),
        GKColumn::Object, GKColumn::eNoConversion, 0, false },
    { &GKRoadType::drawAtt, "GKRoadType::drawAtt", QT_TRANSLATE_NOOP("GKRoadType", "Draw mode"),
        GKColumn::Enum, GKColumn::eNoConversion, 0, true },
    { &GKRoadType::jamDensityAtt, "GKRoadType::jamDensityAtt", QT_TRANSLATE_NOOP("GKRoadType", "Jam Density"),
        GKColumn::Double, GKColumn::eDensityConversion, 200, true },
    { &GKRoadType::reactionTimeFactorAtt, "GKRoadType::reactionTimeFactorAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Reaction Time Factor"), GKColumn::Double, GKColumn::eNoConversion, 1,
        true },
    { &GKRoadType::compulsoryLookaheadAtt, "GKRoadType::compulsoryLookaheadAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Compulsory Look-ahead"), GKColumn::Bool, GKColumn::eNoConversion, 0,
        true },
    { &GKRoadType::useLocalLookaheadAtt, "GKRoadType::useLocalLookaheadAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Local Look-ahead enabled"), GKColumn::Bool, GKColumn::eNoConversion,
        0, true },
    { &GKRoadType::localLookaheadAtt, "GKRoadType::localLookaheadAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Local Look-ahead"), GKColumn::Int, GKColumn::eNoConversion, 2,
        true },
    { nullptr, lookaheadDistanceName, QT_TRANSLATE_NOOP("GKRoadType", "Look-ahead Distance"),
        GKColumn::Double, GKColumn::eNoConversion, 500, false },
    { &GKRoadType::defaultAtt, "GKRoadType::defaultAtt", QT_TRANSLATE_NOOP("GKRoadType", "Default"),
        GKColumn::Bool, GKColumn::eNoConversion, 0, false },
    { &GKRoadType::laneWidthVarAtt, "GKRoadType::laneWidthVarAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Lane Width"), GKColumn::Double, GKColumn::eLengthConversion, 3,
        true },
    { &GKRoadType::inherentSpeedAtt, "GKRoadType::inherentSpeedAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Inherent Speed"), GKColumn::Double, GKColumn::eSpeedConversion, 0,
        false },
    { &GKRoadType::reactionTimeVariationAtt, "GKRoadType::reactionTimeVariationAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Reaction Time Variation"), GKColumn::Double, GKColumn::eNoConversion,
        0, true },
    { &GKRoadType::internalAtt, "GKRoadType::internalAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Internal (in a Node)"), GKColumn::Bool, GKColumn::eNoConversion, 0,
        true },
    { &GKRoadType::additionalVolumeAtt, "GKRoadType::additionalVolumeAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Additional Volume"), GKColumn::Double, GKColumn::eNoConversion, 0,
        false },
    { &GKRoadType::rightExtraWidthAtt, "GKRoadType::rightExtraWidthAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Right Extra Width"), GKColumn::Double, GKColumn::eLengthConversion,
        3, true },
    { &GKRoadType::leftExtraWidthAtt, "GKRoadType::leftExtraWidthAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Left Extra Width"), GKColumn::Double, GKColumn::eLengthConversion, 3,
        true },
    { &GKRoadType::rightExtraTypeAtt, "GKRoadType::rightExtraTypeAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Right Extra Type"), GKColumn::Enum, GKColumn::eNoConversion, 0,
        true },
    { &GKRoadType::leftExtraTypeAtt, "GKRoadType::leftExtraTypeAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Left Extra Type"), GKColumn::Enum, GKColumn::eNoConversion, 0,
        true },
    { &GKRoadType::rightParkingSizeAtt, "GKRoadType::rightParkingSizeAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Right Parking Size"), GKColumn::Double, GKColumn::eLengthConversion,
        4, true },
    { &GKRoadType::rightParkingAngleAtt, "GKRoadType::rightParkingAngleAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Right Parking Angle"), GKColumn::Double, GKColumn::eNoConversion, 0,
        true },
    { &GKRoadType::leftParkingSizeAtt, "GKRoadType::leftParkingSizeAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Left Parking Size"), GKColumn::Double, GKColumn::eLengthConversion,
        4, true },
    { &GKRoadType::leftParkingAngleAtt, "GKRoadType::leftParkingAngleAtt",
        QT_TRANSLATE_NOOP("GKRoadType", "Left Parking Angle"), GKColumn::Double, GKColumn::eNoConversion, 0,
        true },
    { nullptr, functionalClassName, QT_TRANSLATE_NOOP("GKRoadType", "Functional Class"), GKColumn::UInt,
        GKColumn::eNoConversion, 1, false },
};

GKColumn* roadColumn(const GKObject* object, const RoadColumn& row)
{
    return GKModelColumn(object, row.pointer ? *row.pointer : nullptr, row.name);
}

QVariant valueOf(const GKObject* object, const GKColumn* column)
{
    switch (column->getColumnType()) {
    case GKColumn::Bool:
        return QVariant(object->getDataValueBool(column));
    case GKColumn::Int:
    case GKColumn::UInt:
    case GKColumn::Enum:
        return QVariant(object->getDataValueInt(column));
    default:
        return QVariant(object->getDataValueDouble(column));
    }
}

QVariant initialValue(const RoadColumn& row)
{
    switch (row.type) {
    case GKColumn::Bool:
        return QVariant(row.initial != 0.0);
    case GKColumn::Int:
    case GKColumn::UInt:
    case GKColumn::Enum:
        return QVariant(int(row.initial));
    default:
        return QVariant(row.initial);
    }
}
} // namespace

GKRoadType::GKRoadType()
    : functionalClass(1)
{
}

GKRoadType::~GKRoadType()
{
    // A deleted road type must not stay behind as its model's default.
    for (auto it = defaultRoadType.begin(); it != defaultRoadType.end();) {
        if (it.value() == this)
            it = defaultRoadType.erase(it);
        else
            ++it;
    }
}

void GKRoadType::init()
{
    GKObject::init();
    GKModel* owner = getModel();
    GKRoadType* model = owner ? getDefault(owner, false) : nullptr;
    for (const RoadColumn& row : roadColumns) {
        GKColumn* column = roadColumn(this, row);
        if (!column)
            continue;
        if (model) {
            // The look-ahead distance is a distance: copied whole, not through an integer.
            if (row.copiedFromDefault || row.name == lookaheadDistanceName)
                setDataValue(column, valueOf(model, roadColumn(model, row)));
        } else if (row.name == functionalClassName) {
            setDataValue(column, QVariant(unsigned(functionalClass)));
        } else if (row.pointer != &vdfAtt) {
            setDataValue(column, initialValue(row));
        }
    }
    GKColumn* vdf = GKModelColumn(this, vdfAtt, "GKRoadType::vdf-Att");
    if (model)
        setDataValueObject(
            vdf, model->getDataValueObject(GKModelColumn(model, vdfAtt, "GKRoadType::vdf-Att")));
    else
        setDataValueObject(vdf, GKFirstVolumeDelayFunction(owner));
    if (model)
        setDefaultFlag(false);
}

GKRoadType* GKRoadType::getDefault(GKModel* model, bool onlyExisting)
{
    if (!model)
        return nullptr;
    if (GKRoadType* found = defaultRoadType.value(model, nullptr))
        return found;
    if (onlyExisting)
        return nullptr;
    auto* road = dynamic_cast<GKRoadType*>(GKFindObjectOfType(model, QStringLiteral("GKRoadType"),
        [](GKObject* object) { return dynamic_cast<GKRoadType*>(object); }));
    if (road)
        road->setAsDefault();
    return road;
}

void GKRoadType::modelClosed(GKModel* model)
{
    defaultRoadType.remove(model);
}

bool GKRoadType::isDefault() const
{
    return getModel() && defaultRoadType.value(getModel(), nullptr) == this;
}

void GKRoadType::setDefaultFlag(bool value)
{
    if (GKColumn* column = GKModelColumn(this, defaultAtt, "GKRoadType::defaultAtt"))
        setDataValue(column, QVariant(value));
}

void GKRoadType::setAsDefault()
{
    GKModel* owner = getModel();
    if (!owner)
        return;
    if (GKRoadType* previous = defaultRoadType.take(owner)) {
        previous->setStatus(eModified);
        previous->setDefaultFlag(false);
    }
    defaultRoadType.insert(owner, this);
    setStatus(eModified);
    setDefaultFlag(true);
}

void GKRoadType::unSetAsDefault()
{
    if (!isDefault())
        return;
    setDefaultFlag(false);
    defaultRoadType.insert(getModel(), nullptr);
    setStatus(eModified);
}

void GKRoadType::setFunctionalClass(unsigned char value)
{
    if (GKColumn* column = GKModelColumn(this, nullptr, functionalClassName))
        setDataValue(column, QVariant(unsigned(value)));
    else
        functionalClass = value;
}

bool GKRoadType::isInternal() const
{
    GKColumn* column = GKModelColumn(this, internalAtt, "GKRoadType::internalAtt");
    return column && getDataValueBool(column);
}

bool GKRoadType::visible(double zoom) const
{
    if (functionalClass >= 5)
        return zoom < 2000.0;
    switch (functionalClass) {
    case 4:
        return zoom < 20000.0;
    case 3:
        return zoom < 100000.0;
    case 2:
        return zoom < 1000000.0;
    default:
        return true;
    }
}

void GKRoadType::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (column && column->getName() == QLatin1String(functionalClassName))
        functionalClass = static_cast<unsigned char>(value.toUInt() & 0xFFu);
    GKObject::setDataValue(column, value);
}

GKObjectDelCmd* GKRoadType::getDelCmd()
{
    GKModel* owner = getModel();
    GKType* type = owner ? owner->getType(QStringLiteral("GKRoadType")) : nullptr;
    if (!type || owner->getCatalog().size(type) < 2)
        return nullptr;
    auto* command = new GKRoadTypeDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKRoadType::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    GKColumn* column = GKModelColumn(this, defaultAtt, "GKRoadType::defaultAtt");
    if (!column || !getDataValueBool(column))
        return;
    // Pasted or merged road types never take the model's default away.
    if (stream.getMode() != GKDataStream::eProjectMode)
        setDefaultFlag(false);
    else
        setAsDefault();
}

void GKRoadType::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    GKColumn* vdf = GKModelColumn(this, vdfAtt, "GKRoadType::vdf-Att");
    if (vdf && getDataValueObject(vdf) && !GKIsVolumeDelayFunction(getDataValueObject(vdf)))
        setDataValueObject(vdf, nullptr);
    if (GKColumn* column = GKModelColumn(this, nullptr, functionalClassName))
        functionalClass = static_cast<unsigned char>(unsigned(getDataValueInt(column)) & 0xFFu);
}

void GKRoadTypeInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    for (const RoadColumn& row : roadColumns) {
        GKColumn* column = type->addColumn(QLatin1String(row.name),
            QCoreApplication::translate("GKRoadType", row.userName), row.type, GKColumn::eExternal, false);
        if (row.pointer)
            *row.pointer = column;
        if (row.conversion != GKColumn::eNoConversion)
            column->setConversion(row.conversion);
    }
    GKColumn* vdf = GKRoadType::vdfAtt;
    vdf->setObjectType(model ? model->getType(QStringLiteral("GKFunctionCost")) : nullptr);
    vdf->setObjectCanBeNull(true);
    vdf->setObjectFilter(GKFunctionCostVDFFilterFunction);
    const char* drawModes[]
        = { QT_TRANSLATE_NOOP("GKRoadType", "As road"), QT_TRANSLATE_NOOP("GKRoadType", "As railway"),
              QT_TRANSLATE_NOOP("GKRoadType", "As tramtrack"), QT_TRANSLATE_NOOP("GKRoadType", "Not drawn"),
              QT_TRANSLATE_NOOP("GKRoadType", "Traffic lights only") };
    for (int i = 0; i < 5; ++i)
        GKRoadType::drawAtt->setEnumString(i, QCoreApplication::translate("GKRoadType", drawModes[i]));
    const char* extras[] = { QT_TRANSLATE_NOOP("GKRoadType", "None"),
        QT_TRANSLATE_NOOP("GKRoadType", "Parking"), QT_TRANSLATE_NOOP("GKRoadType", "Hard Shoulder") };
    for (int i = 0; i < 3; ++i) {
        GKRoadType::rightExtraTypeAtt->setEnumString(i, QCoreApplication::translate("GKRoadType", extras[i]));
        GKRoadType::leftExtraTypeAtt->setEnumString(i, QCoreApplication::translate("GKRoadType", extras[i]));
    }
}

GKObject* GKRoadTypeFactory(GKModel*, GKType*)
{
    return new GKRoadType();
}

GKCommand* GKRoadTypeNewCmdFactory(GKModel*, GKType*)
{
    return new GKRoadTypeNewCmd();
}
