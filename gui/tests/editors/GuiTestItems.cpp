#include "gui/tests/editors/GuiTestItems.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"

#define VEMORA_TEST_EXPORT extern "C" Q_DECL_EXPORT

VRX_DECLARE_TYPE(GuiTestItem)
VRX_DECLARE_TYPE(GuiTestTarget)
VRX_DECLARE_TYPE(GuiTestOutsider)

VEMORA_TEST_EXPORT GKObject* GuiTestItemFactory(GKModel*, GKType*)
{
    return new GKObject();
}

VEMORA_TEST_EXPORT GKObject* GuiTestTargetFactory(GKModel*, GKType*)
{
    return new GKObject();
}

VEMORA_TEST_EXPORT GKObject* GuiTestOutsiderFactory(GKModel*, GKType*)
{
    return new GKObject();
}

namespace {
GKColumn* column(
    GKType* type, const char* name, const char* userName, GKColumn::Type valueType, const QStringList& group)
{
    GKColumn* created = type->addColumn(QStringLiteral("GuiTestItem::") + QString::fromLatin1(name),
        QString::fromLatin1(userName), valueType, GKColumn::eExternal);
    created->setGroupName(group);
    return created;
}
} // namespace

GuiTestItems::GuiTestItems(GKModel* owner)
    : model(owner)
{
    item = model->registerType(QStringLiteral("GuiTestItem"), QStringLiteral("GKObject"));
    target = model->registerType(QStringLiteral("GuiTestTarget"), QStringLiteral("GKObject"));
    outsider = model->registerType(QStringLiteral("GuiTestOutsider"), QStringLiteral("GKObject"));
    const QStringList test { QStringLiteral("Test") };
    length = column(item, "lengthAtt", "Length", GKColumn::Double,
        { QStringLiteral("Test"), QStringLiteral("Road"), QStringLiteral("Size") });
    length->setConversion(GKColumn::eLengthConversion);
    lanes = column(item, "lanesAtt", "Lanes", GKColumn::Int,
        { QStringLiteral("Test"), QStringLiteral("Lane"), QStringLiteral("Count") });
    label = column(item, "labelAtt", "Label", GKColumn::String, test);
    kind = column(item, "kindAtt", "Kind", GKColumn::Enum, test);
    kind->setEnumString(0, QStringLiteral("Urban"));
    kind->setEnumString(1, QStringLiteral("Rural"));
    active = column(item, "activeAtt", "Active", GKColumn::Bool, test);
    other = column(item, "otherAtt", "Other", GKColumn::Object, test);
    other->setObjectType(target);
    fixed = column(item, "fixedAtt", "Fixed", GKColumn::Double, test);
    fixed->setEditable(false);
    day = column(item, "dayAtt", "Day", GKColumn::Date, test);
    series = column(item, "seriesAtt", "Series", GKColumn::TimeSerie, test);
    names = column(item, "namesAtt", "Names", GKColumn::StringList, test);
}

GKObject* GuiTestItems::newItem()
{
    return GKSystem::newObject(QStringLiteral("GuiTestItem"), model, -1, true);
}

GKObject* GuiTestItems::newTarget()
{
    return GKSystem::newObject(QStringLiteral("GuiTestTarget"), model, -1, true);
}

GKObject* GuiTestItems::newOutsider()
{
    return GKSystem::newObject(QStringLiteral("GuiTestOutsider"), model, -1, true);
}
