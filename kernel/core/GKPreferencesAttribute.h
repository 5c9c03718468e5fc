#pragma once
// Definition of one preference: its name, label, type, default, choices, limits and editing rules.

#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QString>
#include <QVector>

class QDomNode;

/// Kind of value a preference holds; the value itself is always a text.
enum class GKPreferencesAttributeType : qint32 {
    Bool = 0,   // "0" or "1"
    Int = 1,
    UInt = 2,
    String = 3,
    Double = 4,
    Enum = 5,   // decimal index into the choices
    File = 6,
    Color = 7,  // "#rrggbb", lower case
    Folder = 8,
    Object = 9
};

/// Unit conversion an editor applies when it shows the value.
enum class GKPreferencesAttributeConversion : qint32 {
    None = 0,
    Distance = 1,
    Speed = 2,
    Acceleration = 3,
    Weight = 4
};

class GKPreferencesAttribute;
/// While the value held for the attribute equals the text, the fields are disabled.
typedef QPair<GKPreferencesAttribute*, QString> GKPreferencesDisableCondition;

class VRXKERNEL_EXPORT GKPreferencesAttribute
{
public:
    GKPreferencesAttribute();
    ~GKPreferencesAttribute();

    GKPreferencesAttributeType getType() const { return type; }
    /// Stores the type and resets the default to the type's own default.
    void setType(GKPreferencesAttributeType type);

    GKPreferencesAttributeConversion getConversion() const { return conversion; }
    void setConversion(GKPreferencesAttributeConversion conversion);

    const QString& getName() const { return name; }
    void setName(const QString& name);
    const QString& getExternalName() const { return externalName; }
    void setExternalName(const QString& externalName);
    const QString& getDefault() const { return defaultValue; }
    void setDefault(const QString& defaultValue);
    const QString& getTooltip() const { return tooltip; }
    void setToolTip(const QString& tooltip);

    const QVector<QString>& getEnumStrings() const { return enumStrings; }
    /// `index` must be smaller than the number of choices.
    const QString& getEnumString(unsigned int index) const;
    /// Grows the choices with empty labels when needed.
    void setEnumString(int index, const QString& label);
    void emptyEnumStrings();
    /// The file filter of a file attribute is choice 0.
    QString getFileFilter() const;
    void setFileFilter(const QString& filter);

    const QString& getObjectType() const { return objectType; }
    void setObjectType(const QString& objectType);

    bool isEditable() const { return editable; }
    void setEditable(bool editable);

    void addDisableCondition(GKPreferencesAttribute* attribute, const QString& value);
    const QVector<GKPreferencesDisableCondition>& getDisableConditions() const { return disableConditions; }

    /// (minimum, maximum)
    const QPair<double, double>& getLimits() const { return limits; }
    void setLimits(double a, double b);

    void store(QString& out) const;
    void restore(const QDomNode& element);

    /// Text written for a type, empty for the object type.
    static QString typeText(GKPreferencesAttributeType type);
    static QString conversionText(GKPreferencesAttributeConversion conversion);

private:
    GKPreferencesAttribute(const GKPreferencesAttribute&) = delete;
    GKPreferencesAttribute& operator=(const GKPreferencesAttribute&) = delete;

    GKPreferencesAttributeType type = GKPreferencesAttributeType::String;
    GKPreferencesAttributeConversion conversion = GKPreferencesAttributeConversion::None;
    QString name;
    QString externalName;
    QString defaultValue;
    QString tooltip;
    QVector<QString> enumStrings;
    QString objectType;
    bool editable = true;
    QVector<GKPreferencesDisableCondition> disableConditions;
    QPair<double, double> limits{0.0, 0.0};
};
