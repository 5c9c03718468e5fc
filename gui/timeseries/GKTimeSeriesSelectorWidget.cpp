#include "gui/timeseries/GKTimeSeriesSelectorWidget.h"

#include "gui/timeseries/GKSingleTimeSeriesSelectorWidget.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/scene/GKColorRamp.h"

#include <QDebug>
#include <QDomDocument>
#include <QVBoxLayout>

GKTimeSeriesSelectorWidget::GKTimeSeriesSelectorWidget(QWidget* parent)
    : QWidget(parent)
    , object(nullptr)
{
    setupUi(this);
    linesLayout = new QVBoxLayout(timeSeriesFrame);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    connect(xValuesCheck, &QCheckBox::toggled, this, &GKTimeSeriesSelectorWidget::enableXValues);
    ramp = GKColorRamp::getRamp(QStringLiteral("TIME_SERIES_WIDGET"));
    if (!ramp)
        ramp = GKColorRamp::getRamp(QStringLiteral("HSV_RED_YELLOW_GREEN"));
    newLine();
}

GKTimeSeriesSelectorWidget::~GKTimeSeriesSelectorWidget() = default;

GKSingleTimeSeriesSelectorWidget* GKTimeSeriesSelectorWidget::newLine()
{
    auto line = new GKSingleTimeSeriesSelectorWidget(timeSeriesFrame);
    linesLayout->addWidget(line);
    lines.append(line);
    setupItem(line);
    return line;
}

void GKTimeSeriesSelectorWidget::setupItem(GKSingleTimeSeriesSelectorWidget* line)
{
    line->setObject(object);
    line->enableXValues(xValuesCheck->isChecked());
    const int position = lines.indexOf(line);
    if (ramp)
        line->setColor(ramp->getColor(position, 0));
    line->showLockButtons(position == 0);
    connect(line, &GKSingleTimeSeriesSelectorWidget::addLinePressed, this,
        &GKTimeSeriesSelectorWidget::addLine, Qt::UniqueConnection);
    connect(line, &GKSingleTimeSeriesSelectorWidget::removeLinePressed, this,
        &GKTimeSeriesSelectorWidget::removeLine, Qt::UniqueConnection);
    connect(line, &GKSingleTimeSeriesSelectorWidget::itemChanged, this,
        &GKTimeSeriesSelectorWidget::itemChanged, Qt::UniqueConnection);
}

void GKTimeSeriesSelectorWidget::setObject(GKObject* value)
{
    object = value;
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines))
        line->setObject(value);
}

void GKTimeSeriesSelectorWidget::update()
{
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines))
        line->update();
}

void GKTimeSeriesSelectorWidget::enableXValues(bool value)
{
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines))
        line->enableXValues(value);
}

void GKTimeSeriesSelectorWidget::initUpdates()
{
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines))
        line->initUpdates();
}

bool GKTimeSeriesSelectorWidget::updateNeeded() const
{
    for (GKSingleTimeSeriesSelectorWidget* line : lines)
        if (line->updateNeeded())
            return true;
    return false;
}

void GKTimeSeriesSelectorWidget::addLine()
{
    GKSingleTimeSeriesSelectorWidget* last = lines.isEmpty() ? nullptr : lines.last();
    GKSingleTimeSeriesSelectorWidget* line = newLine();
    if (last) {
        line->restoreFromWidget(last);
        if (ramp)
            line->setColor(ramp->getColor(lines.indexOf(line), 0));
    }
}

void GKTimeSeriesSelectorWidget::removeLine()
{
    auto line = qobject_cast<GKSingleTimeSeriesSelectorWidget*>(sender());
    if (!line || lines.size() < 2 || !lines.contains(line))
        return;
    removeItem(line);
    delete line;
    lines.first()->showLockButtons(true);
}

void GKTimeSeriesSelectorWidget::addItem(GKSingleTimeSeriesSelectorWidget* line)
{
    linesLayout->addWidget(line);
    lines.append(line);
    setupItem(line);
}

void GKTimeSeriesSelectorWidget::removeItem(GKSingleTimeSeriesSelectorWidget* line)
{
    linesLayout->removeWidget(line);
    lines.removeAll(line);
}

void GKTimeSeriesSelectorWidget::clear()
{
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines)) {
        linesLayout->removeWidget(line);
        delete line;
    }
    lines.clear();
}

void GKTimeSeriesSelectorWidget::accept()
{
    emit accepted();
}

void GKTimeSeriesSelectorWidget::nextColumn()
{
    if (lines.isEmpty())
        return;
    GKSingleTimeSeriesSelectorWidget* first = lines.first();
    if (first->columnLocked(0)) {
        const int index = first->currentColumnIndex() + 1;
        first->setItem(0, index);
        QMetaObject::invokeMethod(first, "valueChanged", Q_ARG(int, index));
        return;
    }
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines))
        line->nextColumn();
}

void GKTimeSeriesSelectorWidget::previousColumn()
{
    if (lines.isEmpty())
        return;
    GKSingleTimeSeriesSelectorWidget* first = lines.first();
    if (first->columnLocked(0)) {
        const int index = first->currentColumnIndex() - 1;
        first->setItem(0, index);
        QMetaObject::invokeMethod(first, "valueChanged", Q_ARG(int, index));
        return;
    }
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines))
        line->previousColumn();
}

void GKTimeSeriesSelectorWidget::itemChanged(int level, int)
{
    auto sender = qobject_cast<GKSingleTimeSeriesSelectorWidget*>(this->sender());
    if (!sender || lines.isEmpty() || !lines.first()->columnLocked(level))
        return;
    const QString text = sender->getItemLabel(level);
    if (text.isEmpty())
        return;
    for (GKSingleTimeSeriesSelectorWidget* line : qAsConst(lines))
        if (line != sender)
            line->setItem(level, text);
}

bool GKTimeSeriesSelectorWidget::compatibles(GKColumn* a, GKColumn* b) const
{
    const GKTimeSerie* first = object && a ? object->getDataValueTS(a) : nullptr;
    const GKTimeSerie* second = object && b ? object->getDataValueTS(b) : nullptr;
    if (!first)
        return false;
    if (!second)
        return true;
    const GKTSDescription* da = first->getDescription();
    const GKTSDescription* db = second->getDescription();
    if (!da && !db)
        return true;
    if (first == second)
        return false;
    if (!da || !db)
        return false;
    if (da->getIntervalTime() != db->getIntervalTime())
        return false;
    GKModel* model = object->getModel();
    return !model
        || a->getConversionName(model->getNetworkUnits()) == b->getConversionName(model->getNetworkUnits());
}

QVector<GKTimeSeriesSelectorWidget::GKTimeSeriesSelectorWidgetItem>
GKTimeSeriesSelectorWidget::getSelection() const
{
    QVector<GKTimeSeriesSelectorWidgetItem> accepted;
    for (GKSingleTimeSeriesSelectorWidget* line : lines) {
        GKTimeSeriesSelectorWidgetItem record;
        record.yColumn = line->getYColumn();
        record.xColumn = line->getXColumn();
        record.color = line->getColor();
        record.yLegend = line->getYLabel();
        record.xLegend = record.xColumn ? line->getXLabel() : QString();
        bool duplicate = false;
        bool flag = false;
        for (const GKTimeSeriesSelectorWidgetItem& other : qAsConst(accepted)) {
            if (other.yColumn == record.yColumn && other.xColumn == record.xColumn) {
                duplicate = true;
            } else if (flag || compatibles(record.yColumn, other.yColumn)) {
                flag = true;
                record.axis = other.axis;
            } else {
                record.axis = other.axis + 1;
            }
        }
        if (duplicate || record.axis >= 2) {
            qDebug("Discard %i %i", duplicate ? 1 : 0, record.axis);
            continue;
        }
        accepted.append(record);
    }
    return accepted;
}

void GKTimeSeriesSelectorWidget::storeXML(QDomDocument& document, QDomElement parent) const
{
    QDomElement element = document.createElement(QStringLiteral("GKTimeSeriesSelectorWidget"));
    element.setAttribute(QStringLiteral("name"), QString());
    if (xValuesCheck->isChecked())
        element.setAttribute(QStringLiteral("xValues"), QStringLiteral("1"));
    for (GKSingleTimeSeriesSelectorWidget* line : lines)
        line->storeXML(document, element);
    if (parent.isNull())
        document.appendChild(element);
    else
        parent.appendChild(element);
}

void GKTimeSeriesSelectorWidget::restoreXML(const QDomNode& node)
{
    if (node.isNull())
        return;
    const QDomElement element = node.toElement();
    // A document without any line keeps one line: stepping and locks read the first line.
    bool anyLine = false;
    for (QDomElement child = element.firstChildElement(QStringLiteral("GKSingleTimeSeriesSelectorWidget"));
         !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("GKSingleTimeSeriesSelectorWidget")))
        anyLine = true;
    clear();
    xValuesCheck->setChecked(element.attribute(QStringLiteral("xValues")).toInt() > 0);
    for (QDomElement child = element.firstChildElement(QStringLiteral("GKSingleTimeSeriesSelectorWidget"));
         !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("GKSingleTimeSeriesSelectorWidget")))
        newLine()->restoreXML(child);
    if (!anyLine)
        newLine();
}

QString GKTimeSeriesSelectorWidget::toString() const
{
    QDomDocument document(QStringLiteral("GKTimeSeriesSelectorWidget"));
    storeXML(document, QDomElement());
    return document.toString(1);
}

void GKTimeSeriesSelectorWidget::fromString(const QString& text)
{
    QDomDocument document;
    document.setContent(text);
    const QDomElement element = document.firstChildElement(QStringLiteral("GKTimeSeriesSelectorWidget"));
    if (!element.isNull())
        restoreXML(element);
}
