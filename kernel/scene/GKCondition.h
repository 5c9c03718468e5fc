#pragma once
// One attribute condition: a column of an object compared by an operator with one or two values.

#include "kernel/core/GKObjectComparer.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class GKColumn;
class GKModel;
class GKObject;
class QDomDocument;
class QDomElement;
class QDomNode;

class VRXKERNEL_EXPORT GKCondition
{
public:
    /// How a condition joins the next one of a list; any other value read from a file is kept.
    enum LinkType : int { eNone = 0, eAnd = 1, eOr = 2 };

    GKCondition();
    GKCondition(GKColumn* column, GKObjectComparer::Operator op, const QString& value,
        const QString& secondValue, LinkType link);

    /// The model whose columns a restored condition looks up.
    void setModel(GKModel* value) { model = value; }
    GKModel* getModel() const { return model; }
    const QString& getValue() const { return value; }
    void setValue(const QString& text) { value = text; }
    const QString& getSecondValue() const { return secondValue; }
    void setSecondValue(const QString& text) { secondValue = text; }
    LinkType getLinkType() const { return linkType; }
    void setLinkType(LinkType value) { linkType = value; }
    /// Null tests every column of the object's type.
    GKColumn* getColumn() const { return column; }
    void setColumn(GKColumn* value) { column = value; }
    /// For an Object column, the column of the referenced object that is tested.
    GKColumn* getObjectColumn() const { return objectColumn; }
    void setObjectColumn(GKColumn* value) { objectColumn = value; }
    GKObjectComparer::Operator getOperator() const { return op; }
    void setOperator(GKObjectComparer::Operator value) { op = value; }

    /// Set by compile when the column holds numbers and both values read as numbers.
    bool isNumeric() const { return numeric; }
    double getNumericValue() const { return number; }
    double getNumericSecondValue() const { return secondNumber; }

    /// Prepares the condition for matching: "*" means anything, numbers are read once.
    void compile();
    /// True for no object.
    bool match(GKObject* object) const;
    /// Compares in text form and writes the value that matched, to show why an object matched.
    bool match(GKObject* object, QString& text, bool* numericMatch) const;

    void storeXML(QDomDocument& document, QDomElement& parent) const;
    /// Reads the children of a "GKCondition" element; does not compile.
    void restoreXML(const QDomNode& node);

private:
    GKModel* model;
    bool numeric;
    QString value;
    QString secondValue;
    double number;
    double secondNumber;
    LinkType linkType;
    GKColumn* column;
    GKColumn* objectColumn;
    GKObjectComparer::Operator op;
};
