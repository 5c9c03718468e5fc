#include "kernel/demand/GKFunctionCost.h"

#include "kernel/commands/demand/GKFunctionCostDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/storage/GKDataStream.h"

#include <QLocale>
#include <QStringList>

#include <vector>

VRX_DECLARE_TYPE(GKFunctionCost)

GKColumn* GKFunctionCost::typeAtt = nullptr;
GKColumn* GKFunctionCost::definitionAtt = nullptr;

namespace {
// Old names and their replacements, applied in this order: some old names hold others.
const char* const renamedFunctions[][2] = {
    { "NetMaxTurnCapacity", "NetMaxLinkAttractiveness" },
    { "TurnStaFlow", "LinkStaFlow" },
    { "TurnStaSpeed", "LinkStaSpeed" },
    { "TurnStaTravelT", "LinkStaTravelT" },
    { "TurnStaDelayT", "LinkStaDelayT" },
    { "TurnStaStopT", "LinkStaStopT" },
    { "TurnStaNbStopsVeh", "LinkStaNbStopsVeh" },
    { "TurnStaQueueLMean", "LinkStaQueueLMean" },
    { "TurnStaQueueLMax", "LinkStaQueueLMax" },
    { "TurnCostInitial", "LinkCostInitial" },
    { "TurnCostInitialVT", "LinkCostInitialVT" },
    { "TurnPastCost", "LinkPastCost" },
    { "TurnPastCostVT", "LinkPastCostVT" },
    { "NETMAXTURNCAPACITY", "NETMAXLINKATTRACTIVENESS" },
    { "TURNSTAFLOW", "LINKSTAFLOW" },
    { "TURNSTASPEED", "LINKSTASPEED" },
    { "TURNSTATRAVELT", "LINKSTATRAVELT" },
    { "TURNSTADELAYT", "LINKSTADELAYT" },
    { "TURNSTASTOPT", "LINKSTASTOPT" },
    { "TURNSTANBSTOPSVEH", "LINKSTANBSTOPSVEH" },
    { "TURNSTAQUEUELMEAN", "LINKSTAQUEUELMEAN" },
    { "TURNSTAQUEUELMAX", "LINKSTAQUEUELMAX" },
    { "TURNCOSTINITIAL", "LINKCOSTINITIAL" },
    { "TURNCOSTINITIALVT", "LINKCOSTINITIALVT" },
    { "TURNPASTCOST", "LINKPASTCOST" },
    { "TURNPASTCOSTVT", "LINKPASTCOSTVT" },
    { "NETMAXSECTCAPACITY", "NETMAXSECTATTRACTIVENESS" },
    { "NETMAXLINKCAPACITY", "NETMAXLINKATTRACTIVENESS" },
    { "NETCAPACITYWEIGHT", "NETATTRACTIVENESSWEIGHT" },
    { "SECTCAPACITY", "SECTATTRACTIVENESS" },
    { "TURNCAPACITY", "TURNATTRACTIVENESS" },
    { "NetMaxSectCapacity", "NETMAXSECTATTRACTIVENESS" },
    { "NetMaxLinkCapacity", "NETMAXLINKATTRACTIVENESS" },
    { "NetCapacityWeight", "NETATTRACTIVENESSWEIGHT" },
    { "SectCapacity", "SECTATTRACTIVENESS" },
    { "TurnCapacity", "TURNATTRACTIVENESS" },
};

QString withoutLineFeeds(QString text)
{
    return text.remove(QLatin1Char('\n'));
}

bool isFunctionOfType(GKObject* object, std::initializer_list<GKFunctionCost::GKFunctionCostType> types)
{
    auto* function = dynamic_cast<GKFunctionCost*>(object);
    if (!function)
        return false;
    for (GKFunctionCost::GKFunctionCostType type : types) {
        if (function->getFunctionType() == type)
            return true;
    }
    return false;
}
} // namespace

GKFunctionCost::GKFunctionCost()
    : functionType(eMacroVDF)
    , language(0)
{
}

GKFunctionCost::~GKFunctionCost() = default;

QString GKFunctionCost::convertToNewDefinition(const QString& text)
{
    QString converted = text;
    for (const auto& names : renamedFunctions)
        converted.replace(QLatin1String(names[0]), QLatin1String(names[1]), Qt::CaseSensitive);
    return converted;
}

void GKFunctionCost::setDefinition(const QString& text)
{
    const QString converted = convertToNewDefinition(text);
    if (converted == definition)
        return;
    definition = converted;
    int position = -1;
    parserFunction(converted, position, expression);
}

GKFunctionExpress::GKFunctionExpressErrorType GKFunctionCost::parserFunction(
    const QString& text, int& position)
{
    GKFunctionExpress scratch;
    return parserFunction(text, position, scratch);
}

GKFunctionExpress::GKFunctionExpressErrorType GKFunctionCost::parserFunction(
    const QString& text, int& position, GKFunctionExpress& target) const
{
    position = -1;
    if (!text.isEmpty()) {
        target.setExpression(withoutLineFeeds(text));
        // A parse with a text starts from a clean table; simulators supply their implementations after it.
        GKFunctionExpress::clearHash();
    } else {
        target.setExpression(withoutLineFeeds(definition));
    }
    target.init();
    target.initializationBasic();
    std::vector<const char*> placeholders;
    switch (functionType) {
    case eCost:
        target.initializationBasicPlus();
        target.initializationIF();
        target.initializationCost();
        placeholders = { "S", "T" };
        break;
    case eCostVT:
        target.initializationBasicPlus();
        target.initializationIF();
        target.initializationCostVT();
        placeholders = { "S", "T", "VT" };
        break;
    case eRouteChoice:
        target.initializationBasicPlus();
        target.initializationIF();
        target.initializationRoute();
        placeholders = { "O", "D", "TR", "S", "N", "F", "I", "VT" };
        break;
    case eMacroVDF:
        target.initializationIF();
        target.initializationVDF();
        placeholders = { "S" };
        break;
    case eMacroTurnPenalty:
        target.initializationIF();
        target.initializationTurningPenalty();
        placeholders = { "T" };
        break;
    }
    for (const char* name : placeholders)
        target.setVariable(QLatin1String(name), 0.0);
    return target.parseExpression(position);
}

double GKFunctionCost::evaluateFunctionCost(void* section, void* turning)
{
    expression.setVoidVariable(QStringLiteral("S"), section);
    expression.setVoidVariable(QStringLiteral("T"), turning);
    return expression.evaluateExpression();
}

double GKFunctionCost::evaluateFunctionCostVT(void* section, void* turning, int vehicleType)
{
    expression.setVariable(QStringLiteral("VT"), vehicleType);
    return evaluateFunctionCost(section, turning);
}

double GKFunctionCost::evaluateFunctionRouteChoice(
    void* origin, void* destination, void* paths, void* section, int n, int f, int i, int vehicleType)
{
    expression.setVoidVariable(QStringLiteral("O"), origin);
    expression.setVoidVariable(QStringLiteral("D"), destination);
    expression.setVoidVariable(QStringLiteral("TR"), paths);
    expression.setVoidVariable(QStringLiteral("S"), section);
    expression.setVariable(QStringLiteral("N"), n);
    expression.setVariable(QStringLiteral("F"), f);
    expression.setVariable(QStringLiteral("I"), i);
    expression.setVariable(QStringLiteral("VT"), vehicleType);
    return expression.evaluateExpression();
}

double GKFunctionCost::evaluateFunctionMacro(double volume, double length, double addVolume, double lanes,
    double capacity, double userCost, double speed, double secondUserCost, double thirdUserCost)
{
    expression.initializationParametersVDF(
        volume, length, addVolume, lanes, capacity, userCost, speed, secondUserCost, thirdUserCost);
    return expression.evaluateExpression();
}

double GKFunctionCost::evaluateFunctionTurnPenalty(double volume, double length, double addVolume,
    double userCost, double secondUserCost, double thirdUserCost, double speed)
{
    expression.initializationParametersTurnPenalty(
        volume, length, addVolume, userCost, secondUserCost, thirdUserCost, speed);
    return expression.evaluateExpression();
}

void GKFunctionCost::setVariable(const QString& name, double value)
{
    QString key = name;
    expression.setVariable(key.remove(QLatin1Char('$')).toUpper(), value);
}

void GKFunctionCost::setExperimentVariables(const GKGenericExperiment* experiment)
{
    expression.clearVariables();
    if (!experiment)
        return;
    QStringList names;
    if (const GKGenericScenario* scenario = experiment->getScenario())
        names = scenario->getVariables().keys();
    for (const QString& name : experiment->getVariables().keys()) {
        if (!names.contains(name))
            names.append(name);
    }
    for (const QString& name : names) {
        bool ok = false;
        const double value = QLocale::c().toDouble(experiment->getValueForVariable(name), &ok);
        setVariable(name, ok ? value : 0.0);
    }
}

void GKFunctionCost::addFunctionInListFunctions(
    const QString& name, int code, GKFunctionInternal::Implementation implementation)
{
    GKFunctionExpress::addFunction(name, new GKFunctionInternal(code, implementation));
}

int GKFunctionCost::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return -1;
    if (column == typeAtt)
        return functionType >= eCost && functionType <= eMacroTurnPenalty ? int(functionType) - 1 : -1;
    return GKObject::getDataValueInt(column, context);
}

const QString& GKFunctionCost::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    if (column && column == definitionAtt && column->getStoreType() == GKColumn::eInternal)
        return definition;
    return GKObject::getDataValueString(column, context);
}

void GKFunctionCost::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (column && column == typeAtt) {
        bool ok = false;
        const int shown = value.toInt(&ok);
        if (ok && shown >= 0 && shown <= 4)
            functionType = GKFunctionCostType(shown + 1);
        return;
    }
    if (column && column == definitionAtt && column->getStoreType() == GKColumn::eInternal) {
        setDefinition(value.toString());
        return;
    }
    GKObject::setDataValue(column, value);
}

void GKFunctionCost::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << qint8(functionType) << qint8(language) << definition;
}

void GKFunctionCost::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKFunctionCost"));
    GKObject::restore(stream);
    qint8 type = 0;
    stream >> type;
    functionType = GKFunctionCostType(qint32(type));
    if (version > 1000) {
        qint8 readLanguage = 0;
        stream >> readLanguage;
        language = readLanguage;
    }
    QString text;
    stream >> text;
    if (stream.status() != QDataStream::Ok)
        return;
    if (!text.isNull())
        setDefinition(text);
    if (version < 1002) {
        qint32 unused = 0;
        stream >> unused;
    }
}

void GKFunctionCost::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    definition.remove(QLatin1Char('\n'));
}

GKObjectDelCmd* GKFunctionCost::getDelCmd()
{
    auto* command = new GKFunctionCostDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKFunctionCostInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKFunctionCost::typeAtt = type->addColumn(QStringLiteral("GKFunctionCost::typeAtt"),
        GKFunctionCost::tr("Type"), GKColumn::Enum, GKColumn::eInternal);
    const char* const typeNames[] = { QT_TRANSLATE_NOOP("GKFunctionCost", "Cost"),
        QT_TRANSLATE_NOOP("GKFunctionCost", "Cost using Vehicle Type"),
        QT_TRANSLATE_NOOP("GKFunctionCost", "Route Choice"), QT_TRANSLATE_NOOP("GKFunctionCost", "Macro VDF"),
        QT_TRANSLATE_NOOP("GKFunctionCost", "Macro Turn Penalty") };
    int value = 0;
    for (const char* name : typeNames)
        GKFunctionCost::typeAtt->setEnumString(value++, GKFunctionCost::tr(name));
    GKFunctionCost::definitionAtt = type->addColumn(QStringLiteral("GKFunctionCost::definitionAtt"),
        GKFunctionCost::tr("Code"), GKColumn::String, GKColumn::eInternal);
    // Edited in the function editor only.
    GKFunctionCost::definitionAtt->setEditable(false);
}

GKObject* GKFunctionCostFactory(GKModel*, GKType*)
{
    return new GKFunctionCost();
}

bool GKFunctionCostCostOrCostVehTypeFilterFunction(GKObject* object, GKColumn*)
{
    return isFunctionOfType(object, { GKFunctionCost::eCost, GKFunctionCost::eCostVT });
}

bool GKFunctionCostVDFFilterFunction(GKObject* object, GKColumn*)
{
    return isFunctionOfType(object, { GKFunctionCost::eMacroVDF });
}

bool GKFunctionCostRouteChoiceFilterFunction(GKObject* object, GKColumn*)
{
    return isFunctionOfType(object, { GKFunctionCost::eRouteChoice });
}

bool GKFunctionCostTurnPenaltyFilterFunction(GKObject* object, GKColumn*)
{
    return isFunctionOfType(object, { GKFunctionCost::eMacroTurnPenalty });
}
