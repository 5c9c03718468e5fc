#include "kernel/scenario/GKStrategy.h"

#include "kernel/commands/scenario/GKStrategyDelCmd.h"
#include "kernel/core/GKAuthority.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKProblem.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QMimeData>

VRX_DECLARE_TYPE(GKStrategy)

GKStrategy::GKStrategy()
    : authority(nullptr)
    , problem(nullptr)
{
}

GKStrategy::~GKStrategy() = default;

void GKStrategy::addPolicy(GKPolicy* policy)
{
    if (!policy)
        return;
    getCreateRootFolder()->append(policy);
    policy->setStrategy(this);
}

void GKStrategy::removePolicy(GKPolicy* policy)
{
    if (GKFolder* folder = getRootFolder())
        folder->remove(policy);
}

void GKStrategy::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream.storeReference(authority, GKDataStream::eReferencedObject);
    stream.storeReference(problem, GKDataStream::eReferencedObject);
    GKFolder* folder = getRootFolder();
    if (folder && stream.getMode() == GKDataStream::eCopyPasteMode) {
        stream.addRestrainStoreObject(folder);
        folder->setDeepCopyOnStoreCopyRecursively(true);
    }
    stream.storeReference(folder, GKDataStream::eOwnedObject);
}

void GKStrategy::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    authority = GKReadValidReference<GKAuthority>(stream);
    problem = GKReadValidReference<GKProblem>(stream);
    if (auto* folder = GKReadValidReference<GKFolder>(stream))
        setRootFolder(folder);
}

void GKStrategy::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    if (GKFolder* folder = getRootFolder()) {
        for (GKObject* object : folder->getContents()) {
            auto* policy = dynamic_cast<GKPolicy*>(object);
            if (policy && policy->getStrategy() != this)
                policy->setStrategy(this);
        }
    }
}

bool GKStrategy::canDecode(const QMimeData* data) const
{
    return data && data->formats().contains(QStringLiteral("application/vemora-rx model GKPolicy"));
}

GKObjectDelCmd* GKStrategy::getDelCmd()
{
    auto* command = new GKStrategyDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKObject* GKStrategyFactory(GKModel*, GKType*)
{
    return new GKStrategy();
}
