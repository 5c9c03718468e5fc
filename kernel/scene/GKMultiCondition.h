#pragma once
// An ordered list of attribute conditions joined by AND and OR links, evaluated into one answer.

#include "kernel/scene/GKCondition.h"
#include "kernel/vrxkernel_export.h"

#include <QDomElement>
#include <QString>
#include <QVector>

class GKModel;
class GKObject;
class GKType;
class QDomDocument;
class QDomNode;

class VRXKERNEL_EXPORT GKMultiCondition
{
public:
    GKMultiCondition();

    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }
    /// Given to every condition restored from XML.
    void setModel(GKModel* value) { model = value; }
    GKModel* getModel() const { return model; }
    /// The type whose columns the conditions use; kept for editors, not used in matching.
    GKType* getType() const { return type; }
    void setType(GKType* value) { type = value; }
    /// The conditions as entered.
    const QVector<GKCondition>& getItems() const { return items; }

    /// Appends a copy, then compiles.
    void addCondition(const GKCondition& condition);
    void clear();
    /// Splits compiled copies of the items into the group up to the first OR and the rest.
    void compile();
    /// Everything of the first group, or else the rest folded left to right; empty matches all.
    bool match(GKObject* object) const;
    bool isEmpty() const { return items.isEmpty(); }
    bool singleCondition() const { return items.size() == 1; }
    /// The text-form match of the first item as entered; false without items.
    bool singleMatch(GKObject* object, QString& text, bool* numericMatch) const;

    /// Appends a "GKMultiCondition" element to the parent, or to the document for a null parent.
    void storeXML(QDomDocument& document, QDomElement parent = QDomElement()) const;
    /// A null node only compiles; otherwise the items are replaced by those of the element.
    void restoreXML(const QDomNode& node);
    /// The XML form as text: the form styles keep in the project file.
    QString toString() const;
    /// A text that does not parse, or has no "GKMultiCondition" element, leaves the items as they are.
    void fromString(const QString& text);

private:
    QString name;
    GKModel* model;
    GKType* type;
    QVector<GKCondition> items;
    QVector<GKCondition> firstGroup;
    QVector<GKCondition> secondGroup;
};
