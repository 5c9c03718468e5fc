#include "kernel/core/GKType.h"

#include "kernel/core/GKModel.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomElement>
#include <QDomNode>

#include <algorithm>

GKType::GKType()
    : model(nullptr), version(1000), vectorPos(0), superType(nullptr), instanciable(false), artificial(false),
      storeObjectsOnModel(true), factory(nullptr)
{
}

GKType::~GKType() = default;

void GKType::setName(const QString& value)
{
    name = value;
}

QString GKType::getExternalName() const
{
    return externalName.isEmpty() ? name : externalName;
}

bool GKType::inherits(const GKType* other) const
{
    if (!other)
        return false;
    for (const GKType* t = this; t; t = t->superType) {
        if (t == other)
            return true;
    }
    return false;
}

GKType* GKType::getBaseType() const
{
    GKType* base = superType;
    while (base && base->superType)
        base = base->superType;
    return base;
}

GKType* GKType::getRealType() const
{
    const GKType* t = this;
    while (t->artificial && t->superType)
        t = t->superType;
    return const_cast<GKType*>(t);
}

QVector<GKType*> GKType::getSuperTypes() const
{
    QVector<GKType*> result;
    for (GKType* t = superType; t; t = t->superType)
        result.append(t);
    return result;
}

GKType* GKType::getCommonSuperType(GKType* a, GKType* b)
{
    if (a == b)
        return a;
    if (!a || !b)
        return nullptr;
    const QVector<GKType*> superA = a->getSuperTypes();
    const QVector<GKType*> superB = b->getSuperTypes();
    GKType* result = nullptr;
    // Walk both chains down from their roots while they agree.
    for (int i = superB.size() - 1, j = superA.size() - 1; i >= 0 && j >= 0; --i, --j) {
        if (superA[j] == superB[i])
            result = superA[j];
        else if (result)
            break;
    }
    return result;
}

GKColumn* GKType::addColumn(const QString& columnName, const QString& columnExternalName, GKColumn::Type type,
                            GKColumn::GKColumnType storeType, bool dynamic)
{
    GKColumn* column = model ? model->getColumn(columnName) : nullptr;
    if (!column) {
        column = new GKColumn();
        if (model)
            column->setVectorPos(model->getNextColumnVectorPos());
        column->setName(columnName);
        column->setColumnType(type);
        column->setStoreType(storeType);
        if (storeType == GKColumn::eTemporal)
            column->setEditable(false);
        column->setType(this);
        columns.append(column);
        if (model)
            model->registerColumn(column);
    }
    column->setExternalName(columnExternalName);
    column->setDynamic(dynamic);
    return column;
}

void GKType::removeColumn(const QString& columnName)
{
    if (!model)
        return;
    GKColumn* column = model->getColumn(columnName);
    if (!column || column->getStoreType() == GKColumn::eInternal)
        return;
    const int index = columns.indexOf(column);
    if (index < 0)
        return;
    columns.remove(index);
    model->unregisterColumn(column);
}

GKColumn* GKType::getColumn(const QString& columnName, GKTypeColumnSearchMode mode) const
{
    for (GKColumn* column : columns) {
        if (column->getName() == columnName)
            return column;
    }
    if (mode == eSearchInSuperTypes && superType)
        return superType->getColumn(columnName, mode);
    return nullptr;
}

GKColumn* GKType::getColumnByExternalName(const QString& columnName, GKTypeColumnSearchMode mode) const
{
    for (GKColumn* column : columns) {
        if (column->getExternalName() == columnName)
            return column;
    }
    if (mode == eSearchInSuperTypes && superType)
        return superType->getColumnByExternalName(columnName, mode);
    return nullptr;
}

bool GKType::containsColumn(const QString& columnName, GKTypeColumnSearchMode mode) const
{
    return getColumn(columnName, mode) != nullptr;
}

bool GKType::containsColumn(const GKColumn* column, GKTypeColumnSearchMode mode) const
{
    if (columns.contains(const_cast<GKColumn*>(column)))
        return true;
    return mode == eSearchInSuperTypes && superType && superType->containsColumn(column, mode);
}

bool GKType::isColumnBanned(const QString& columnName, GKTypeColumnSearchMode mode) const
{
    for (GKColumn* column : bannedColumns) {
        if (column->getName() == columnName)
            return true;
    }
    return mode == eSearchInSuperTypes && superType && superType->isColumnBanned(columnName, mode);
}

bool GKType::isColumnBanned(const GKColumn* column, GKTypeColumnSearchMode mode) const
{
    if (bannedColumns.contains(const_cast<GKColumn*>(column)))
        return true;
    return mode == eSearchInSuperTypes && superType && superType->isColumnBanned(column, mode);
}

void GKType::addBannedColumn(GKColumn* column)
{
    bannedColumns.append(column);
}

QVector<GKColumn*> GKType::getColumns(GKTypeColumnSearchMode mode, bool sorted) const
{
    QVector<GKColumn*> result = columns;
    if (mode == eSearchInSuperTypes && superType)
        result += superType->getColumns(mode, sorted);
    if (sorted) {
        std::sort(result.begin(), result.end(), [](const GKColumn* a, const GKColumn* b) {
            return a->getExternalName().toLower() < b->getExternalName().toLower();
        });
    }
    return result;
}

void GKType::registerInitObjectFunction(InitObjectFunction function)
{
    if (function)
        initObjectFunctions.append(function);
}

void GKType::initNewObject(GKObject* object)
{
    for (InitObjectFunction function : initObjectFunctions)
        function(object);
    if (superType)
        superType->initNewObject(object);
}

void GKType::postRestore()
{
    if (!superType && !pendingSuperTypeName.isEmpty()) {
        GKType* named = model ? model->getType(pendingSuperTypeName) : nullptr;
        // A record naming a descendant would close a cycle; every chain must end at a root.
        if (named && !named->inherits(this))
            superType = named;
        pendingSuperTypeName.clear();
    }
}

void GKType::store(GKDataStream& stream)
{
    stream << name << externalName << (superType ? superType->getName() : QString()) << description
           << instanciable << artificial << pluginName << storeObjectsOnModel;
}

void GKType::restore(GKDataStream& stream)
{
    QString readName;
    stream >> readName;
    // Records of the former name of that family of types map onto the current one.
    setName(readName.replace(QLatin1String("ODTool"), QLatin1String("Macro")));
    QString readExternalName;
    stream >> readExternalName;
    // An external name that the type's initialiser already set wins.
    if (externalName.isEmpty())
        externalName = readExternalName;
    stream >> pendingSuperTypeName >> description;
    qint8 flag = 0;
    stream >> flag;
    instanciable = flag != 0;
    stream >> flag;
    artificial = flag != 0;
    stream >> pluginName;
    // The type keeps its own store-objects-on-model setting.
    stream >> flag;
}

void GKType::storeXML(GKTextStream& stream)
{
    stream.storeXML(QString("<ename>%1</ename>").arg(externalName.toHtmlEscaped()));
    if (superType)
        stream.storeXML(QString("<superType>%1</superType>").arg(superType->getName().toHtmlEscaped()));
    if (!description.isEmpty())
        stream.storeXML(QString("<description>%1</description>").arg(description.toHtmlEscaped()));
    stream.storeXML(QString("<pluginName>%1</pluginName>").arg(pluginName.toHtmlEscaped()));
    if (instanciable)
        stream.storeXML(QStringLiteral("<instanciable/>"));
    if (artificial)
        stream.storeXML(QStringLiteral("<artificial/>"));
    if (storeObjectsOnModel)
        stream.storeXML(QStringLiteral("<storeObjectsOnModel/>"));
}

void GKType::restoreXML(GKTextStream&, QDomNode& node)
{
    instanciable = false;
    artificial = false;
    storeObjectsOnModel = false;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        const QString text = child.firstChild().nodeValue();
        if (tag == QLatin1String("ename"))
            externalName = text;
        else if (tag == QLatin1String("description"))
            description = text;
        else if (tag == QLatin1String("superType"))
            pendingSuperTypeName = text;
        else if (tag == QLatin1String("pluginName"))
            pluginName = text;
        else if (tag == QLatin1String("instanciable"))
            instanciable = true;
        else if (tag == QLatin1String("artificial"))
            artificial = true;
        else if (tag == QLatin1String("storeObjectsOnModel"))
            storeObjectsOnModel = true;
    }
}
