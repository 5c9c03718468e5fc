#include "kernel/core/GKObject.h"

#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPythonAttribute.h"
#include "kernel/core/GKRow.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <QDebug>
#include <QHash>

VRX_DECLARE_TYPE(GKObject)

GKObject::GKObjectIdentifier GKObject::identifierForm = GKObject::GKObjectIdentifier(7);
GKColumn* GKObject::idAtt = nullptr;
GKColumn* GKObject::nameAtt = nullptr;
GKColumn* GKObject::externalIdAtt = nullptr;
GKColumn* GKObject::typeNameAtt = nullptr;
GKColumn* GKObject::descriptionAtt = nullptr;

namespace {
const QString emptyString;

// Holders of computed values returned by reference: valid until the next call of the same getter.
QString computedString;
QDate computedDate;
QTime computedTime;
GKTimeDuration computedDuration;

typedef double (*CDoubleFunction)(const GKObject*);
typedef bool (*CBoolFunction)(const GKObject*);
typedef QString (*CStringFunction)(const GKObject*);
typedef QDate (*CDateFunction)(const GKObject*);
typedef QTime (*CTimeFunction)(const GKObject*);
typedef GKTimeDuration (*CDurationFunction)(const GKObject*);
typedef GKTimeSerie* (*CSeriesFunction)(const GKObject*);
typedef double (*CSeriesValueFunction)(const GKObject*, unsigned int);

template <typename F>
F cFunctionAs(const GKColumn* column)
{
    return reinterpret_cast<F>(column->getCFunction());
}

bool inRow(const GKColumn* column)
{
    return column->getStoreType() == GKColumn::eTemporal || column->getStoreType() == GKColumn::eExternal;
}

// The static columns belong to the model whose "GKObject" type was set up last; with several
// models open, a column of another model is recognised by its internal name.
bool isColumn(const GKColumn* column, const GKColumn* staticColumn, const char* internalName)
{
    return column == staticColumn || column->getName() == QLatin1String(internalName);
}

bool isComputed(const GKColumn* column)
{
    return column->getStoreType() == GKColumn::ePythonFunction || column->getStoreType() == GKColumn::eCFunction;
}
}

GKObject::GKObject()
    : id(0), name(nullptr), description(nullptr), externalId(nullptr), type(nullptr), status(eNew), model(nullptr),
      temporal(false), inARevision(false), lock(eNoLock), tick(1), row(nullptr), rootFolder(nullptr)
{
}

GKObject::GKObject(const GKObject& other) : GKObject()
{
    *this = other;
}

GKObject::~GKObject()
{
    const bool isModel = static_cast<const void*>(model) == static_cast<const void*>(this);
    const bool modelCleaning = model && !isModel && model->cleanUp();
    if (model && !isModel && !modelCleaning)
        model->getCatalog().remove(this);
    delete name;
    delete externalId;
    delete description;
    // While a model is closing (or for the model itself) the catalog deletes every folder.
    if (!modelCleaning && !isModel)
        delete rootFolder;
    delete row;
}

GKObject& GKObject::operator=(const GKObject& other)
{
    if (this == &other)
        return *this;
    if (other.name)
        setName(*other.name);
    else {
        delete name;
        name = nullptr;
    }
    if (other.type)
        setType(other.type);
    if (other.row && !row)
        row = new GKRow();
    status = other.status;
    tick = other.tick;
    if (other.model)
        model = other.model;
    setDescription(other.description ? *other.description : QString());
    if (type && other.type) {
        const QVector<GKColumn*> columns = type->getColumns(GKType::eSearchInSuperTypes, false);
        for (GKColumn* column : columns) {
            if (column->getStoreType() == GKColumn::eInternal
                || column->getColumnType() == GKColumn::SegmentedAttribute)
                continue;
            if (column->getColumnType() == GKColumn::TimeSerie) {
                GKTimeSerie* series = other.getDataValueTS(column);
                if (series)
                    getCreateRow()->setEntryTS(column, *series);
            } else {
                bool owned = false;
                QVariant* value = other.getDataValue(column, &owned);
                if (value)
                    getCreateRow()->setEntry(column, *value);
                if (owned)
                    delete value;
            }
        }
    }
    if (!other.rootFolder) {
        delete rootFolder;
        rootFolder = nullptr;
    } else {
        GKFolder* folder = getCreateRootFolder();
        if (folder) {
            for (GKObject* content : other.rootFolder->getContents())
                folder->append(content);
        }
    }
    return *this;
}

GKRow* GKObject::getCreateRow()
{
    if (!row)
        row = new GKRow();
    return row;
}

void GKObject::deleteAndCleanRow()
{
    delete row;
    row = nullptr;
}

void GKObject::addedToCatalog() {}
void GKObject::removedFromCatalog() {}
bool GKObject::checkForValidity(GKDataStream&) { return true; }
void GKObject::storeDone(GKDataStream&) {}
void GKObject::restoreDone(GKDataStream&) {}
void GKObject::postRestore(GKDataStream&) {}
bool GKObject::canDecode(const QMimeData*) const { return false; }
void GKObject::increaseTick() { ++tick; }
void GKObject::mutateColumn(const GKColumn*, const GKObject*) {}
void GKObject::mutateColumn(const GKColumn*, const QVariant&) {}
void GKObject::nonCommandObjectRemoved(GKObject*) {}
void GKObject::init() {}
void GKObject::preferencesChanged() {}
bool GKObject::allowClipboardOperations() const { return true; }

void GKObject::setId(unsigned int value, GKModel*) { id = value; }
void GKObject::setType(GKType* value) { type = value; }
void GKObject::setModel(GKModel* value) { model = value; }
void GKObject::setLock(GKLockType value) { lock = value; }
bool GKObject::canBeDeleted() const { return lock != eNoDeletion && lock != eNoModificationNoDeletion; }
bool GKObject::canBeModified() const { return lock != eNoModification && lock != eNoModificationNoDeletion; }

GKObject* GKObject::clone() const
{
    GKObject* copy = GKSystem::getSystem().newObject(type, model, -1, true);
    if (copy)
        *copy = *this;
    return copy;
}

GKObjectDiagnosis GKObject::getDiagnosis() const
{
    GKObjectDiagnosis diagnosis;
    diagnosis.setTarget(this);
    return diagnosis;
}

GKObjectDelCmd* GKObject::getDelCmd()
{
    auto* command = new GKObjectDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

GKObjectConnectionDelCmd* GKObject::getDelConnectionCmd(GKObject* other)
{
    auto* command = new GKObjectConnectionDelCmd();
    command->init(this, other);
    return command;
}

const QString& GKObject::getName() const { return name ? *name : emptyString; }
const QString& GKObject::getDescription() const { return description ? *description : emptyString; }
const QString& GKObject::getExternalId() const { return externalId ? *externalId : emptyString; }

void GKObject::setName(const QString& value)
{
    if (!name)
        name = new QString(value);
    else
        *name = value;
}

void GKObject::setDescription(const QString& value)
{
    if (!description)
        description = new QString(value);
    else
        *description = value;
}

void GKObject::setExternalId(const QString& value)
{
    if (externalId) {
        if (*externalId == value)
            return;
        if (model)
            model->getCatalog().uncatalogObjectExternalId(this);
        *externalId = value;
    } else {
        externalId = new QString(value);
    }
    if (model)
        model->getCatalog().catalogObjectExternalId(this);
}

bool GKObject::isA(GKType* other) const
{
    if (!other || !type)
        return false;
    return type->inherits(other);
}

bool GKObject::isA(const QString& typeName) const
{
    return model && isA(model->getType(typeName));
}

QString GKObject::getExtendedId() const
{
    const bool withName = (identifierForm & eIdentifierName) && !getName().isEmpty();
    const bool withExternal = (identifierForm & eIdentifierExternalId) && !getExternalId().isEmpty();
    if (identifierForm & eIdentifierId) {
        if (withName && withExternal)
            return QString("%1: %2 (%3)").arg(id).arg(getName(), getExternalId());
        if (withName)
            return QString("%1: %2").arg(id).arg(getName());
        if (withExternal)
            return QString("%1 (%2)").arg(id).arg(getExternalId());
        return QString::number(id);
    }
    if (withName && withExternal)
        return QString("%1 (%2)").arg(getName(), getExternalId());
    if (withName)
        return getName();
    if (withExternal)
        return getExternalId();
    return QString::number(id);
}

QString GKObject::getToolTipString() const
{
    const QString typeName = type ? type->getExternalName() : QString();
    QString text = getName().isEmpty() ? tr("%1: %2").arg(typeName).arg(id)
                                       : tr("%1: %2, Name: %3").arg(typeName).arg(id).arg(getName());
    if (!getExternalId().isEmpty())
        text += tr("\nExternal Id: %1").arg(getExternalId());
    return text;
}

void GKObject::setStatus(GKObjectStatus value)
{
    const bool isModel = static_cast<const void*>(model) == static_cast<const void*>(this);
    // A new object stays new when it is modified.
    if (value != status && !(status == eNew && value == eModified)) {
        status = value;
        if (value == eModified && model && !isModel && !model->isOnRestore())
            model->setStatus(eModified);
    }
    if (!model || isModel || model->isOnRestore())
        return;
    if (status != eNew && status != eModified)
        return;
    if (!model->getConfigurationName().isEmpty() && !inARevision) {
        model->getLog().addInfo(
            tr("<HREF=\"OBJ_REF://%1\">%2</A> is now in this revision.").arg(id).arg(getExtendedId()));
    }
    model->getSignalRouter().activateObjectModified(this);
}

// ---- attribute values ----

QVariant* GKObject::getDataValue(const GKColumn* column, bool* owned) const
{
    if (owned)
        *owned = false;
    if (!column)
        return nullptr;
    QVariant* result = nullptr;
    const GKColumn::Type valueType = column->getColumnType();
    if (inRow(column)) {
        if (!row)
            return nullptr;
        switch (valueType) {
        case GKColumn::Double:
            result = new QVariant(getDataValueDouble(column, GKContext::anyContext));
            break;
        case GKColumn::Bool:
            result = new QVariant(getDataValueBool(column, GKContext::anyContext));
            break;
        case GKColumn::Int:
        case GKColumn::UInt:
        case GKColumn::Object:
        case GKColumn::Enum:
            result = new QVariant(getDataValueInt(column, GKContext::anyContext));
            break;
        default:
            return row->getEntry(column);
        }
    } else {
        switch (valueType) {
        case GKColumn::String:
            result = new QVariant(getDataValueString(column, GKContext::anyContext));
            break;
        case GKColumn::Int:
        case GKColumn::UInt:
        case GKColumn::Object:
        case GKColumn::Enum:
            result = new QVariant(getDataValueInt(column, GKContext::anyContext));
            break;
        case GKColumn::Bool:
            result = new QVariant(getDataValueBool(column, GKContext::anyContext));
            break;
        case GKColumn::Double:
            result = new QVariant(getDataValueDouble(column, GKContext::anyContext));
            break;
        case GKColumn::Date:
            result = new QVariant(getDataValueDate(column, GKContext::anyContext));
            break;
        case GKColumn::Time:
            result = new QVariant(getDataValueTime(column, GKContext::anyContext));
            break;
        case GKColumn::TimeDuration:
            result = new QVariant(getDataValueTimeDuration(column, GKContext::anyContext).toQTime());
            break;
        default:
            return nullptr;
        }
    }
    if (owned)
        *owned = true;
    return result;
}

int GKObject::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    switch (column->getStoreType()) {
    case GKColumn::eInternal:
        return isColumn(column, idAtt, "GKObject::idAtt") ? int(id) : 0;
    case GKColumn::ePythonFunction:
        return GKPythonAttribute::callInt(this, column, "getDataValueInt");
    case GKColumn::eCFunction:
        return column->getCFunction() ? column->getCFunction()(this) : 0;
    default:
        return row ? row->getEntryInt(column, context) : 0;
    }
}

double GKObject::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0.0;
    switch (column->getStoreType()) {
    case GKColumn::eInternal:
        return isColumn(column, idAtt, "GKObject::idAtt") ? double(id) : 0.0;
    case GKColumn::ePythonFunction:
        return GKPythonAttribute::callDouble(this, column, "getDataValueDouble");
    case GKColumn::eCFunction:
        return column->getCFunction() ? cFunctionAs<CDoubleFunction>(column)(this) : 0.0;
    default:
        return row ? row->getEntryDouble(column, context) : 0.0;
    }
}

bool GKObject::getDataValueBool(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return false;
    switch (column->getStoreType()) {
    case GKColumn::ePythonFunction:
        return GKPythonAttribute::callBool(this, column, "getDataValueBool");
    case GKColumn::eCFunction:
        return column->getCFunction() ? cFunctionAs<CBoolFunction>(column)(this) : false;
    default:
        return row ? row->getEntryBool(column, context) : false;
    }
}

const QString& GKObject::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return emptyString;
    switch (column->getStoreType()) {
    case GKColumn::eInternal:
        if (isColumn(column, nameAtt, "GKObject::nameAtt"))
            return getName();
        if (isColumn(column, externalIdAtt, "GKObject::externalIdAtt"))
            return getExternalId();
        if (isColumn(column, descriptionAtt, "GKObject::descriptionAtt"))
            return getDescription();
        if (type && isColumn(column, typeNameAtt, "GKObject::typeNameAtt")) {
            computedString = type->getExternalName();
            return computedString;
        }
        return emptyString;
    case GKColumn::ePythonFunction:
        computedString = GKPythonAttribute::callString(this, column, "getDataValueString");
        return computedString;
    case GKColumn::eCFunction:
        computedString = column->getCFunction() ? cFunctionAs<CStringFunction>(column)(this) : QString();
        return computedString;
    default:
        return row ? row->getEntryString(column, context) : emptyString;
    }
}

GKObject* GKObject::getDataValueObject(const GKColumn* column, const GKContext& context) const
{
    if (!column || !model)
        return nullptr;
    return model->getCatalog().find(unsigned(getDataValueInt(column, context)));
}

const QDate& GKObject::getDataValueDate(const GKColumn* column, const GKContext& context) const
{
    computedDate = QDate();
    if (!column)
        return computedDate;
    switch (column->getStoreType()) {
    case GKColumn::ePythonFunction:
        computedDate = GKPythonAttribute::callDate(this, column, "getDataValueDate");
        return computedDate;
    case GKColumn::eCFunction:
        if (column->getCFunction())
            computedDate = cFunctionAs<CDateFunction>(column)(this);
        return computedDate;
    default:
        return row ? row->getEntryDate(column, context) : computedDate;
    }
}

const QTime& GKObject::getDataValueTime(const GKColumn* column, const GKContext& context) const
{
    computedTime = QTime();
    if (!column)
        return computedTime;
    switch (column->getStoreType()) {
    case GKColumn::ePythonFunction:
        computedTime = GKPythonAttribute::callTime(this, column, "getDataValueTime");
        return computedTime;
    case GKColumn::eCFunction:
        if (column->getCFunction())
            computedTime = cFunctionAs<CTimeFunction>(column)(this);
        return computedTime;
    default:
        return row ? row->getEntryTime(column, context) : computedTime;
    }
}

const GKTimeDuration& GKObject::getDataValueTimeDuration(const GKColumn* column, const GKContext& context) const
{
    computedDuration = GKTimeDuration();
    if (!column)
        return computedDuration;
    switch (column->getStoreType()) {
    case GKColumn::ePythonFunction:
        computedDuration = GKPythonAttribute::callTimeDuration(this, column, "getDataValueTimeDuration");
        return computedDuration;
    case GKColumn::eCFunction:
        if (column->getCFunction())
            computedDuration = cFunctionAs<CDurationFunction>(column)(this);
        return computedDuration;
    default:
        return row ? row->getEntryTimeDuration(column, context) : computedDuration;
    }
}

GKTimeSerie* GKObject::getDataValueTS(const GKColumn* column) const
{
    if (!column)
        return nullptr;
    if (column->getStoreType() == GKColumn::eCFunction)
        return column->getCFunction() ? cFunctionAs<CSeriesFunction>(column)(this) : nullptr;
    if (column->getColumnType() == GKColumn::TimeSerie)
        return row ? row->getEntryTimeSerie(column) : nullptr;
    return nullptr;
}

double GKObject::getDataValueInTS(const GKColumn* column, unsigned int index, double* deviation) const
{
    if (!column)
        return 0.0;
    // A computed column is asked whether or not the object has a row.
    if (column->getStoreType() == GKColumn::eCFunction)
        return column->getCFunction() ? cFunctionAs<CSeriesValueFunction>(column)(this, index) : 0.0;
    if (row && column->getStoreType() != GKColumn::eInternal)
        return row->getEntryTS(column, index, deviation);
    return 0.0;
}

void GKObject::setDataValueInTS(const GKColumn* column, int index, double value, double deviation,
                                GKTSDescription* description, int segments)
{
    if (!column || !inRow(column))
        return;
    getCreateRow()->setEntryTS(column, index, value, deviation, description, segments);
}

void GKObject::setAggregatedValueInTS(const GKColumn* column, double value, double deviation,
                                      GKTSDescription* description)
{
    if (!column || !inRow(column))
        return;
    getCreateRow()->setAggregatedEntryTS(column, value, deviation, description);
}

void GKObject::clearDataValueTS(const GKColumn* column, GKTSDescription* description)
{
    if (!column || !inRow(column))
        return;
    getCreateRow()->clearEntryTS(column, description);
}

void GKObject::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column || isComputed(column))
        return;
    if (column->getStoreType() == GKColumn::eInternal) {
        if (isColumn(column, nameAtt, "GKObject::nameAtt"))
            setName(value.toString());
        else if (isColumn(column, externalIdAtt, "GKObject::externalIdAtt"))
            setExternalId(value.toString());
        else if (isColumn(column, descriptionAtt, "GKObject::descriptionAtt"))
            setDescription(value.toString());
        else
            return;
    } else {
        getCreateRow()->setEntry(column, value);
    }
    setStatus(eModified);
}

void GKObject::setDataValueObject(const GKColumn* column, const GKObject* object)
{
    if (!column || isComputed(column))
        return;
    setDataValue(column, object ? QVariant(uint(object->getId())) : QVariant(int(0)));
}

void GKObject::setDataValueDouble(const GKColumn* column, double value)
{
    if (!column || isComputed(column))
        return;
    if (column->getStoreType() == GKColumn::eInternal) {
        setDataValue(column, QVariant(value));
        return;
    }
    getCreateRow()->setEntryDouble(column, value);
    setStatus(eModified);
}

void GKObject::removeColumn(GKColumn* column)
{
    removeDataValue(column);
}

void GKObject::removeDataValue(const GKColumn* column)
{
    if (row && column && column->getStoreType() != GKColumn::eInternal)
        row->removeEntry(column);
}

void GKObject::resetColumn(GKColumn* column)
{
    if (row && column && column->getStoreType() != GKColumn::eInternal)
        row->clearEntry(column);
    increaseTick();
}

// ---- folders ----

void GKObject::setRootFolder(GKFolder* folder)
{
    if (folder == rootFolder)
        return;
    delete rootFolder;
    rootFolder = folder;
    if (rootFolder)
        rootFolder->setRoot(this);
}

GKFolder* GKObject::getCreateRootFolder()
{
    if (!rootFolder) {
        GKObject* created = GKSystem::getSystem().newObject(QStringLiteral("GKFolder"), model, -1, true);
        GKFolder* folder = dynamic_cast<GKFolder*>(created);
        if (!folder) {
            delete created;
            return nullptr;
        }
        setRootFolder(folder);
    }
    return rootFolder;
}

GKFolder* GKObject::findFolder(const QString& internalName) const
{
    return rootFolder ? rootFolder->findFolder(internalName) : nullptr;
}

QVector<GKFolder*> GKObject::getParentFolders() const
{
    QVector<GKFolder*> result;
    if (!model)
        return result;
    const GKCatalog& catalog = model->getCatalog();
    for (const GKCatalog::ObjectMap* objects : catalog.getUsedSubTypesFromType(model->getType("GKFolder"))) {
        for (GKObject* object : *objects) {
            auto* folder = dynamic_cast<GKFolder*>(object);
            if (folder && folder->isInside(this))
                result.append(folder);
        }
    }
    return result;
}

void GKObjectInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKObject::idAtt = type->addColumn("GKObject::idAtt", GKObject::tr("Id"), GKColumn::Int, GKColumn::eInternal);
    GKObject::idAtt->setEditable(false);
    GKObject::nameAtt = type->addColumn("GKObject::nameAtt", GKObject::tr("Name"), GKColumn::String, GKColumn::eInternal);
    GKObject::externalIdAtt = type->addColumn("GKObject::externalIdAtt", GKObject::tr("External Id"), GKColumn::String,
                                              GKColumn::eInternal);
    GKObject::typeNameAtt = type->addColumn("GKObject::typeNameAtt", GKObject::tr("Type"), GKColumn::String,
                                            GKColumn::eInternal);
    GKObject::typeNameAtt->setEditable(false);
    GKObject::descriptionAtt = type->addColumn("GKObject::descriptionAtt", GKObject::tr("Description"),
                                               GKColumn::String, GKColumn::eInternal);
}
