#include "gui/timeseries/GKSingleTimeSeriesSelectorWidget.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QIcon>
#include <QMap>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

namespace {
const QLatin1String sourceMark("SRC");

GKObject* originatorOf(const QComboBox* list)
{
    return list->currentIndex() < 0 ? nullptr : static_cast<GKObject*>(list->currentData().value<void*>());
}

unsigned int idOf(const QComboBox* list)
{
    return list->currentIndex() < 0 ? 0u : list->currentData().toUInt();
}

QString elementText(const QDomElement& element)
{
    const QDomNode first = element.firstChild();
    return first.isNull() ? QString() : first.nodeValue();
}

void addTextElement(QDomDocument& document, QDomElement& parent, const QString& name, const QString& text)
{
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}
} // namespace

GKSingleTimeSeriesSelectorWidget::GKSingleTimeSeriesSelectorWidget(QWidget* parent)
    : QWidget(parent)
    , xValuesEnabled(false)
    , lockButtonsShown(false)
    , object(nullptr)
    , xValueCount(0)
    , yValueCount(0)
    , xColumn(nullptr)
    , yColumn(nullptr)
{
    setupUi(this);
    for (QWidget* widget : { static_cast<QWidget*>(xLabel), static_cast<QWidget*>(xFrame),
             static_cast<QWidget*>(xLegendLabel), static_cast<QWidget*>(xLegendEdit) })
        widget->hide();
    for (QComboBox* list : { yObject1CB, yObject2CB, xObject1CB, xObject2CB })
        list->hide();
    connect(addButton, &QToolButton::clicked, this, &GKSingleTimeSeriesSelectorWidget::addLinePressed);
    connect(removeButton, &QToolButton::clicked, this, &GKSingleTimeSeriesSelectorWidget::removeLinePressed);
    const auto activated = qOverload<int>(&QComboBox::activated);
    connect(yValueCB, activated, this, &GKSingleTimeSeriesSelectorWidget::valueChanged);
    connect(ySubValueCB, activated, this, &GKSingleTimeSeriesSelectorWidget::subValueChanged);
    connect(yOriginatorCB, activated, this, &GKSingleTimeSeriesSelectorWidget::originatorChanged);
    connect(xValueCB, activated, this, &GKSingleTimeSeriesSelectorWidget::xValueChanged);
    connect(xSubValueCB, activated, this, &GKSingleTimeSeriesSelectorWidget::xSubValueChanged);
    connect(xOriginatorCB, activated, this, &GKSingleTimeSeriesSelectorWidget::xOriginatorChanged);
    connect(yObject1CB, activated, this, &GKSingleTimeSeriesSelectorWidget::subObjectChangedSlot);
    connect(xObject1CB, activated, this, &GKSingleTimeSeriesSelectorWidget::subObjectChangedSlot);
}

GKSingleTimeSeriesSelectorWidget::~GKSingleTimeSeriesSelectorWidget() = default;

GKSingleTimeSeriesSelectorWidget::Side GKSingleTimeSeriesSelectorWidget::side(int number) const
{
    if (number == 0)
        return { yValueCB, ySubValueCB, yOriginatorCB, yObject1CB, yObject2CB, yLegendEdit };
    return { xValueCB, xSubValueCB, xOriginatorCB, xObject1CB, xObject2CB, xLegendEdit };
}

QVector<GKColumn*> GKSingleTimeSeriesSelectorWidget::candidates() const
{
    if (!object || !object->getType())
        return {};
    return object->getType()->getColumns(GKType::eSearchInSuperTypes, true);
}

bool GKSingleTimeSeriesSelectorWidget::validColumn(GKObject* target, GKColumn* column) const
{
    if (!column || !target || column->getColumnType() != GKColumn::TimeSerie)
        return false;
    const GKTimeSerie* serie = target->getDataValueTS(column);
    if (!serie)
        return false;
    if (!serie->getDescription()) {
        if (serie->size() > 0)
            qDebug("GKSingleTimeSeriesSelectorWidget::validColumn NO DESCRIPTION %s",
                column->getName().toLocal8Bit().constData());
        return false;
    }
    return serie->hasAnyData();
}

void GKSingleTimeSeriesSelectorWidget::setObject(GKObject* value)
{
    object = value;
    internalUpdate(false);
    updateLabel(0);
    if (xValuesEnabled)
        updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::update()
{
    internalUpdate(true);
}

void GKSingleTimeSeriesSelectorWidget::internalUpdate(bool onlyIfChanged)
{
    QVector<GKObject*> listed;
    for (int i = 0; i < yOriginatorCB->count(); ++i)
        listed.append(static_cast<GKObject*>(yOriginatorCB->itemData(i).value<void*>()));
    bool sources = false;
    QMap<unsigned int, GKObject*> originators;
    if (object) {
        for (GKColumn* column : candidates()) {
            if (!validColumn(object, column))
                continue;
            GKObject* originator = column->getOriginator();
            if (!originator)
                continue;
            if (column->getName().contains(sourceMark))
                sources = true;
            originators.insert(originator->getId(), originator);
        }
        if (onlyIfChanged && listed.size() == originators.size() + (sources ? 1 : 0)) {
            bool same = true;
            for (GKObject* originator : qAsConst(originators))
                same = same && listed.contains(originator);
            if (same)
                return;
        }
    }
    for (QComboBox* list : { yValueCB, ySubValueCB, yOriginatorCB, xValueCB, xSubValueCB, xOriginatorCB }) {
        const QSignalBlocker blocker(list);
        list->clear();
    }
    for (QComboBox* list : { yOriginatorCB, xOriginatorCB }) {
        const QSignalBlocker blocker(list);
        if (sources)
            list->addItem(QIcon(), tr("SRC"), QVariant::fromValue(static_cast<void*>(nullptr)));
        for (GKObject* originator : qAsConst(originators))
            list->addItem(
                QIcon(), originator->getExtendedId(), QVariant::fromValue(static_cast<void*>(originator)));
    }
    fillValues(0);
}

void GKSingleTimeSeriesSelectorWidget::fillValues(int sideNumber)
{
    const Side lists = side(sideNumber);
    const QString value = lists.value->currentText();
    const QString subValue = lists.subValue->currentText();
    const QSignalBlocker valueBlocker(lists.value);
    const QSignalBlocker subValueBlocker(lists.subValue);
    lists.value->clear();
    lists.subValue->clear();
    if (!object)
        return;
    GKObject* originator = originatorOf(lists.originator);
    QSet<QString> values;
    QSet<QString> subValues;
    QStringList captions;
    for (GKColumn* column : candidates()) {
        if (!validColumn(object, column))
            continue;
        const bool accepted
            = originator ? column->getOriginator() == originator : column->getRealColumn() != nullptr;
        if (!accepted)
            continue;
        const QStringList& names = column->getContentName();
        if (names.size() == 1) {
            values.insert(names.at(0));
            subValues.insert(QString());
        } else if (names.size() >= 2) {
            values.insert(names.at(0));
            subValues.insert(names.at(1));
        }
        if (captions.isEmpty() && !column->getContentNameDescription().isEmpty())
            captions = column->getContentNameDescription();
    }
    QStringList valueList = values.values();
    std::sort(valueList.begin(), valueList.end());
    QStringList subValueList = subValues.values();
    std::sort(subValueList.begin(), subValueList.end(),
        [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    lists.value->addItems(valueList);
    lists.subValue->addItems(subValueList);
    const int valueIndex = lists.value->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lists.value->setCurrentIndex(valueIndex >= 0 ? valueIndex : 0);
    const int subValueIndex = lists.subValue->findText(subValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lists.subValue->setCurrentIndex(subValueIndex >= 0 ? subValueIndex : 0);
    if (captions.size() >= 1)
        lock1CB->setText(tr("Lock %1").arg(captions.at(0)));
    if (captions.size() >= 2)
        lock2CB->setText(tr("Lock %1").arg(captions.at(1)));
    lock3CB->setText(tr("Lock Data Origin"));
}

GKColumn* GKSingleTimeSeriesSelectorWidget::findColumn(int sideNumber) const
{
    if (!object || (sideNumber == 1 && !xValuesEnabled))
        return nullptr;
    const Side lists = side(sideNumber);
    const QString value = lists.value->currentText();
    const QString subValue = lists.subValue->currentText();
    GKObject* originator = originatorOf(lists.originator);
    GKColumn* match = nullptr;
    for (GKColumn* column : candidates()) {
        if (!validColumn(object, column))
            continue;
        if (originator ? column->getOriginator() != originator : !column->getName().contains(sourceMark))
            continue;
        const QStringList& names = column->getContentName();
        if ((names.size() == 1 && names.at(0) == value && subValue.isEmpty())
            || (names.size() >= 2 && names.at(0) == value && names.at(1) == subValue)) {
            match = column;
            break;
        }
    }
    GKTimeSerie* serie = match ? object->getDataValueTS(match) : nullptr;
    if (serie && serie->getDescription() && serie->getDescription()->getNumberOfObjects() >= 1) {
        const unsigned int first = idOf(lists.object1);
        const unsigned int second
            = serie->getDescription()->getNumberOfObjects() >= 2 ? idOf(lists.object2) : 0u;
        match = getSameColumn(object, match, serie, first, second);
    }
    return match;
}

GKColumn* GKSingleTimeSeriesSelectorWidget::getYColumn() const
{
    yColumn = findColumn(0);
    return yColumn;
}

GKColumn* GKSingleTimeSeriesSelectorWidget::getXColumn() const
{
    xColumn = findColumn(1);
    return xColumn;
}

GKColumn* GKSingleTimeSeriesSelectorWidget::getSameColumn(
    GKObject* target, GKColumn* column, GKTimeSerie* serie, unsigned int first, unsigned int second) const
{
    const GKTSDescription* description = serie->getDescription();
    QVector<unsigned int> wanted;
    if (description->getNumberOfObjects() >= 1)
        wanted.append(first);
    if (description->getNumberOfObjects() >= 2)
        wanted.append(second);
    for (GKColumn* other : candidates()) {
        if (other == column || !validColumn(target, other)
            || other->getOriginator() != column->getOriginator()
            || other->getExternalName() != column->getExternalName())
            continue;
        const GKTimeSerie* otherSerie = target->getDataValueTS(other);
        if (otherSerie && otherSerie->getDescription() == description
            && otherSerie->getMultiObjects() == wanted)
            return other;
    }
    return column;
}

QVector<unsigned int> GKSingleTimeSeriesSelectorWidget::getObjectsInMultiTS(
    GKObject* target, const GKTSDescription* description) const
{
    QSet<unsigned int> ids;
    for (GKColumn* column : candidates()) {
        if (!validColumn(target, column))
            continue;
        const GKTimeSerie* serie = target->getDataValueTS(column);
        if (serie->getDescription() == description && !serie->getMultiObjects().isEmpty())
            ids.insert(serie->getMultiObjects().first());
    }
    return QVector<unsigned int>(ids.begin(), ids.end());
}

QVector<unsigned int> GKSingleTimeSeriesSelectorWidget::getOthersObjectsInMultiTS(
    GKObject* target, unsigned int first, const GKTSDescription* description) const
{
    QSet<unsigned int> ids;
    for (GKColumn* column : candidates()) {
        if (!validColumn(target, column))
            continue;
        const GKTimeSerie* serie = target->getDataValueTS(column);
        const QVector<unsigned int>& objects = serie->getMultiObjects();
        if (serie->getDescription() == description && objects.size() > 1 && objects.first() == first)
            ids.insert(objects.at(1));
    }
    return QVector<unsigned int>(ids.begin(), ids.end());
}

namespace {
// One entry per object id: its extended id when the model knows it, else the number.
void fillObjectList(QComboBox* list, const QVector<unsigned int>& ids, const GKTSDescription* description,
    const GKModel* model)
{
    for (unsigned int id : ids) {
        GKObject* found
            = description->areObjectsGKObjects() && model ? model->getCatalog().find(id) : nullptr;
        list->addItem(QIcon(), found ? found->getExtendedId() : QString::number(id), id);
    }
}

void selectId(QComboBox* list, unsigned int id)
{
    const int index = list->findData(id);
    list->setCurrentIndex(index >= 0 ? index : 0);
}
} // namespace

void GKSingleTimeSeriesSelectorWidget::subObjectChanged(QComboBox* list)
{
    QComboBox* second = nullptr;
    GKColumn* column = nullptr;
    if (list == yObject1CB) {
        column = getYColumn();
        second = yObject2CB;
    } else if (list == xObject1CB) {
        column = getXColumn();
        second = xObject2CB;
    } else {
        return;
    }
    if (!validColumn(object, column))
        return;
    const GKTimeSerie* serie = object->getDataValueTS(column);
    const GKTSDescription* description = serie->getDescription();
    if (description->getTypeName().isEmpty() || description->getNumberOfObjects() <= 1)
        return;
    const unsigned int first = idOf(list);
    const unsigned int remembered = idOf(second);
    const QSignalBlocker blocker(second);
    second->clear();
    fillObjectList(
        second, getOthersObjectsInMultiTS(object, first, description), description, object->getModel());
    selectId(second, remembered);
}

void GKSingleTimeSeriesSelectorWidget::updateLabel(int sideNumber)
{
    const Side lists = side(sideNumber);
    fillValues(sideNumber);
    GKColumn* column = findColumn(sideNumber);
    if (sideNumber == 0)
        yColumn = column;
    else
        xColumn = column;
    QString text;
    if (validColumn(object, column)) {
        const GKTimeSerie* serie = object->getDataValueTS(column);
        const GKTSDescription* description = serie->getDescription();
        if (description->getTypeName().isEmpty()) {
            text = tr("Value");
        } else {
            const QStringList& names = column->getContentName();
            if (names.isEmpty()) {
                text = column->getExternalName();
            } else {
                const QString unit = object->getModel()
                    ? column->getConversionNameTranslated(object->getModel()->getNetworkUnits())
                    : QString();
                text = unit.isEmpty() ? names.at(0) : QStringLiteral("%1 (%2)").arg(names.at(0), unit);
            }
        }
        const int n = description->getNumberOfObjects();
        if (n == 0 || n == 1 || n == 2) {
            lists.object1->setVisible(n >= 1);
            lists.object2->setVisible(n == 2);
        }
        if (n >= 1) {
            const unsigned int remembered = idOf(lists.object1);
            const QSignalBlocker blocker(lists.object1);
            lists.object1->clear();
            fillObjectList(
                lists.object1, getObjectsInMultiTS(object, description), description, object->getModel());
            if (lists.object1->count() > 0) {
                selectId(lists.object1, remembered);
                subObjectChanged(lists.object1);
            }
        }
    }
    lists.legend->setText(text);
}

void GKSingleTimeSeriesSelectorWidget::enableXValues(bool value)
{
    xValuesEnabled = value;
    for (QWidget* widget : { static_cast<QWidget*>(xLabel), static_cast<QWidget*>(xFrame),
             static_cast<QWidget*>(xLegendLabel), static_cast<QWidget*>(xLegendEdit) })
        widget->setVisible(value);
    if (value)
        updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::selectColumn(int sideNumber, GKColumn* column)
{
    if (!object || !column)
        return;
    const Side lists = side(sideNumber);
    for (GKColumn* candidate : candidates()) {
        if (!validColumn(object, candidate) || candidate->getName() != column->getName()
            || !candidate->getOriginator())
            continue;
        const QString originatorText = candidate->getName().contains(sourceMark)
            ? tr("SRC")
            : candidate->getOriginator()->getExtendedId();
        const int originatorIndex
            = lists.originator->findText(originatorText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (originatorIndex >= 0) {
            const QSignalBlocker blocker(lists.originator);
            lists.originator->setCurrentIndex(originatorIndex);
        }
        fillValues(sideNumber);
        const QStringList& names = candidate->getContentName();
        auto select = [](QComboBox* list, const QString& text) {
            const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0) {
                const QSignalBlocker blocker(list);
                list->setCurrentIndex(index);
            }
        };
        if (names.size() >= 1)
            select(lists.value, names.at(0));
        if (names.size() >= 2)
            select(lists.subValue, names.at(1));
        if (sideNumber == 0) {
            const QVector<unsigned int>& ids = object->getDataValueTS(candidate)->getMultiObjects();
            auto pickId = [](QComboBox* list, unsigned int id) {
                const int index = list->findData(id);
                if (index >= 0) {
                    const QSignalBlocker blocker(list);
                    list->setCurrentIndex(index);
                }
            };
            if (ids.size() >= 1)
                pickId(lists.object1, ids.at(0));
            if (ids.size() >= 2)
                pickId(lists.object2, ids.at(1));
        }
    }
    updateLabel(sideNumber);
}

void GKSingleTimeSeriesSelectorWidget::setYColumn(GKColumn* column)
{
    selectColumn(0, column);
}

void GKSingleTimeSeriesSelectorWidget::setXColumn(GKColumn* column)
{
    selectColumn(1, column);
}

int GKSingleTimeSeriesSelectorWidget::currentColumnIndex() const
{
    return yValueCB->currentIndex();
}

void GKSingleTimeSeriesSelectorWidget::stepColumn(int delta)
{
    for (QComboBox* list : { yValueCB, xValueCB }) {
        if (list == xValueCB && !xValuesEnabled)
            break;
        if (list->count() == 0)
            continue;
        const QSignalBlocker blocker(list);
        list->setCurrentIndex((list->currentIndex() + delta + list->count()) % list->count());
    }
    updateLabel(0);
    if (xValuesEnabled)
        updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::nextColumn()
{
    stepColumn(1);
}

void GKSingleTimeSeriesSelectorWidget::previousColumn()
{
    stepColumn(-1);
}

QComboBox* GKSingleTimeSeriesSelectorWidget::list(int sideNumber, int level) const
{
    const Side lists = side(sideNumber);
    QComboBox* const all[] = { lists.value, lists.subValue, lists.originator, lists.object1, lists.object2 };
    return level >= 0 && level <= 4 ? all[level] : nullptr;
}

void GKSingleTimeSeriesSelectorWidget::selectSilently(int sideNumber, int level, int index)
{
    QComboBox* chosen = list(sideNumber, level);
    if (index < 0 || !chosen)
        return;
    {
        const QSignalBlocker blocker(chosen);
        chosen->setCurrentIndex(index < chosen->count() ? index : -1);
    }
    updateLabel(sideNumber);
}

void GKSingleTimeSeriesSelectorWidget::setItem(int level, int index)
{
    selectSilently(0, level, index);
}

void GKSingleTimeSeriesSelectorWidget::setItemX(int level, int index)
{
    selectSilently(1, level, index);
}

void GKSingleTimeSeriesSelectorWidget::setItem(int level, const QString& text)
{
    if (QComboBox* chosen = list(0, level)) {
        const int index = chosen->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            setItem(level, index);
    }
}

QString GKSingleTimeSeriesSelectorWidget::getItemLabel(int level) const
{
    const QComboBox* chosen = list(0, level);
    return chosen ? chosen->currentText() : QString();
}

bool GKSingleTimeSeriesSelectorWidget::columnLocked(int level) const
{
    switch (level) {
    case 0:
        return lock1CB->isChecked();
    case 1:
        return lock2CB->isChecked();
    case 2:
        return lock3CB->isChecked();
    default:
        return false;
    }
}

void GKSingleTimeSeriesSelectorWidget::showLockButtons(bool value)
{
    lockButtonsShown = value;
    for (QCheckBox* box : { lock1CB, lock2CB, lock3CB })
        box->setVisible(value);
}

void GKSingleTimeSeriesSelectorWidget::setColor(const QColor& color)
{
    colorButton->setColor(color);
}

QColor GKSingleTimeSeriesSelectorWidget::getColor() const
{
    return colorButton->getColor();
}

void GKSingleTimeSeriesSelectorWidget::setYLabel(const QString& text)
{
    yLegendEdit->setText(text);
}

QString GKSingleTimeSeriesSelectorWidget::getYLabel() const
{
    return yLegendEdit->text();
}

void GKSingleTimeSeriesSelectorWidget::setXLabel(const QString& text)
{
    xLegendEdit->setText(text);
}

QString GKSingleTimeSeriesSelectorWidget::getXLabel() const
{
    return xLegendEdit->text();
}

double GKSingleTimeSeriesSelectorWidget::getYValues() const
{
    const GKTimeSerie* serie = yColumn && object ? object->getDataValueTS(yColumn) : nullptr;
    return serie ? serie->size() : -1;
}

double GKSingleTimeSeriesSelectorWidget::getXValues() const
{
    const GKTimeSerie* serie = xColumn && object ? object->getDataValueTS(xColumn) : nullptr;
    return serie ? serie->size() : -1;
}

void GKSingleTimeSeriesSelectorWidget::initUpdates()
{
    xValueCount = getXValues();
    yValueCount = getYValues();
}

bool GKSingleTimeSeriesSelectorWidget::updateNeeded() const
{
    return getXValues() != xValueCount || getYValues() != yValueCount;
}

void GKSingleTimeSeriesSelectorWidget::storeXML(QDomDocument& document, QDomElement& parent) const
{
    QDomElement element = document.createElement(QStringLiteral("GKSingleTimeSeriesSelectorWidget"));
    if (lockButtonsShown) {
        addTextElement(document, element, QStringLiteral("LOCK_1"), lock1CB->isChecked() ? "1" : "0");
        addTextElement(document, element, QStringLiteral("LOCK_2"), lock2CB->isChecked() ? "1" : "0");
        addTextElement(document, element, QStringLiteral("LOCK_3"), lock3CB->isChecked() ? "1" : "0");
    }
    if (GKColumn* column = getYColumn())
        addTextElement(document, element, QStringLiteral("YCOL"), column->getName());
    if (GKColumn* column = getXColumn())
        addTextElement(document, element, QStringLiteral("XCOL"), column->getName());
    addTextElement(document, element, QStringLiteral("YLABEL"), getYLabel());
    addTextElement(document, element, QStringLiteral("XLABEL"), getXLabel());
    addTextElement(document, element, QStringLiteral("COLOR"), getColor().name());
    parent.appendChild(element);
}

void GKSingleTimeSeriesSelectorWidget::restoreXML(const QDomElement& element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        const QString text = elementText(child);
        if (name == QLatin1String("LOCK_1"))
            lock1CB->setChecked(text.toInt() > 0);
        else if (name == QLatin1String("LOCK_2"))
            lock2CB->setChecked(text.toInt() > 0);
        else if (name == QLatin1String("LOCK_3"))
            lock3CB->setChecked(text.toInt() > 0);
        else if (name == QLatin1String("YLABEL"))
            setYLabel(text);
        else if (name == QLatin1String("XLABEL"))
            setXLabel(text);
        else if (name == QLatin1String("COLOR"))
            setColor(QColor(text));
        else if ((name == QLatin1String("YCOL") || name == QLatin1String("XCOL")) && object
            && object->getModel()) {
            if (GKColumn* column = object->getModel()->getColumn(text)) {
                if (name == QLatin1String("YCOL"))
                    setYColumn(column);
                else
                    setXColumn(column);
            }
        }
    }
    updateLabel(0);
    if (xValuesEnabled)
        updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::restoreFromWidget(const GKSingleTimeSeriesSelectorWidget* other)
{
    if (!other)
        return;
    setYColumn(other->getYColumn());
    setXColumn(other->getXColumn());
    updateLabel(0);
    if (xValuesEnabled)
        updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::valueChanged(int index)
{
    updateLabel(0);
    if (!xValuesEnabled)
        emit itemChanged(0, index);
}

void GKSingleTimeSeriesSelectorWidget::subValueChanged(int index)
{
    updateLabel(0);
    if (!xValuesEnabled)
        emit itemChanged(1, index);
}

void GKSingleTimeSeriesSelectorWidget::originatorChanged(int index)
{
    updateLabel(0);
    if (!xValuesEnabled)
        emit itemChanged(2, index);
}

void GKSingleTimeSeriesSelectorWidget::xValueChanged(int)
{
    updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::xSubValueChanged(int)
{
    updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::xOriginatorChanged(int)
{
    updateLabel(1);
}

void GKSingleTimeSeriesSelectorWidget::subObjectChangedSlot(int)
{
    subObjectChanged(qobject_cast<QComboBox*>(sender()));
}
