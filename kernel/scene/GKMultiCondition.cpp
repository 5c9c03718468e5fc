#include "kernel/scene/GKMultiCondition.h"

#include <QDomDocument>
#include <QDomNode>

GKMultiCondition::GKMultiCondition()
    : model(nullptr)
    , type(nullptr)
{
}

void GKMultiCondition::addCondition(const GKCondition& condition)
{
    items.append(condition);
    compile();
}

void GKMultiCondition::clear()
{
    items.clear();
    compile();
}

void GKMultiCondition::compile()
{
    firstGroup.clear();
    secondGroup.clear();
    bool inFirst = true;
    for (const GKCondition& item : items) {
        GKCondition compiled = item;
        compiled.compile();
        if (inFirst) {
            firstGroup.append(compiled);
            inFirst = compiled.getLinkType() != GKCondition::eOr;
        } else {
            secondGroup.append(compiled);
        }
    }
}

bool GKMultiCondition::match(GKObject* object) const
{
    bool all = true;
    for (const GKCondition& condition : firstGroup) {
        if (!condition.match(object)) {
            all = false;
            break;
        }
    }
    if (all)
        return true;
    if (secondGroup.isEmpty())
        return false;
    // No precedence here: each link joins the result so far with the next condition.
    bool result = secondGroup.first().match(object);
    for (int i = 1; i < secondGroup.size(); ++i) {
        const bool next = secondGroup.at(i).match(object);
        switch (secondGroup.at(i - 1).getLinkType()) {
        case GKCondition::eAnd:
            result = result && next;
            break;
        case GKCondition::eOr:
            result = result || next;
            break;
        case GKCondition::eNone:
            result = next;
            break;
        default:
            break;
        }
    }
    return result;
}

bool GKMultiCondition::singleMatch(GKObject* object, QString& text, bool* numericMatch) const
{
    if (items.isEmpty())
        return false;
    return items.first().match(object, text, numericMatch);
}

void GKMultiCondition::storeXML(QDomDocument& document, QDomElement parent) const
{
    QDomElement element = document.createElement(QStringLiteral("GKMultiCondition"));
    element.setAttribute(QStringLiteral("name"), name);
    for (const GKCondition& item : items)
        item.storeXML(document, element);
    if (parent.isNull())
        document.appendChild(element);
    else
        parent.appendChild(element);
}

void GKMultiCondition::restoreXML(const QDomNode& node)
{
    if (node.isNull()) {
        compile();
        return;
    }
    items.clear();
    name = node.toElement().attribute(QStringLiteral("name"));
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != QLatin1String("GKCondition"))
            continue;
        GKCondition condition;
        condition.setModel(model);
        condition.restoreXML(child);
        items.append(condition);
    }
    compile();
}

QString GKMultiCondition::toString() const
{
    QDomDocument document(QStringLiteral("GKMultiCondition"));
    storeXML(document);
    return document.toString(1);
}

void GKMultiCondition::fromString(const QString& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return;
    const QDomElement element = document.firstChildElement(QStringLiteral("GKMultiCondition"));
    if (!element.isNull())
        restoreXML(element);
}
