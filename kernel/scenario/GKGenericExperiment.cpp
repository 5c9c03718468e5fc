#include "kernel/scenario/GKGenericExperiment.h"

#include "kernel/core/GKFolder.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

VRX_DECLARE_TYPE(GKGenericExperiment)

GKGenericExperiment::GKGenericExperiment()
    : scenario(nullptr)
{
}

GKGenericExperiment::~GKGenericExperiment() = default;

const QString& GKGenericExperiment::getValueForVariable(const QString& text) const
{
    if (!text.contains(QLatin1Char('$')))
        return text;
    if (const QString* value = GKFindVariableValue(variables, text))
        return *value;
    if (scenario)
        return scenario->getValueForVariable(text);
    static const QString empty;
    return empty;
}

void GKGenericExperiment::store(GKDataStream& stream)
{
    GKStoreFolderWithCopy(stream, getCreateRootFolder());
    GKObject::store(stream);
    stream.storeReference(getCreateRootFolder(), GKDataStream::eOwnedObject);
    stream.storeReference(scenario, GKDataStream::eReferencedObject);
    GKStoreVariables(stream, variables);
}

void GKGenericExperiment::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    if (auto* folder = GKReadValidReference<GKFolder>(stream))
        setRootFolder(folder);
    scenario = GKReadValidReference<GKGenericScenario>(stream);
    if (stream.getMode() == GKDataStream::eCopyPasteMode) {
        if (auto* place = dynamic_cast<GKGenericScenario*>(stream.getPastePlace()))
            scenario = place;
    }
    if (!scenario)
        stream.invalidateRestoredObject(this);
    if (stream.getTypeVersion(QStringLiteral("GKExperiment")) > 1011)
        GKRestoreVariables(stream, variables);
}

QString GKGenericExperiment::testRestore(GKDataStream& stream)
{
    QString result = GKObject::testRestore(stream);
    auto idOf = [&stream](GKObject* object) {
        object = stream.isAnInvalidRestoredObject(object);
        return object ? object->getId() : 0u;
    };
    result += QString::number(idOf(stream.restoreReference())) + QLatin1Char('\n');
    result += QString::number(idOf(stream.restoreReference())) + QLatin1Char('\n');
    QMap<QString, QString> read;
    GKRestoreVariables(stream, read);
    result += QString::number(read.size()) + QLatin1Char('\n');
    for (auto it = read.constBegin(); it != read.constEnd(); ++it)
        result += it.key() + QLatin1Char(' ') + it.value() + QLatin1Char('\n');
    return result;
}

bool GKGenericExperiment::checkForValidity(GKDataStream& stream)
{
    if (!scenario || stream.isAnInvalidRestoredObject(scenario->getId()))
        return false;
    return GKObject::checkForValidity(stream);
}

GKObject* GKGenericExperimentFactory(GKModel*, GKType*)
{
    return new GKGenericExperiment();
}
