#include "gui/viewmodes/GKViewModeStyleEditor.h"

#include "gui/mainwindow/GGui.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/scene/GKColorRamp.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QDebug>
#include <QHeaderView>
#include <QIntValidator>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <cmath>

const QColor GKViewModeStyleEditor::keepColor;

namespace {
// Combo index → Qt pen style stored in a range; the brush table's last entry is "no brush".
int penStyleOfIndex(int index)
{
    return index + 1;
}
int brushStyleOfIndex(int index)
{
    return index >= 14 ? 0 : index + 1;
}
int spotTypeOfIndex(int index)
{
    return index == 4 ? 5 : index;
}
int indexOfSpotType(int type)
{
    return type == 5 ? 4 : type;
}

QString valueText(double value)
{
    return QString::number(value, 'f', 2);
}

QString intervalText(double from, double to)
{
    return QStringLiteral("%1 - %2")
        .arg(valueText(from), 0, QLatin1Char(' '))
        .arg(valueText(to), 0, QLatin1Char(' '));
}

// Half away from zero, as a width or scale typed in distance units.
unsigned int roundAway(double value)
{
    const double rounded = std::round(value);
    return rounded <= 0 ? 0u : unsigned(rounded);
}

// Splits a typed interval at its minus signs: a lone number is an upper bound, negative bounds keep
// their own sign ("-5 - -2", "3 - -1").
bool parseInterval(const QString& text, double previousTo, double& from, double& to)
{
    const int minus = text.count(QLatin1Char('-'));
    QVector<int> at;
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('-'))
            at.append(i);
    auto number = [](const QString& part) { return part.trimmed().toDouble(); };
    if (minus == 0) {
        to = number(text);
        from = previousTo;
    } else if (minus == 1) {
        from = number(text.left(at[0]));
        to = number(text.mid(at[0] + 1));
    } else if (minus == 3) {
        from = number(text.left(at[1]));
        to = number(text.mid(at[1] + 1));
    } else if (!text.left(at[0]).trimmed().isEmpty()) {
        from = number(text.left(at[0]));
        const int end = minus >= 3 ? at[2] : text.size();
        to = number(text.mid(at[0] + 1, end - at[0] - 1));
    } else {
        from = number(text.left(at[1]));
        const int end = minus >= 3 ? at[2] : text.size();
        to = number(text.mid(at[1] + 1, end - at[1] - 1));
    }
    return true;
}
} // namespace

GKViewModeStyleEditor::GKViewModeStyleEditor(QWidget* parent, Qt::WindowFlags flags)
    : GEditor(parent, flags)
    , editedStyle(nullptr)
    , classificationEditor(nullptr)
{
    setupUi(this);
    symbolGroupBox->setEnabled(false);
    removeButton->setEnabled(false);
    widthSize->setValidator(new QIntValidator(widthSize));
    spotSize->setValidator(new QIntValidator(spotSize));
    minScale->setValidator(new QIntValidator(minScale));
    maxScale->setValidator(new QIntValidator(maxScale));
    symbolTable->verticalHeader()->hide();
    symbolTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ramps.append(nullptr);
    connect(
        colorButton, &GColorButton::colorChanged, this, qOverload<>(&GKViewModeStyleEditor::colorChanged));
    connect(opacitySpin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &GKViewModeStyleEditor::opacityChanged);
    multiConditionWidget->setEnableApplyButton(false);
}

GKViewModeStyleEditor::~GKViewModeStyleEditor() = default;

GKModel* GKViewModeStyleEditor::styleModel() const
{
    return editedStyle ? editedStyle->getModel() : workingStyle.getModel();
}

int GKViewModeStyleEditor::currentRangeRow() const
{
    const int row = symbolTable->currentRow();
    return row >= 0 && rowRanges.value(row) ? row : -1;
}

bool GKViewModeStyleEditor::editThis(GView*, GKObject* object)
{
    auto style = dynamic_cast<GKViewModeStyle*>(object);
    if (!style)
        return false;
    GKModel* model = style->getModel();
    GKType* geoType = model ? model->getType(QStringLiteral("GKGeoObject")) : nullptr;
    editedStyle = style;
    setTarget(style);
    workingStyle = *style;

    nameEdit->setText(style->getName());
    eidEdit->setText(style->getExternalId());

    // Types listed by external name; a later type of the same name replaces an earlier one.
    typeMap.clear();
    typeCB->clear();
    QMap<QString, GKType*> byName;
    if (model) {
        for (GKType* type : model->getTypes()) {
            const bool geo = geoType && type->inherits(geoType)
                && !type->getColumns(GKType::eSearchInSuperTypes, false).isEmpty();
            if (geo || type->getName() == QLatin1String("GKCenConnection"))
                byName.insert(type->getExternalName(), type);
        }
    }
    int typeIndex = 0;
    for (GKType* type : qAsConst(byName)) {
        if (type == workingStyle.getTypeOwner())
            typeIndex = typeCB->count();
        typeMap.insert(typeCB->count(), type);
        typeCB->addItem(type->getExternalName());
    }
    typeCB->setCurrentIndex(typeIndex);
    typeChanged(typeIndex);

    const GKMultiCondition condition = workingStyle.getCondition();
    conditionGroupBox->setChecked(!condition.isEmpty());
    if (!condition.isEmpty())
        multiConditionWidget->setMultiCondition(condition);

    const QString unitName = model ? model->distanceName() : QString();
    widthType->clear();
    widthType->addItem(tr("pixels"));
    widthType->addItem(unitName);
    visibilityUnits->setText(unitName);

    rowRanges.clear();
    symbolTable->setRowCount(0);

    setWindowTitle(
        tr("View Style Editor: Type %1, Attribute %2")
            .arg(workingStyle.getTypeOwner() ? workingStyle.getTypeOwner()->getExternalName() : QString(),
                workingStyle.getColumn() ? workingStyle.getColumn()->getExternalName() : QString()));

    precisionSpin->setValue(int(workingStyle.getPrecision()));
    scaleGroupBox->setChecked(workingStyle.isScaleDependand());
    const auto toGui = [model](unsigned int value) {
        const double gui = model ? model->distanceModelToGui(value) : value;
        return QString::number(gui <= 0 ? 0u : unsigned(gui));
    };
    minScale->setText(toGui(workingStyle.getFromScale()));
    maxScale->setText(toGui(workingStyle.getToScale()));

    const bool continuous = workingStyle.getVariableType() == GKViewModeStyle::eContinuous;
    continuousRadio->setChecked(continuous);
    discreteButton->setChecked(!continuous);
    representationCB->setCurrentIndex(int(workingStyle.getStyleType()));
    representationChanged(int(workingStyle.getStyleType()));
    widthType->setCurrentIndex(workingStyle.getUnits() == eGKSizePixels ? 0 : 1);

    if (continuous)
        changeToContinuous();
    else
        changeToDiscrete();
    showRanges();
    setFramesByType();
    selectionChanged();
    setEnabledOK(buttonBox->button(QDialogButtonBox::Ok), true);
    return true;
}

void GKViewModeStyleEditor::typeChanged(int index)
{
    GKType* type = typeMap.value(typeCB->currentIndex() >= 0 ? typeCB->currentIndex() : index);
    columnMap.clear();
    attributeCB->clear();
    spotColumnMap.clear();
    attrSpotCB->clear();
    if (!type)
        return;
    const QVector<GKColumn*> all = type->getColumns(GKType::eSearchInSuperTypes, true);
    QVector<GKColumn*> usable;
    QMap<QString, GKColumn*> byName;
    for (GKColumn* column : all) {
        if (column->getUsableInStyle()) {
            usable.append(column);
            byName.insert(column->getExternalName(), column);
        }
    }
    int selected = 0;
    for (GKColumn* column : qAsConst(byName)) {
        if (column == workingStyle.getColumn())
            selected = attributeCB->count();
        columnMap.insert(attributeCB->count(), column);
        attributeCB->addItem(column->getExternalName());
    }
    if (!byName.isEmpty()) {
        workingStyle.setColumn(type, columnMap.value(selected));
        attributeCB->setCurrentIndex(selected);
    }
    for (GKColumn* column : qAsConst(byName)) {
        spotColumnMap.insert(attrSpotCB->count(), column);
        attrSpotCB->addItem(column->getExternalName());
    }
    multiConditionWidget->setType(type);
    multiConditionWidget->showColumns(usable);
}

void GKViewModeStyleEditor::columnChanged(int index)
{
    GKType* type = typeMap.value(typeCB->currentIndex());
    if (GKColumn* column = columnMap.value(index))
        workingStyle.setColumn(type, column);
}

void GKViewModeStyleEditor::representationChanged(int kind)
{
    workingStyle.setStyleType(GKViewModeStyle::GKViewModeStyleType(qBound(0, kind, 6)));
    if (kind == GKViewModeStyle::eSpot)
        spotTypeChanged(0);
    symbolTable->clearSelection();
    symbolTable->setCurrentCell(-1, -1);
    symbolGroupBox->setEnabled(false);
    removeButton->setEnabled(false);
    const QSignalBlocker blocker(symbolTable);
    for (auto it = rowRanges.cbegin(); it != rowRanges.cend(); ++it)
        getCreateTableItem(it.key(), 0)->setData(Qt::DecorationRole, getRangePicture(0, it.value()));
    widthType->setEnabled(kind == GKViewModeStyle::ePenWidth || kind == GKViewModeStyle::eSpot);
}

void GKViewModeStyleEditor::setFramesByType()
{
    const int kind = int(workingStyle.getStyleType());
    widgetStack->setCurrentIndex(kind >= 0 && kind < widgetStack->count() ? kind : widgetStack->count() - 1);
}

void GKViewModeStyleEditor::setRangeHeader()
{
    const bool continuous = workingStyle.getVariableType() == GKViewModeStyle::eContinuous;
    symbolTable->setHorizontalHeaderItem(1, new QTableWidgetItem(continuous ? tr("Range") : tr("Value")));
}

void GKViewModeStyleEditor::changeToContinuous()
{
    workingStyle.setVariableType(GKViewModeStyle::eContinuous);
    setRangeHeader();
    symbolTable->clearSelection();
    const QSignalBlocker blocker(symbolTable);
    for (auto it = rowRanges.cbegin(); it != rowRanges.cend(); ++it)
        getCreateTableItem(it.key(), 1)
            ->setText(intervalText(it.value()->getLowerBound(), it.value()->getUpperBound()));
}

void GKViewModeStyleEditor::changeToDiscrete()
{
    workingStyle.setVariableType(GKViewModeStyle::eDiscrete);
    setRangeHeader();
    symbolTable->clearSelection();
    const QSignalBlocker blocker(symbolTable);
    for (auto it = rowRanges.cbegin(); it != rowRanges.cend(); ++it)
        getCreateTableItem(it.key(), 1)->setText(valueText(it.value()->getLowerBound()));
}

QString GKViewModeStyleEditor::rangeCellText(const GKViewModeStyleRange* range) const
{
    const GKColumn* column = workingStyle.getColumn();
    if (column && column->getColumnType() == GKColumn::String)
        return range->getPattern().pattern();
    if (workingStyle.getVariableType() == GKViewModeStyle::eContinuous)
        return intervalText(range->getLowerBound(), range->getUpperBound());
    return valueText(range->getLowerBound());
}

QString GKViewModeStyleEditor::labelCellText(const GKViewModeStyleRange* range) const
{
    if (!range->getLabel().isEmpty())
        return range->getLabel();
    const GKColumn* column = workingStyle.getColumn();
    if (column && column->anyEnumString())
        return column->getEnumString(range->getLowerBound());
    return QString();
}

void GKViewModeStyleEditor::setSymbolCell(int row, const QPixmap& picture, const QString& text)
{
    const QSignalBlocker blocker(symbolTable);
    QTableWidgetItem* item = getCreateTableItem(row, 0);
    item->setData(Qt::DecorationRole, picture);
    item->setText(text);
}

void GKViewModeStyleEditor::redrawSymbol(int row)
{
    setSymbolCell(row, getRangePicture(0, rowRanges.value(row)), QString());
}

void GKViewModeStyleEditor::writeRow(int row, const GKViewModeStyleRange* range)
{
    setSymbolCell(row, getRangePicture(0, range), QString());
    const QSignalBlocker blocker(symbolTable);
    getCreateTableItem(row, 1)->setText(rangeCellText(range));
    getCreateTableItem(row, 2)->setText(labelCellText(range));
}

void GKViewModeStyleEditor::showRanges()
{
    const QSignalBlocker blocker(symbolTable);
    symbolTable->setRowCount(0);
    rowRanges.clear();
    setRangeHeader();
    GKModel* model = styleModel();
    const GKColumn* column = workingStyle.getColumn();
    for (GKViewModeStyleRange* range : workingStyle.getRanges()) {
        if (!range)
            continue;
        const int row = symbolTable->rowCount();
        symbolTable->insertRow(row);
        getCreateTableItem(row, 0)->setData(Qt::DecorationRole, getRangePicture(0, range));
        getCreateTableItem(row, 0)->setText(getRangeText(0, range));
        QString rangeText = rangeCellText(range);
        if (column && column->getColumnType() == GKColumn::Object
            && workingStyle.getVariableType() == GKViewModeStyle::eDiscrete) {
            // An object reference names its object by the pattern, else by the id held as value.
            GKObject* found = nullptr;
            if (model) {
                found = model->getCatalog().find(range->getPattern().pattern(), nullptr, Qt::CaseInsensitive);
                if (!found)
                    found = model->getCatalog().find(unsigned(int(range->getLowerBound())));
            }
            rangeText.clear();
            if (found) {
                rangeText = valueText(found->getId());
                range->setLabel(found->getExtendedId());
                range->setBounds(float(found->getId()), range->getUpperBound());
            }
        }
        getCreateTableItem(row, 1)->setText(rangeText);
        getCreateTableItem(row, 2)->setText(labelCellText(range));
        rowRanges.insert(row, range);
    }
}

QTableWidgetItem* GKViewModeStyleEditor::getCreateTableItem(int row, int column)
{
    QTableWidgetItem* item = symbolTable->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        if (column == 0) {
            if (!(item->flags() & Qt::ItemIsEnabled))
                qDebug() << "Antes si";
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (!(item->flags() & Qt::ItemIsEnabled))
                qDebug() << "Despues si";
        }
        symbolTable->setItem(row, column, item);
    }
    return item;
}

void GKViewModeStyleEditor::drawStar(QPainter& painter, float size)
{
    static const double unit[11][2] = { { 0.5, 1 }, { 0.62, 0.62 }, { 1, 0.62 }, { 0.69, 0.38 }, { 0.81, 0 },
        { 0.5, 0.23 }, { 0.19, 0 }, { 0.31, 0.38 }, { 0, 0.62 }, { 0.38, 0.62 }, { 0.5, 1 } };
    const double ox = std::max(1.0, 20.0 - size);
    const double oy = std::max(1.0, 6.0 - size);
    QPolygonF polygon;
    for (const auto& point : unit)
        polygon << QPointF(ox + size * 2 * point[0], oy + size * 2 * (1 - point[1]));
    painter.drawPolygon(polygon);
}

QPixmap GKViewModeStyleEditor::getRangePicture(int, const GKViewModeStyleRange* range) const
{
    QPixmap pixmap(40, 12);
    pixmap.fill(Qt::black);
    if (!range)
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (workingStyle.getStyleType()) {
    case GKViewModeStyle::eColor:
        painter.fillRect(pixmap.rect(), range->getColor());
        break;
    case GKViewModeStyle::ePenWidth:
    case GKViewModeStyle::ePenStyle: {
        painter.fillRect(pixmap.rect(), Qt::white);
        const Qt::PenStyle style = workingStyle.getStyleType() == GKViewModeStyle::ePenStyle
            ? Qt::PenStyle(range->getPenStyle())
            : Qt::SolidLine;
        painter.setPen(QPen(QBrush(Qt::black), range->getSize(), style, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(1, 6, 38, 6);
        break;
    }
    case GKViewModeStyle::eBrushStyle:
        painter.fillRect(pixmap.rect(), Qt::white);
        painter.fillRect(pixmap.rect(), QBrush(Qt::black, Qt::BrushStyle(range->getBrushStyle())));
        break;
    case GKViewModeStyle::eSpot:
        painter.fillRect(pixmap.rect(), Qt::white);
        painter.setBrush(range->getColor());
        painter.setPen(Qt::NoPen);
        if (range->getSpotKind() == 1)
            painter.drawEllipse(QRectF(14, 0, 12, 12));
        else if (range->getSpotKind() == 2)
            drawStar(painter, 6);
        break;
    default:
        break;
    }
    return pixmap;
}

QString GKViewModeStyleEditor::getRangeText(int, const GKViewModeStyleRange* range) const
{
    if (!range || workingStyle.getStyleType() != GKViewModeStyle::eSpot)
        return QString();
    if (range->getSpotKind() == 3)
        return range->getSpotText();
    if (range->getSpotKind() == 5 && range->getSpotColumn())
        return range->getSpotColumn()->getExternalName();
    return QString();
}

QString GKViewModeStyleEditor::widthText(unsigned int width) const
{
    GKModel* model = styleModel();
    if (widthType->currentIndex() == 1 && model)
        return QString::number(model->distanceModelToGui(width), 'g', 6);
    return QString::number(width);
}

unsigned int GKViewModeStyleEditor::readWidth(const QString& text) const
{
    GKModel* model = styleModel();
    if (widthType->currentIndex() == 1 && model)
        return roundAway(model->distanceGuiToModel(text.toDouble()));
    return text.toUInt();
}

void GKViewModeStyleEditor::selectionChanged()
{
    const int row = currentRangeRow();
    symbolGroupBox->setEnabled(row >= 0);
    removeButton->setEnabled(row >= 0);
    if (row < 0)
        return;
    GKViewModeStyleRange* range = rowRanges.value(row);
    labelEdit->show();
    switch (workingStyle.getStyleType()) {
    case GKViewModeStyle::eColor:
        colorButton->setColor(range->getColor());
        break;
    case GKViewModeStyle::ePenStyle:
        for (int i = 0; i < lineStyle->count(); ++i)
            if (penStyleOfIndex(i) == range->getPenStyle())
                lineStyle->setCurrentIndex(i);
        break;
    case GKViewModeStyle::eBrushStyle:
        for (int i = 0; i < brushStyle->count(); ++i)
            if (brushStyleOfIndex(i) == range->getBrushStyle())
                brushStyle->setCurrentIndex(i);
        break;
    case GKViewModeStyle::eSpot: {
        showedLabel->setEnabled(false);
        labelEdit->setEnabled(false);
        spotLabelStacked->setCurrentIndex(0);
        {
            const QSignalBlocker blocker(spotSize);
            spotSize->setText(widthText(unsigned(range->getSize())));
        }
        const int kind = range->getSpotKind();
        spotCB->setCurrentIndex(indexOfSpotType(kind));
        if (kind == 3) {
            showedLabel->setEnabled(true);
            showedLabel->setText(tr("Showed Label:"));
            labelEdit->setEnabled(true);
            const QSignalBlocker blocker(labelEdit);
            labelEdit->setText(range->getSpotText());
            setSymbolCell(row, QPixmap(), range->getSpotText());
        } else if (kind == 5) {
            showedLabel->setEnabled(true);
            showedLabel->setText(tr("Showed Attribute:"));
            spotLabelStacked->setCurrentIndex(1);
            int index = 0;
            for (auto it = spotColumnMap.cbegin(); it != spotColumnMap.cend(); ++it)
                if (it.value() == range->getSpotColumn())
                    index = it.key();
            attrSpotCB->setCurrentIndex(index);
            setSymbolCell(row, QPixmap(), attrSpotCB->itemText(index));
        } else {
            redrawSymbol(row);
        }
        break;
    }
    case GKViewModeStyle::ePenWidth: {
        const QSignalBlocker blocker(widthSize);
        widthSize->setText(widthText(unsigned(range->getSize())));
        break;
    }
    case GKViewModeStyle::eColorOpacity: {
        const QSignalBlocker blocker(opacitySpin);
        opacitySpin->setValue(range->getOpacity());
        break;
    }
    default:
        break;
    }
}

void GKViewModeStyleEditor::colorChanged()
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setColor(colorButton->getColor());
    redrawSymbol(row);
}

void GKViewModeStyleEditor::brushStyleChanged(int index)
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setBrushStyle(brushStyleOfIndex(index));
    redrawSymbol(row);
}

void GKViewModeStyleEditor::lineStyleChanged(int index)
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setPenStyle(penStyleOfIndex(index));
    redrawSymbol(row);
}

void GKViewModeStyleEditor::penWidthChanged(const QString& text)
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setSize(int(readWidth(text)));
    redrawSymbol(row);
}

void GKViewModeStyleEditor::spotWidthChanged(const QString& text)
{
    penWidthChanged(text);
}

void GKViewModeStyleEditor::opacityChanged(double value)
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setOpacity(float(value));
    setSymbolCell(row, QPixmap(), QString::number(value, 'g', 6));
}

void GKViewModeStyleEditor::spotLabelChanged(const QString& text)
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setSpotText(text);
    setSymbolCell(row, QPixmap(), text);
}

void GKViewModeStyleEditor::spotAttrChanged(int index)
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setSpotColumn(spotColumnMap.value(index));
    const QSignalBlocker blocker(symbolTable);
    getCreateTableItem(row, 0)->setText(attrSpotCB->itemText(index));
}

void GKViewModeStyleEditor::spotTypeChanged(int index)
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    rowRanges.value(row)->setSpotKind(spotTypeOfIndex(index));
    selectionChanged();
}

void GKViewModeStyleEditor::symbolChanged(int row, int column)
{
    GKViewModeStyleRange* range = row >= 0 ? rowRanges.value(row) : nullptr;
    if (!range)
        return;
    const QString text = symbolTable->item(row, column) ? symbolTable->item(row, column)->text() : QString();
    if (column == 2) {
        range->setLabel(text);
        return;
    }
    if (column != 1)
        return;
    const GKColumn* attribute = workingStyle.getColumn();
    const QSignalBlocker blocker(symbolTable);
    if (attribute && attribute->getColumnType() == GKColumn::String) {
        range->setPattern(QRegExp(text));
    } else if (workingStyle.getVariableType() == GKViewModeStyle::eDiscrete) {
        const float value = float(text.trimmed().toDouble());
        range->setBounds(value, value);
        getCreateTableItem(row, 1)->setText(valueText(value));
    } else {
        const GKViewModeStyleRange* above = row > 0 ? rowRanges.value(row - 1) : nullptr;
        double from = 0, to = 0;
        parseInterval(text, above ? above->getUpperBound() : 0.0, from, to);
        range->setBounds(float(from), float(to));
        getCreateTableItem(row, 1)->setText(intervalText(range->getLowerBound(), range->getUpperBound()));
    }
}

void GKViewModeStyleEditor::newSymbol()
{
    newSymbol(-1, -1, QString(), QColor(), 32, QString());
}

GKViewModeStyleRange* GKViewModeStyleEditor::newSymbol(float from, float to, const QString& pattern,
    const QColor& color, unsigned int width, const QString& label)
{
    if (!workingStyle.getColumn())
        return nullptr;
    if (from == -1 && to == -1) {
        from = 0;
        to = 10;
        const int rows = symbolTable->rowCount();
        if (rows > 0 && continuousRadio->isChecked()) {
            if (const GKViewModeStyleRange* last = rowRanges.value(rows - 1)) {
                from = last->getUpperBound();
                to = from + (last->getUpperBound() - last->getLowerBound());
            }
        }
    }
    auto range = new GKViewModeStyleRange();
    range->setBounds(from, to);
    range->setPattern(QRegExp(pattern));
    range->setColor(color);
    range->setSize(int(width));
    range->setLabel(label);
    workingStyle.addRange(range);
    const int row = symbolTable->rowCount();
    {
        const QSignalBlocker blocker(symbolTable);
        symbolTable->insertRow(row);
    }
    writeRow(row, range);
    rowRanges.insert(row, range);
    return range;
}

void GKViewModeStyleEditor::setSymbol(
    int row, float from, float to, const QString& pattern, const QColor& color, unsigned int width)
{
    GKViewModeStyleRange* range = rowRanges.value(row);
    if (row < 0 || row >= symbolTable->rowCount() || !range)
        return;
    range->setBounds(from, to);
    range->setPattern(QRegExp(pattern));
    if (&color != &keepColor)
        range->setColor(color);
    range->setSize(int(width));
    writeRow(row, range);
}

void GKViewModeStyleEditor::deleteSymbol()
{
    const int row = currentRangeRow();
    if (row < 0)
        return;
    workingStyle.removeRange(rowRanges.value(row));
    symbolTable->clearSelection();
    const int rows = symbolTable->rowCount();
    for (int r = row; r + 1 < rows; ++r)
        rowRanges.insert(r, rowRanges.value(r + 1));
    rowRanges.remove(rows - 1);
    {
        const QSignalBlocker blocker(symbolTable);
        symbolTable->removeRow(row);
    }
    if (symbolTable->rowCount() == 0) {
        symbolTable->setCurrentCell(-1, -1);
        symbolGroupBox->setEnabled(false);
        removeButton->setEnabled(false);
    } else {
        symbolTable->selectRow(std::min(row, symbolTable->rowCount() - 1));
    }
}

void GKViewModeStyleEditor::autoRanges() { }

void GKViewModeStyleEditor::applyColorRamp() { }

void GKViewModeStyleEditor::accept()
{
    GKModel* model = styleModel();
    QVector<GKViewMode*> modes;
    if (model) {
        if (GKType* modeType = model->getType(QStringLiteral("GKViewMode")))
            for (const GKCatalog::ObjectMap* map : model->getCatalog().getUsedSubTypesFromType(modeType))
                for (GKObject* object : *map)
                    if (auto mode = dynamic_cast<GKViewMode*>(object))
                        modes.append(mode);
    }
    startClosing();
    symbolTable->setEnabled(false);

    workingStyle.setUnits(widthType->currentIndex() == 0 ? eGKSizePixels : eGKSizeMeters);
    workingStyle.setPrecision(unsigned(precisionSpin->value()));
    workingStyle.setScaleDependand(scaleGroupBox->isChecked());
    const auto scale = [model](const QString& text) {
        const double value = text.toDouble();
        return roundAway(model ? model->distanceGuiToModel(value) : value);
    };
    workingStyle.setDrawScale(scale(minScale->text()), scale(maxScale->text()));
    workingStyle.sortRanges();

    if (auto style = dynamic_cast<GKViewModeStyle*>(editedStyle)) {
        *style = workingStyle;
        style->setName(nameEdit->text());
        style->setExternalId(eidEdit->text());
        for (GKViewMode* mode : qAsConst(modes))
            if (mode->isStyleInThisMode(style))
                mode->calculateUsedStylesAndTypes();
        style->setCondition(conditionGroupBox->isChecked() ? multiConditionWidget->createMultiCondition(model)
                                                           : GKMultiCondition());
    }
    if (getGui())
        getGui()->refreshLegend();
    GEditor::accept();
}

void GKViewModeStyleEditor::reject()
{
    GEditor::reject();
}

QDialog* GKViewModeStyleEditorFactory(QWidget* parent, GKModel*, bool* modal)
{
    if (modal)
        *modal = false;
    auto editor = new GKViewModeStyleEditor(parent, Qt::Dialog);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor;
}
