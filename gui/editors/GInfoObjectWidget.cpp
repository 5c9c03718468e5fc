#include "gui/editors/GInfoObjectWidget.h"

#include "gui/editors/GEditor.h"
#include "gui/widgets/GKItemViewBorderPainterDelegate.h"
#include "gui/widgets/GKTableWidgetComboBox.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPolyline.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace {
// Attributes shown elsewhere in every editor.
const char* const objectAttributes[] = { "GKObject::idAtt", "GKObject::nameAtt", "GKObject::externalIdAtt",
    "GKObject::typeNameAtt", "GKObject::descriptionAtt", "GKObject::revisedAtt" };
const char* const geoObjectAttributes[] = { "GKGeoObject::markAtt", "GKGeoObject::altitudeAtt",
    "GKGeoObject::numberOfConnectionsAtt", "GKGeoObject::layerAtt", "GKGeoObject::groupAtt" };
const char* const polylineAttributes[] = { "GKPolyline::length2DAttr", "GKPolyline::length3DAttr",
    "GKPolyline::penSizeAttr", "GKPolyline::penStyleAttr", "GKPolyline::penColorAttr" };

// Value types the table does not list.
bool isHiddenType(GKColumn::Type type)
{
    return type == GKColumn::TimeSerie || type == GKColumn::SegmentedAttribute
        || type == GKColumn::StringList;
}

// Value types shown in a combo box instead of a text cell.
bool isChoiceType(GKColumn::Type type)
{
    return type == GKColumn::Bool || type == GKColumn::Object || type == GKColumn::Enum;
}

// Dates and times are shown as text and never written back.
bool isDateOrTimeType(GKColumn::Type type)
{
    return type == GKColumn::Date || type == GKColumn::Time || type == GKColumn::DateTime;
}

GKNetworkUnits unitsOf(const GKObject* object)
{
    return object && object->getModel() ? object->getModel()->getNetworkUnits() : GKMetricUnits;
}

void makeReadOnly(QTableWidgetItem* item)
{
    if (item)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}
} // namespace

GInfoObjectWidget::GInfoObjectWidget(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
    , table(new QTableWidget(this))
    , object(nullptr)
    , tabWidget(nullptr)
    , pagePresent(true)
    , booleanTexts({ tr("Yes"), tr("No") })
    , readOnly(false)
    , filterFlag(false)
    , autoHide(true)
    , noteColumn(2)
    , busy(false)
{
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({ tr("Name"), tr("Value"), tr("Note") });
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->setItemDelegate(new GKItemViewBorderPainterDelegate(table));
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
}

GInfoObjectWidget::~GInfoObjectWidget() = default;

void GInfoObjectWidget::setObject(GKObject* value, GView*)
{
    object = value;
    if (!object)
        return;
    GKModel* model = object->getModel();
    auto ban = [this, model](const char* name) {
        if (model)
            setBannedAttribute(model->getColumn(QString::fromLatin1(name)));
    };
    for (const char* name : objectAttributes)
        ban(name);
    if (dynamic_cast<GKGeoObject*>(object)) {
        for (const char* name : geoObjectAttributes)
            ban(name);
    }
    if (dynamic_cast<GKPolyline*>(object)) {
        for (const char* name : polylineAttributes)
            ban(name);
    }
    busy = false;
}

void GInfoObjectWidget::setBannedAttribute(GKColumn* column)
{
    if (column)
        bannedAttributes.append(column);
}

void GInfoObjectWidget::setBannedByGroups(const QStringList& groups)
{
    bannedGroups = groups;
}

void GInfoObjectWidget::filterByGroups(const QStringList& groups, bool flag)
{
    filterGroups = groups;
    filterFlag = flag;
}

bool GInfoObjectWidget::foundInBanned(GKColumn* attribute) const
{
    if (bannedAttributes.contains(attribute))
        return true;
    if (attribute->getType() && attribute->getType()->isColumnBanned(attribute, GKType::eSearchInSuperTypes))
        return true;
    const QStringList& group = attribute->getGroupName();
    if (!bannedGroups.isEmpty() && !group.isEmpty() && bannedGroups.contains(group.first()))
        return true;
    if (!filterGroups.isEmpty() && (group.isEmpty() || !filterGroups.contains(group.first())))
        return true;
    return false;
}

QTableWidgetItem* GInfoObjectWidget::getItem(int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        table->setItem(row, column, item);
    }
    return item;
}

QComboBox* GInfoObjectWidget::comboAt(int row, int column) const
{
    return qobject_cast<QComboBox*>(table->cellWidget(row, column));
}

void GInfoObjectWidget::fillDialog(GKObject* target)
{
    if (busy)
        return;
    int shownValues = 0;
    if (target && target->getType()) {
        const QVector<GKColumn*> columns = target->getType()->getColumns(GKType::eSearchInSuperTypes, true);
        positions.clear();
        shown.clear();

        int shownAttributes = 0;
        std::set<QString> rowNames;
        std::set<QString> columnNames;
        for (GKColumn* column : columns) {
            if (isHiddenType(column->getColumnType()) || foundInBanned(column))
                continue;
            ++shownAttributes;
            if (filterGroups.isEmpty())
                continue;
            const QStringList& group = column->getExternalGroupName();
            if (group.size() > 2) {
                rowNames.insert(group[1]);
                columnNames.insert(group[2]);
            }
        }
        const bool grouped = !filterGroups.isEmpty() && !rowNames.empty() && !columnNames.empty();
        const int rows = grouped ? int(rowNames.size()) : shownAttributes;
        if (table->rowCount() != rows)
            table->setRowCount(rows);

        if (!grouped) {
            int row = 0;
            for (GKColumn* column : columns) {
                if (fillValue(row, 1, column, QString())) {
                    ++row;
                    ++shownValues;
                }
            }
        } else {
            QStringList headers { tr("Name") };
            for (const QString& name : columnNames)
                headers.append(name);
            headers.append(tr("Note"));
            table->setColumnCount(headers.size());
            table->setHorizontalHeaderLabels(headers);
            noteColumn = int(columnNames.size()) + 1;
            const QStringList sortedRows(rowNames.begin(), rowNames.end());
            for (GKColumn* column : columns) {
                const QStringList& group = column->getExternalGroupName();
                if (group.size() <= 2)
                    continue;
                const int row = sortedRows.indexOf(group[1]);
                const int cell = headers.indexOf(group[2]);
                if (row >= 0 && cell >= 0 && fillValue(row, cell, column, group[1]))
                    ++shownValues;
            }
        }
    }

    // Widget, page, page stack, tab widget.
    QWidget* page = parentWidget();
    QWidget* ancestor = page && page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr;
    if (auto* tabs = qobject_cast<QTabWidget*>(ancestor))
        tabWidget = tabs;
    if (autoHide && tabWidget && page) {
        if (shownValues == 0) {
            const int index = tabWidget->indexOf(page);
            if (index >= 0)
                tabWidget->removeTab(index);
            pagePresent = false;
        } else if (!pagePresent) {
            tabWidget->addTab(page, tr("Attributes"));
            pagePresent = true;
        }
    }
}

bool GInfoObjectWidget::fillValue(int row, int column, GKColumn* attribute, const QString& name)
{
    const GKColumn::Type type = attribute->getColumnType();
    if (isHiddenType(type) || foundInBanned(attribute))
        return false;
    QTableWidgetItem* nameItem = getItem(row, 0);
    QTableWidgetItem* noteItem = getItem(row, noteColumn);
    QTableWidgetItem* valueItem = isChoiceType(type) ? nullptr : getItem(row, column);

    const auto recorded = positions.constFind(attribute);
    if (recorded == positions.constEnd() || recorded.value() != qMakePair(row, column)) {
        nameItem->setText(name.isEmpty() ? attribute->getExternalName() : name);
        noteItem->setText(attribute->getConversionNameTranslated(unitsOf(object)));
        positions.insert(attribute, qMakePair(row, column));
    }
    showValue(attribute, row, column, true);

    makeReadOnly(nameItem);
    if (!attribute->isEditable() || readOnly || isDateOrTimeType(type)) {
        makeReadOnly(valueItem);
        if (QComboBox* combo = comboAt(row, column))
            combo->setEnabled(false);
    }
    makeReadOnly(noteItem);
    return true;
}

void GInfoObjectWidget::showValue(GKColumn* attribute, int row, int column, bool rebuildChoices)
{
    if (!object)
        return;
    const GKNetworkUnits units = unitsOf(object);
    Shown& record = shown[attribute];
    switch (attribute->getColumnType()) {
    case GKColumn::Double: {
        const double value = attribute->getValueToGui(units, object->getDataValueDouble(attribute));
        record.text = QString::number(value, 'f', 4);
        getItem(row, column)->setText(record.text);
        break;
    }
    case GKColumn::Int:
    case GKColumn::UInt: {
        const double value = attribute->getValueToGui(units, double(object->getDataValueInt(attribute)));
        record.text = QString::number(value, 'f', 0);
        getItem(row, column)->setText(record.text);
        break;
    }
    case GKColumn::Enum:
    case GKColumn::Bool: {
        const bool isEnum = attribute->getColumnType() == GKColumn::Enum;
        QComboBox* combo = comboAt(row, column);
        if (rebuildChoices) {
            combo = new GKTableWidgetComboBox(table, row, column);
            combo->addItems(isEnum ? attribute->getEnumStrings().values() : booleanTexts);
            table->setCellWidget(row, column, combo);
        } else if (!combo) {
            break;
        }
        if (isEnum)
            combo->setCurrentIndex(object->getDataValueInt(attribute));
        else
            combo->setCurrentIndex(object->getDataValueBool(attribute) ? 0 : 1);
        record.index = combo->currentIndex();
        break;
    }
    case GKColumn::Object: {
        if (!attribute->getObjectType())
            break;
        GKObject* referenced = object->getDataValueObject(attribute);
        QComboBox* combo = comboAt(row, column);
        if (rebuildChoices) {
            QVector<GKObject*> choices { nullptr };
            QStringList texts { QString() };
            if (GKModel* model = object->getModel()) {
                const auto maps = model->getCatalog().getUsedSubTypesFromType(attribute->getObjectType());
                for (const GKCatalog::ObjectMap* objects : maps) {
                    for (GKObject* choice : *objects) {
                        choices.append(choice);
                        texts.append(choice->getExtendedId());
                    }
                }
            }
            objectLists.insert(attribute, choices);
            combo = new GKTableWidgetComboBox(table, row, column);
            combo->addItems(texts);
            table->setCellWidget(row, column, combo);
            combo->setCurrentIndex(qMax(0, choices.indexOf(referenced)));
        } else if (combo) {
            combo->setCurrentIndex(objectLists.value(attribute).indexOf(referenced));
        }
        if (combo)
            record.index = combo->currentIndex();
        break;
    }
    default: {
        bool owned = false;
        QVariant* value = object->getDataValue(attribute, &owned);
        record.text = value ? value->toString() : QString();
        if (owned)
            delete value;
        getItem(row, column)->setText(record.text);
        break;
    }
    }
}

bool GInfoObjectWidget::readNumber(GKColumn* attribute, const QString& text, double& value) const
{
    bool ok = false;
    if (attribute->getColumnType() == GKColumn::Double)
        value = text.toDouble(&ok);
    else
        value = double(text.toInt(&ok, 10));
    if (!ok && object && object->getModel()) {
        object->getModel()->getLog().addWarning(tr("\"%1\" is not a valid value for %2: it keeps its value")
                                                    .arg(text, attribute->getExternalName()));
    }
    return ok;
}

void GInfoObjectWidget::setData(GKObject* target)
{
    if (!target)
        return;
    busy = true;
    const GKNetworkUnits units = unitsOf(target);
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it) {
        GKColumn* attribute = it.key();
        if (!attribute->isEditable())
            continue;
        const int row = it.value().first;
        const int column = it.value().second;
        const Shown before = shown.value(attribute);
        const GKColumn::Type type = attribute->getColumnType();
        if (isChoiceType(type)) {
            QComboBox* combo = comboAt(row, column);
            // Only what the user chose is written: an unchanged choice keeps the value as it is.
            if (!combo || combo->currentIndex() == before.index)
                continue;
            const int index = combo->currentIndex();
            if (type == GKColumn::Enum) {
                target->setDataValue(attribute, QVariant(index));
            } else if (type == GKColumn::Bool) {
                target->setDataValue(attribute, QVariant(index == 0));
            } else {
                const QVector<GKObject*> choices = objectLists.value(attribute);
                if (index >= 0 && index < choices.size())
                    target->setDataValueObject(attribute, choices[index]);
            }
            continue;
        }
        QTableWidgetItem* item = table->item(row, column);
        // A cell the user did not change keeps the value: its text may be rounded for display.
        if (!item || item->text() == before.text)
            continue;
        switch (type) {
        case GKColumn::Double:
        case GKColumn::Int:
        case GKColumn::UInt: {
            double value = 0.0;
            if (readNumber(attribute, item->text(), value))
                target->setDataValue(attribute, QVariant(attribute->getValueFromGui(units, value)));
            break;
        }
        case GKColumn::String:
        case GKColumn::CString:
            target->setDataValue(attribute, QVariant(item->text()));
            break;
        default:
            break;
        }
    }
    busy = false;
}

void GInfoObjectWidget::updateValues(GKObject* target)
{
    if (busy || !target)
        return;
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it)
        showValue(it.key(), it.value().first, it.value().second, false);
}

void GInfoObjectWidget::editionAccepted()
{
    if (object)
        setData(object);
}

void GInfoObjectWidget::editionCancelled() { }

void GInfoObjectWidget::update(GEditor* editor)
{
    if (object && editor && !editor->isClosing())
        updateValues(object);
}
