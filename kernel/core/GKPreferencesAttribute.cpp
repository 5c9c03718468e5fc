#include "kernel/core/GKPreferencesAttribute.h"

#include <QDomElement>
#include <QDomNode>
#include <QStringList>

GKPreferencesAttribute::GKPreferencesAttribute() = default;

GKPreferencesAttribute::~GKPreferencesAttribute() = default;

void GKPreferencesAttribute::setType(GKPreferencesAttributeType newType)
{
    type = newType;
    switch (type) {
    case GKPreferencesAttributeType::Bool:
    case GKPreferencesAttributeType::Int:
    case GKPreferencesAttributeType::UInt:
    case GKPreferencesAttributeType::Enum:
        defaultValue = QStringLiteral("0");
        break;
    case GKPreferencesAttributeType::Double:
        defaultValue = QStringLiteral("0.0");
        break;
    case GKPreferencesAttributeType::Color:
        defaultValue = QStringLiteral("#000000");
        break;
    default:
        break;
    }
}

void GKPreferencesAttribute::setConversion(GKPreferencesAttributeConversion value)
{
    conversion = value;
}

void GKPreferencesAttribute::setName(const QString& value)
{
    name = value;
}

void GKPreferencesAttribute::setExternalName(const QString& value)
{
    externalName = value;
}

void GKPreferencesAttribute::setDefault(const QString& value)
{
    defaultValue = value;
}

void GKPreferencesAttribute::setToolTip(const QString& value)
{
    tooltip = value;
}

const QString& GKPreferencesAttribute::getEnumString(unsigned int index) const
{
    // Out of range is the caller's fault; answer an empty text rather than read past the end.
    static const QString none;
    if (index >= static_cast<unsigned int>(enumStrings.size()))
        return none;
    return enumStrings[static_cast<int>(index)];
}

void GKPreferencesAttribute::setEnumString(int index, const QString& label)
{
    if (index < 0)
        return;
    if (enumStrings.size() < index + 1)
        enumStrings.resize(index + 1);
    enumStrings[index] = label;
}

void GKPreferencesAttribute::emptyEnumStrings()
{
    enumStrings.clear();
}

QString GKPreferencesAttribute::getFileFilter() const
{
    return enumStrings.isEmpty() ? QString() : enumStrings.first();
}

void GKPreferencesAttribute::setFileFilter(const QString& filter)
{
    if (enumStrings.isEmpty())
        enumStrings.append(filter);
    else
        enumStrings[0] = filter;
}

void GKPreferencesAttribute::setObjectType(const QString& value)
{
    objectType = value;
}

void GKPreferencesAttribute::setEditable(bool value)
{
    editable = value;
}

void GKPreferencesAttribute::addDisableCondition(GKPreferencesAttribute* attribute, const QString& value)
{
    disableConditions.append(GKPreferencesDisableCondition(attribute, value));
}

void GKPreferencesAttribute::setLimits(double a, double b)
{
    limits = qMakePair(qMin(a, b), qMax(a, b));
}

QString GKPreferencesAttribute::typeText(GKPreferencesAttributeType type)
{
    switch (type) {
    case GKPreferencesAttributeType::Bool: return QStringLiteral("bool");
    case GKPreferencesAttributeType::Int: return QStringLiteral("int");
    case GKPreferencesAttributeType::UInt: return QStringLiteral("uint");
    case GKPreferencesAttributeType::String: return QStringLiteral("string");
    case GKPreferencesAttributeType::Double: return QStringLiteral("double");
    case GKPreferencesAttributeType::Enum: return QStringLiteral("enum");
    case GKPreferencesAttributeType::File: return QStringLiteral("file");
    case GKPreferencesAttributeType::Color: return QStringLiteral("color");
    case GKPreferencesAttributeType::Folder: return QStringLiteral("folder");
    case GKPreferencesAttributeType::Object: break;
    }
    return QString();
}

QString GKPreferencesAttribute::conversionText(GKPreferencesAttributeConversion conversion)
{
    switch (conversion) {
    case GKPreferencesAttributeConversion::None: return QStringLiteral("none");
    case GKPreferencesAttributeConversion::Distance: return QStringLiteral("distance");
    case GKPreferencesAttributeConversion::Speed: return QStringLiteral("speed");
    case GKPreferencesAttributeConversion::Acceleration: return QStringLiteral("acceleration");
    case GKPreferencesAttributeConversion::Weight: return QStringLiteral("weight");
    }
    return QString();
}

void GKPreferencesAttribute::store(QString& out) const
{
    // The definition element carries its texts unescaped.
    QStringList choices;
    for (const QString& choice : enumStrings)
        choices.append(choice);
    out += QStringLiteral("<attribute name=\"%1\" extname=\"%2\" tooltip=\"%3\"")
               .arg(name, externalName, tooltip);
    out += QStringLiteral(" default=\"%1\"").arg(defaultValue);
    out += QStringLiteral(" type=\"%1\"").arg(typeText(type));
    out += QStringLiteral(" conversion=\"%1\"").arg(conversionText(conversion));
    out += QStringLiteral(" oneof=\"%1\"").arg(choices.join(QLatin1Char('|')));
    out += QStringLiteral(" objectType=\"%1\"").arg(objectType);
    out += QStringLiteral(" />\n");
}

void GKPreferencesAttribute::restore(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    name = element.attribute(QStringLiteral("name"));
    externalName = element.attribute(QStringLiteral("extname"));
    defaultValue = element.attribute(QStringLiteral("default"));
    tooltip = element.attribute(QStringLiteral("tooltip"));
    objectType = element.attribute(QStringLiteral("objectType"));
}
