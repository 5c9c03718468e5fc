#include "kernel/scene/GKCondition.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>

namespace {
QString booleanAsNumber(const QString& text)
{
    if (text.compare(GKObjectComparer::tr("Yes"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (text.compare(GKObjectComparer::tr("No"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return text;
}

/// The text of the element's first text child; empty when it has none.
QString firstText(const QDomNode& element)
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())
            return child.nodeValue();
    }
    return QString();
}

void appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag, const QString& text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}
} // namespace

GKCondition::GKCondition()
    : model(nullptr)
    , numeric(false)
    , number(0.0)
    , secondNumber(0.0)
    , linkType(eNone)
    , column(nullptr)
    , objectColumn(nullptr)
    , op(GKObjectComparer::eEqual)
{
}

GKCondition::GKCondition(GKColumn* testedColumn, GKObjectComparer::Operator comparison, const QString& first,
    const QString& second, LinkType link)
    : GKCondition()
{
    column = testedColumn;
    op = comparison;
    value = first;
    secondValue = second;
    linkType = link;
}

void GKCondition::compile()
{
    if (value.trimmed() == QLatin1String("*"))
        op = GKObjectComparer::eAnything;
    numeric = false;
    if (!column || !column->hasNumericValues())
        return;
    if (column->getColumnType() == GKColumn::Bool) {
        value = booleanAsNumber(value);
        secondValue = booleanAsNumber(secondValue);
    }
    bool firstIsNumber = false, secondIsNumber = false;
    const double first = value.toDouble(&firstIsNumber);
    const double second = secondValue.toDouble(&secondIsNumber);
    if (!firstIsNumber || (!secondValue.isEmpty() && !secondIsNumber))
        return;
    numeric = true;
    number = first;
    secondNumber = second;
}

bool GKCondition::match(GKObject* object) const
{
    if (!object)
        return true;
    if (column && column->getColumnType() == GKColumn::Object) {
        GKObject* referenced = object->getDataValueObject(column, GKContext::anyContext);
        return referenced && GKObjectComparer::compare(referenced, objectColumn, op, value, secondValue);
    }
    // The comparer tests a number against the pattern in text form, which only the text call sets.
    if (!numeric || op == GKObjectComparer::eContains)
        return GKObjectComparer::compare(object, column, op, value, secondValue);
    return GKObjectComparer::compare(object, column, op, number, secondNumber);
}

bool GKCondition::match(GKObject* object, QString& text, bool* numericMatch) const
{
    GKObject* tested = object;
    GKColumn* testedColumn = column;
    if (object && column && column->getColumnType() == GKColumn::Object) {
        tested = object->getDataValueObject(column, GKContext::anyContext);
        testedColumn = objectColumn;
        if (!tested)
            return false;
    }
    return GKObjectComparer::compare(tested, testedColumn, op, value, secondValue, text, numericMatch);
}

void GKCondition::storeXML(QDomDocument& document, QDomElement& parent) const
{
    QDomElement element = document.createElement(QStringLiteral("GKCondition"));
    appendTextElement(document, element, QStringLiteral("VALUE_1"), value);
    appendTextElement(document, element, QStringLiteral("VALUE_2"), secondValue);
    appendTextElement(document, element, QStringLiteral("LINK"), QString::number(int(linkType)));
    appendTextElement(document, element, QStringLiteral("OPERATOR"), QString::number(int(op)));
    if (column)
        appendTextElement(document, element, QStringLiteral("COL"), column->getName());
    if (objectColumn)
        appendTextElement(document, element, QStringLiteral("SUB_COL"), objectColumn->getName());
    parent.appendChild(element);
}

void GKCondition::restoreXML(const QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString tag = child.nodeName();
        const QString text = firstText(child);
        bool ok = false;
        if (tag == QLatin1String("VALUE_1")) {
            value = text;
        } else if (tag == QLatin1String("VALUE_2")) {
            secondValue = text;
        } else if (tag == QLatin1String("LINK")) {
            const int link = text.toInt(&ok);
            if (ok)
                linkType = LinkType(link);
        } else if (tag == QLatin1String("OPERATOR")) {
            const int read = text.toInt(&ok);
            // The operator enumeration holds only its own values.
            if (ok && read >= GKObjectComparer::eEqual && read <= GKObjectComparer::eAnything)
                op = GKObjectComparer::Operator(read);
            else
                qDebug("GKCondition: operator <%s> ignored", text.toLocal8Bit().constData());
        } else if (tag == QLatin1String("COL")) {
            column = model ? model->getColumn(text) : nullptr;
        } else if (tag == QLatin1String("SUB_COL")) {
            objectColumn = model ? model->getColumn(text) : nullptr;
        }
    }
}
