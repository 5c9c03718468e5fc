#pragma once
// Fixture for the traffic-control tests: a fresh model, small networks built from the network classes by
// hand, and binary streams set up as a project header sets them up.

#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QByteArray>
#include <QMap>

#include <initializer_list>

class ControlModelTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        ASSERT_NE(model, nullptr);
    }

    /// Made here and entered into the catalog when its type keeps objects there: the network classes
    /// export no factory yet.
    template <typename T> T* adopt(GKModel* target, const QString& typeName)
    {
        auto* object = new T();
        object->setModel(target);
        object->setType(target->getType(typeName));
        object->setId(target->getNewId(), target);
        if (object->getType() && object->getType()->getStoreObjectsOnModel())
            target->getCatalog().add(object);
        return object;
    }
    template <typename T> T* adopt(const QString& typeName) { return adopt<T>(model, typeName); }

    GKSection* newSection() { return adopt<GKSection>("GKSection"); }

    GKTurning* newTurning(GKSection* from, GKSection* to)
    {
        auto* turning = adopt<GKTurning>("GKTurning");
        turning->setConnection(from, to);
        return turning;
    }

    GKNode* newNode(std::initializer_list<GKTurning*> turnings = {})
    {
        auto* node = adopt<GKNode>("GKNode");
        for (GKTurning* turning : turnings)
            node->addTurning(turning);
        return node;
    }

    /// A signal group of the node with that name, giving green to the turnings.
    GKControlPlanSignal* newSignal(
        GKNode* node, const QString& name, std::initializer_list<GKTurning*> turnings = {})
    {
        auto* signal = adopt<GKControlPlanSignal>("GKControlPlanSignal");
        signal->setName(name);
        for (GKTurning* turning : turnings)
            signal->addTurning(turning);
        node->addSignal(signal);
        return signal;
    }

    /// The id tables a project header carries, every type at its current version unless overridden, and
    /// references resolved against the catalog.
    static void prepare(
        GKDataStream& stream, GKModel* target, const QMap<QString, unsigned int>& versions = {})
    {
        setHeaderTables(stream, target);
        for (GKType* t : target->getTypes())
            stream.setTypeVersion(t->getName(), versions.value(t->getName(), t->getVersion()));
        stream.setSearchRestoredObjectsInCatalog(true);
    }

    /// Bytes written by write(stream) on a stream prepared with the versions.
    template <typename Write>
    QByteArray written(Write write, const QMap<QString, unsigned int>& versions = {})
    {
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out, model, versions);
        write(out);
        return data;
    }

    /// Runs read(stream) over the bytes on a stream prepared with the versions; the stream's final status.
    template <typename Read>
    QDataStream::Status read(const QByteArray& data, Read read,
        const QMap<QString, unsigned int>& versions = {}, GKModel* target = nullptr)
    {
        GKDataStream in(data);
        prepare(in, target ? target : model, versions);
        read(in);
        return in.status();
    }
};
