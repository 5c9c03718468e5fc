#include "gui/viewmodes/GKViewModeDialog.h"

#include "gui/mainwindow/GGui.h"
#include "gui/viewmodes/GKViewModeStyleEditor.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"

#include <QPushButton>
#include <QTreeWidgetItem>

GKViewModeItem::GKViewModeItem()
    : modelMode(nullptr)
{
}

GKViewModeItem::GKViewModeItem(GKViewMode* source)
    : modelMode(source)
{
    if (source)
        mode = *source;
}

GKViewModeItem::GKViewModeItem(const GKViewModeItem& other)
    : modelMode(other.modelMode)
{
    mode = other.mode;
}

GKViewModeItem& GKViewModeItem::operator=(const GKViewModeItem& other)
{
    mode.removeAllStyles();
    mode = other.mode;
    modelMode = other.modelMode;
    return *this;
}

GKViewModeStyleListItem::GKViewModeStyleListItem()
    : modelStyle(nullptr)
{
}

GKViewModeStyleListItem::GKViewModeStyleListItem(GKViewModeStyle* source)
    : modelStyle(source)
{
    if (source)
        style = *source;
}

GKViewModeStyleListItem::GKViewModeStyleListItem(const GKViewModeStyleListItem& other)
    : modelStyle(other.modelStyle)
{
    style = other.style;
}

GKViewModeStyleListItem& GKViewModeStyleListItem::operator=(const GKViewModeStyleListItem& other)
{
    style = other.style;
    modelStyle = other.modelStyle;
    return *this;
}

GKViewModeDialog::GKViewModeDialog(QWidget* parent, Qt::WindowFlags flags)
    : GEditor(parent, flags)
    , modeItem(nullptr)
{
    setupUi(this);
}

GKViewModeDialog::~GKViewModeDialog()
{
    clearStylesAndModes();
}

GKModel* GKViewModeDialog::modeModel() const
{
    return modeItem && modeItem->modelMode ? modeItem->modelMode->getModel() : nullptr;
}

QString GKViewModeDialog::getRepresentationName(const GKViewModeStyle* style)
{
    switch (style ? int(style->getStyleType()) : -1) {
    case GKViewModeStyle::eColor:
        return tr("Color");
    case GKViewModeStyle::ePenWidth:
        return tr("Pen Width");
    case GKViewModeStyle::ePenStyle:
        return tr("Pen Style");
    case GKViewModeStyle::eBrushStyle:
        return tr("Brush Style");
    case GKViewModeStyle::eSpot:
        return tr("Spot");
    case GKViewModeStyle::eHide:
        return tr("Hide");
    case GKViewModeStyle::eColorOpacity:
        return tr("Opacity");
    default:
        return QString();
    }
}

GKViewModeStyleListItem* GKViewModeDialog::getDialogStyleFromModel(const GKViewModeStyle* style) const
{
    for (GKViewModeStyleListItem* item : styleItems)
        if (style && item->modelStyle == style)
            return item;
    return nullptr;
}

GKViewModeStyleListItem* GKViewModeDialog::itemOfCopy(const GKViewModeStyle* copy) const
{
    for (GKViewModeStyleListItem* item : styleItems)
        if (&item->style == copy)
            return item;
    return nullptr;
}

GKViewModeStyle* GKViewModeDialog::getStyleModelFromDialog(const GKViewModeStyle* copy) const
{
    const GKViewModeStyleListItem* item = itemOfCopy(copy);
    return item ? item->modelStyle : nullptr;
}

void GKViewModeDialog::clearStylesAndModes()
{
    if (modeItem)
        modeItem->mode.removeAllStyles();
    qDeleteAll(styleItems);
    styleItems.clear();
    removedStyles.clear();
    availableItems.clear();
    usedItems.clear();
    delete modeItem;
    modeItem = nullptr;
}

bool GKViewModeDialog::editThis(GView*, GKObject* object)
{
    auto mode = dynamic_cast<GKViewMode*>(object);
    if (!mode)
        return false;
    GKModel* model = mode->getModel();
    QVector<const GKCatalog::ObjectMap*> maps;
    if (model)
        if (GKType* styleType = model->getType(QStringLiteral("GKViewModeStyle")))
            maps = model->getCatalog().getUsedSubTypesFromType(styleType);
    clearStylesAndModes();
    setTarget(mode);

    nameEdit->setText(mode->getName());
    eidEdit->setText(mode->getExternalId());
    drawBeforeCheck->setChecked(mode->getDrawSpotsBeforeObjects());
    sortCheck->setChecked(mode->getSortStyle() != nullptr);
    sortTypeCB->setCurrentIndex(mode->sortAscending() ? 0 : 1);
    availableStylesList->clear();
    usedStylesList->clear();

    for (const GKCatalog::ObjectMap* map : qAsConst(maps))
        for (GKObject* each : *map)
            if (auto style = dynamic_cast<GKViewModeStyle*>(each))
                if (!style->isHidden())
                    styleItems.append(new GKViewModeStyleListItem(style));

    modeItem = new GKViewModeItem(mode);
    modeItem->mode.removeAllStyles();
    for (GKViewModeStyle* style : mode->getStyles())
        if (GKViewModeStyleListItem* item = getDialogStyleFromModel(style))
            modeItem->mode.addStyle(&item->style);

    setMode();
    setEnables();
    setEnabledOK(buttonBox->button(QDialogButtonBox::Ok), true);
    for (int column = 0; column < 4; ++column) {
        availableStylesList->resizeColumnToContents(column);
        usedStylesList->resizeColumnToContents(column);
    }
    return true;
}

void GKViewModeDialog::showRow(QTreeWidgetItem* row, const GKViewModeStyleListItem* item) const
{
    const GKViewModeStyle& style = item->style;
    row->setText(0, style.getName());
    row->setText(1, style.getTypeOwner() ? style.getTypeOwner()->getExternalName() : tr("none"));
    row->setText(2, style.getColumn() ? style.getColumn()->getExternalName() : tr("none"));
    row->setText(3, getRepresentationName(&style));
}

void GKViewModeDialog::setMode()
{
    availableStylesList->clear();
    usedStylesList->clear();
    sortAttrCB->clear();
    availableItems.clear();
    usedItems.clear();
    if (!modeItem)
        return;
    GKViewMode& working = modeItem->mode;
    int sortIndex = -1;
    for (GKViewModeStyleListItem* item : qAsConst(styleItems)) {
        if (working.isStyleInThisMode(&item->style)) {
            auto row = new QTreeWidgetItem(usedStylesList);
            showRow(row, item);
            usedItems.insert(row, item);
            sortAttrCB->addItem(
                item->style.getName(), QVariant::fromValue(static_cast<void*>(item->modelStyle)));
            if (item->modelStyle && modeItem->modelMode
                && item->modelStyle == modeItem->modelMode->getSortStyle())
                sortIndex = sortAttrCB->count() - 1;
        } else {
            auto row = new QTreeWidgetItem(availableStylesList);
            showRow(row, item);
            availableItems.insert(row, item);
        }
    }
    setEnables();
    if (sortIndex >= 0)
        sortAttrCB->setCurrentIndex(sortIndex);
}

void GKViewModeDialog::setEnables()
{
    useStyleButton->setEnabled(!availableStylesList->selectedItems().isEmpty());
    notUseStyleButton->setEnabled(!usedStylesList->selectedItems().isEmpty());
}

void GKViewModeDialog::unusedStylesSelectionChanged()
{
    setEnables();
}

void GKViewModeDialog::usedStylesSelectionChanged()
{
    setEnables();
}

void GKViewModeDialog::useStyle()
{
    if (!modeItem)
        return;
    // In the order of the rows, not of the clicks.
    for (int i = 0; i < availableStylesList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = availableStylesList->topLevelItem(i);
        if (row->isSelected())
            if (GKViewModeStyleListItem* item = availableItems.value(row))
                modeItem->mode.addStyle(&item->style);
    }
    setMode();
}

void GKViewModeDialog::unUseStyle()
{
    if (!modeItem)
        return;
    for (QTreeWidgetItem* row : usedStylesList->selectedItems())
        if (GKViewModeStyleListItem* item = usedItems.value(row))
            modeItem->mode.removeStyle(&item->style);
    setMode();
}

void GKViewModeDialog::editStyle(QTreeWidgetItem* row, GKViewModeStyleListItem* item)
{
    auto editor = new GKViewModeStyleEditor(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setGui(getGui());
    editor->editThis(getView(), &item->style);
    if (editor->exec() == QDialog::Accepted)
        showRow(row, item);
}

void GKViewModeDialog::editAvailableStyle()
{
    const QList<QTreeWidgetItem*> rows = availableStylesList->selectedItems();
    if (!rows.isEmpty())
        if (GKViewModeStyleListItem* item = availableItems.value(rows.first()))
            editStyle(rows.first(), item);
}

void GKViewModeDialog::editUsedStyle()
{
    const QList<QTreeWidgetItem*> rows = usedStylesList->selectedItems();
    if (!rows.isEmpty())
        if (GKViewModeStyleListItem* item = usedItems.value(rows.first()))
            editStyle(rows.first(), item);
}

void GKViewModeDialog::addSymbol()
{
    styleItems.append(new GKViewModeStyleListItem());
    setMode();
}

void GKViewModeDialog::duplicateSymbol()
{
    const QList<QTreeWidgetItem*> rows = availableStylesList->selectedItems();
    GKViewModeStyleListItem* source = rows.isEmpty() ? nullptr : availableItems.value(rows.first());
    if (!source)
        return;
    auto copy = new GKViewModeStyleListItem();
    copy->style = source->style;
    styleItems.append(copy);
    setMode();
}

void GKViewModeDialog::removeSymbol()
{
    const QList<QTreeWidgetItem*> rows = availableStylesList->selectedItems();
    GKViewModeStyleListItem* item = rows.isEmpty() ? nullptr : availableItems.value(rows.first());
    if (!item)
        return;
    styleItems.removeAll(item);
    if (item->modelStyle)
        removedStyles.append(item->modelStyle);
    delete item;
    // The rows and the sort list follow the copies left.
    setMode();
}

void GKViewModeDialog::storeStyles()
{
    GKModel* model = modeModel();
    if (!model)
        return;
    GKGeoModel& geoModel = model->getGeoModel();
    for (GKViewModeStyle* style : qAsConst(removedStyles)) {
        // Other modes may still use the style: none keeps a pointer to it once it is deleted.
        if (GKType* modeType = model->getType(QStringLiteral("GKViewMode"))) {
            for (const GKCatalog::ObjectMap* map : model->getCatalog().getUsedSubTypesFromType(modeType)) {
                for (GKObject* each : *map) {
                    auto mode = dynamic_cast<GKViewMode*>(each);
                    if (!mode)
                        continue;
                    if (mode->getSortStyle() == style)
                        mode->setSort(mode->sortAscending(), nullptr);
                    mode->removeStyle(style);
                }
            }
        }
        geoModel.removeStyle(style);
        delete style;
    }
    removedStyles.clear();
    for (GKViewModeStyleListItem* item : qAsConst(styleItems)) {
        if (item->modelStyle)
            continue;
        item->modelStyle = dynamic_cast<GKViewModeStyle*>(
            GKSystem::newObject(QStringLiteral("GKViewModeStyle"), model, -1, true));
        if (item->modelStyle)
            geoModel.addStyle(item->modelStyle);
    }
    for (GKViewModeStyleListItem* item : qAsConst(styleItems))
        if (item->modelStyle)
            *item->modelStyle = item->style;
}

void GKViewModeDialog::storeModes()
{
    GKViewMode* modelMode = modeItem ? modeItem->modelMode : nullptr;
    if (!modelMode)
        return;
    modeItem->mode.setName(nameEdit->text());
    modelMode->setExternalId(eidEdit->text());
    modelMode->setDrawSpotsBeforeObjects(drawBeforeCheck->isChecked());
    if (sortCheck->isChecked() && sortAttrCB->count() > 0) {
        auto copy = static_cast<GKViewModeStyle*>(sortAttrCB->currentData().value<void*>());
        // A style made in the dialog has its model style only now.
        if (!copy) {
            int entry = 0;
            for (GKViewModeStyleListItem* item : qAsConst(styleItems)) {
                if (!modeItem->mode.isStyleInThisMode(&item->style))
                    continue;
                if (entry++ == sortAttrCB->currentIndex())
                    copy = item->modelStyle;
            }
        }
        modelMode->setSort(sortTypeCB->currentIndex() == 0, copy);
    } else {
        modelMode->setSort(true, nullptr);
    }
    setCorrectStylesInMode(&modeItem->mode, modelMode);
}

void GKViewModeDialog::setCorrectStylesInMode(GKViewMode* working, GKViewMode* modelMode)
{
    modelMode->setName(working->getName());
    modelMode->removeAllStyles();
    for (GKViewModeStyle* copy : working->getStyles())
        if (GKViewModeStyle* style = getStyleModelFromDialog(copy))
            modelMode->addStyle(style);
}

void GKViewModeDialog::accept()
{
    startClosing();
    QDialog::done(QDialog::Accepted);
    storeStyles();
    storeModes();
    clearStylesAndModes();
    if (getGui())
        getGui()->refreshLegend();
    GEditor::accept();
}

void GKViewModeDialog::reject()
{
    clearStylesAndModes();
    GEditor::reject();
}

QDialog* GKViewModeEditorFactory(QWidget* parent, GKModel*, bool* modal)
{
    if (modal)
        *modal = false;
    auto dialog = new GKViewModeDialog(parent, Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}
