// Records whose references name objects of a kind their readers do not keep, as a damaged file can: the
// readers drop them, and what the stream made outside the catalog for them alone goes with them.

#include "kernel/network/GKMetering.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/tests/network/NetworkTestSupport.h"
#include "kernel/tests/support/StreamTestSupport.h"

#include <functional>
#include <memory>

class GKReferenceKindTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        reader.reset(createModel());
        ASSERT_TRUE(reader);
        // Lights are made outside the catalog, as the kernel registers them; no reader here keeps one.
        lights = reader->getType("GKTrafficLight");
        ASSERT_NE(lights, nullptr);
        lights->setStoreObjectsOnModel(false);
    }

    /// A stream over the data for a model whose catalog has none of the written ids, with every written
    /// type id standing for lights: each reference makes a light under the id it names.
    std::unique_ptr<GKDataStream> lightStream(const QByteArray& data)
    {
        auto in = std::make_unique<GKDataStream>(data);
        setHeaderTables(*in, reader.get());
        setTypeVersions(*in, reader.get());
        QMap<int, GKType*> asLights;
        for (int id = 1; id <= model->getTypes().size(); ++id)
            asLights.insert(id, lights);
        in->setIdTypeMap(asLights);
        return in;
    }

    /// The lights the stream still holds: those a reader kept, or made and left to nobody.
    static int lightsLeft(GKDataStream& in)
    {
        int left = 0;
        for (GKObject* object : in.getRestoredObjects())
            left += object && object->isA(QStringLiteral("GKTrafficLight")) ? 1 : 0;
        return left;
    }

    std::unique_ptr<GKModel> reader;
    GKType* lights = nullptr;
};

TEST_F(GKReferenceKindTest, ReadersDropEveryReferenceOfAnotherKind)
{
    GKVehicleClass* cars = newClass("cars");
    GKVehicleClass* buses = newClass("buses");
    GKSection* in = straightSection(90, 2);
    GKSection* out = straightSection(90, 2);
    auto* node = create<GKNode>("GKNode");
    GKTurning* turning = join(node, in, out);
    GKTurning* other = join(node, out, in);
    node->setPriority(turning, other, true);
    node->setRoundaboutRole(node);
    auto* line = create<GKPublicLine>("GKPublicLine");
    line->setRoute({ in, out });
    auto* roadType = create<GKRoadType>("GKRoadType");
    in->setRoadType(roadType, false);
    in->getLane(0).setLaneType(newLaneType({ { cars, GKLaneType::eReservedCompulsory } }));

    const struct
    {
        const char* type;
        GKObject* written;
        int references; // the distinct objects the record names
        std::function<bool(GKObject*)> keptNone;
    } cases[] = {
        { "GKTurning", turning, 3,
            [](GKObject* o) {
                auto* t = static_cast<GKTurning*>(o);
                return !t->getNode() && !t->getOrigin() && !t->getDestination();
            } },
        { "GKNode", node, 3,
            [](GKObject* o) {
                auto* n = static_cast<GKNode*>(o);
                return n->getTurnings().isEmpty() && !n->getRoundaboutRole();
            } },
        { "GKPublicLine", line, 2,
            [](GKObject* o) { return static_cast<GKPublicLine*>(o)->getRoute().isEmpty(); } },
        { "GKSection", in, 2,
            [](GKObject* o) {
                auto* s = static_cast<GKSection*>(o);
                // A section without a road type of its own takes the model's default.
                return s->getRoadType() == GKRoadType::getDefault(s->getModel(), false)
                    && !s->getLane(0).getLaneType();
            } },
        { "GKLaneType", in->getLane(0).getLaneType(), 1,
            [](GKObject* o) { return static_cast<GKLaneType*>(o)->getTypesForVehicles().empty(); } },
        { "GKVehicle", newVehicle({ cars, buses }), 2,
            [](GKObject* o) { return static_cast<GKVehicle*>(o)->getVehicleClasses().isEmpty(); } },
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.written, nullptr) << c.type;
        const QByteArray data = writeRecord(c.written, [&](GKDataStream& out) { prepare(out); });
        GKObject* target = GKSystem::newObject(QLatin1String(c.type), reader.get(), 950000, true);
        ASSERT_NE(target, nullptr) << c.type;
        auto stream = lightStream(data);
        target->restore(*stream);
        EXPECT_EQ(stream->status(), QDataStream::Ok) << c.type;
        EXPECT_TRUE(stream->atEnd()) << c.type;
        EXPECT_TRUE(c.keptNone(target)) << c.type;
        EXPECT_EQ(lightsLeft(*stream), 0) << c.type;
        // Each light read was taken back: later references to its id read as none.
        EXPECT_GE(stream->getInvalidateRestoredObjects().size(), c.references) << c.type;
        delete target;
    }
}

// The end-of-list mark where a single reference stands reads as none instead of being taken for an
// object, and the rest of the record still reads.
TEST_F(GKReferenceKindTest, EndMarkInPlaceOfAReferenceReadsAsNone)
{
    auto* metering = create<GKMetering>("GKMetering");
    auto* net = create<GKProblemNet>("GKProblemNet");
    ASSERT_TRUE(metering && net);
    const struct
    {
        const char* type;
        std::function<void(GKDataStream&)> write;
        std::function<bool(GKObject*)> readRest;
    } cases[] = {
        { "GKMetering",
            [&](GKDataStream& out) {
                metering->GKSectionObject::store(out);
                // Flow, then the ramp detectors (one entry: an id and the mark) and no downstream ones.
                out << qint32(0) << quint32(1200) << qint32(1) << qint32(7);
                out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
                out << qint32(0);
            },
            [](GKObject* o) {
                auto* m = static_cast<GKMetering*>(o);
                return m->getVehFlow() == 1200 && m->getRampDetectors().isEmpty();
            } },
        { "GKProblemNet",
            [&](GKDataStream& out) {
                net->GKPolygon::store(out);
                out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
                out << qint8(1) << qint32(0);
            },
            [](GKObject* o) { return static_cast<GKProblemNet*>(o)->usingManualSections(); } },
    };
    for (const auto& c : cases) {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepare(out);
            c.write(out);
        }
        GKObject* target = model->newObject(QLatin1String(c.type));
        ASSERT_NE(target, nullptr) << c.type;
        GKDataStream in(data);
        read(in, target);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.type;
        EXPECT_TRUE(in.atEnd()) << c.type;
        EXPECT_TRUE(c.readRest(target)) << c.type;
    }
}
