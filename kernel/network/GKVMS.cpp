#include "kernel/network/GKVMS.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"

#include <QStringList>

VRX_DECLARE_TYPE(GKVMS)

GKColumn* GKVMS::typeAtt = nullptr;
GKColumn* GKVMS::currentMessageAtt = nullptr;
GKColumn* GKVMS::defaultMessageAtt = nullptr;

namespace {
const char* const typeName = "GKVMS::typeAtt";
const char* const currentName = "GKVMS::currentMessageAtt";
const char* const defaultName = "GKVMS::defaultMessageAtt";
} // namespace

GKVMS::GKVMS() = default;

GKVMS::~GKVMS() = default;

void GKVMS::init()
{
    GKSectionObject::init();
    if (GKColumn* column = GKModelColumn(this, typeAtt, typeName))
        GKSectionObject::setDataValue(column, int(eGantrySign));
}

QString GKVMS::getDefaultMessage() const
{
    GKColumn* column = GKModelColumn(this, defaultMessageAtt, defaultName);
    return column ? GKSectionObject::getDataValueString(column) : QString();
}

void GKVMS::setDefaultMessage(const QString& value)
{
    if (GKColumn* column = GKModelColumn(this, defaultMessageAtt, defaultName))
        GKSectionObject::setDataValue(column, value);
    buildMessage();
    increaseTick();
}

void GKVMS::dropMessagesOf(const GKScenarioChange* change)
{
    for (int i = activeMessages.size() - 1; i >= 0; --i) {
        if (activeMessages.at(i).first == change)
            activeMessages.remove(i);
    }
}

void GKVMS::activateMessage(const GKScenarioChange* change, const QString& text)
{
    dropMessagesOf(change);
    if (!text.isEmpty())
        activeMessages.append(qMakePair(change, text));
    buildMessage();
    increaseTick();
}

void GKVMS::deactivateMessage(const GKScenarioChange* change)
{
    dropMessagesOf(change);
    buildMessage();
    increaseTick();
}

void GKVMS::removeMessages()
{
    activeMessages.clear();
    buildMessage();
    increaseTick();
}

void GKVMS::buildMessage()
{
    if (activeMessages.isEmpty()) {
        currentMessage = getDefaultMessage();
        return;
    }
    QStringList lines;
    for (const auto& entry : activeMessages)
        lines << entry.second;
    currentMessage = lines.join(QLatin1Char('\n'));
}

void GKVMS::restore(GKDataStream& stream)
{
    GKSectionObject::restore(stream);
    buildMessage();
}

const QString& GKVMS::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    if (GKIsInternalColumn(column) && GKIsColumn(column, currentMessageAtt, currentName))
        return currentMessage;
    return GKSectionObject::getDataValueString(column, context);
}

void GKVMS::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (GKIsInternalColumn(column) && GKIsColumn(column, currentMessageAtt, currentName)) {
        currentMessage = value.toString();
        increaseTick();
        return;
    }
    GKSectionObject::setDataValue(column, value);
}

GKObject* GKVMSFactory(GKModel*, GKType*)
{
    return new GKVMS();
}

void GKVMSInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKVMS::typeAtt = type->addColumn(
        QLatin1String(typeName), GKVMS::tr("Type"), GKColumn::Enum, GKColumn::eExternal, false);
    GKVMS::typeAtt->setEnumString(0, GKVMS::tr("Gantry Sign"));
    GKVMS::typeAtt->setEnumString(1, GKVMS::tr("Boom Pole"));
    GKVMS::currentMessageAtt = type->addColumn(
        QLatin1String(currentName), GKVMS::tr("Message"), GKColumn::String, GKColumn::eInternal, false);
    GKVMS::currentMessageAtt->setEditable(false);
    GKVMS::defaultMessageAtt = type->addColumn(QLatin1String(defaultName), GKVMS::tr("Default Message"),
        GKColumn::String, GKColumn::eExternal, false);
    if (GKColumn* altitude = model ? model->getColumn(QStringLiteral("GKGeoObject::altitudeAtt")) : nullptr)
        type->addBannedColumn(altitude);
}
