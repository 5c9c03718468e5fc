#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODMatrixValues.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/demand/DemandNetworkTest.h"

#include <QMimeData>

#include <memory>

using namespace DemandTestSupport;

class GKCentroidConfigurationTest : public DemandNetworkTest
{
protected:
    GKODMatrix* newMatrix()
    {
        auto* matrix = create<GKODMatrix>("GKODMatrix");
        configuration->addODMatrix(matrix);
        return matrix;
    }
};

TEST_F(GKCentroidConfigurationTest, MembershipKeepsTheMatricesInStep)
{
    GKODMatrix* matrix = newMatrix();
    GKCentroid* a = newCentroid("a", true, false);
    GKCentroid* outsider = newCentroid("x", true, false);
    configuration->addCentroid(a);
    configuration->addCentroid(a);
    EXPECT_EQ(configuration->getCentroids().size(), 1);
    EXPECT_EQ(matrix->getValues()->getSize(), 1u);
    EXPECT_TRUE(configuration->contains(a));
    EXPECT_FALSE(configuration->contains(nullptr));
    EXPECT_FALSE(configuration->contains(outsider));
    // A centroid that is not a member still reaches the matrices, and the list stays as it was.
    matrix->setICSPPercentage(outsider, a, 10);
    configuration->removeCentroid(outsider);
    EXPECT_EQ(configuration->getCentroids().size(), 1);
    EXPECT_FLOAT_EQ(matrix->getICSPPercentage(outsider, a), 0);
}

TEST_F(GKCentroidConfigurationTest, KindsAndLookups)
{
    GKCentroid* destinationOnly = newCentroid("gate", false, true);
    GKCentroid* origin = newCentroid("gate", true, false);
    GKCentroid* both = newCentroid("both", true, true);
    GKCentroid* none = newCentroid("none", false, false);
    origin->setExternalId(QStringLiteral("E1"));
    for (GKCentroid* centroid : { destinationOnly, origin, both, none })
        configuration->addCentroid(centroid);
    EXPECT_EQ(configuration->getOriginCentroids(), (QVector<GKCentroid*> { origin, both }));
    EXPECT_EQ(configuration->getDestinationCentroids(), (QVector<GKCentroid*> { destinationOnly, both }));
    EXPECT_EQ(configuration->getCentroidByName(QStringLiteral("gate"), true), origin);
    EXPECT_EQ(configuration->getCentroidByName(QStringLiteral("gate"), false), destinationOnly);
    EXPECT_EQ(configuration->getCentroidByExternalId(QStringLiteral("E1"), true), origin);
    EXPECT_EQ(configuration->getCentroidByExternalId(QStringLiteral("E1"), false), nullptr);
    const auto connected = configuration->getCentroidsConnectedTo(section);
    EXPECT_EQ(connected.first, (QVector<GKCentroid*> { origin, both }));
    EXPECT_EQ(connected.second, (QVector<GKCentroid*> { destinationOnly, both }));

    configuration->orderCentroids();
    for (int i = 1; i < configuration->getCentroids().size(); ++i)
        EXPECT_LT(configuration->getCentroids()[i - 1]->getId(), configuration->getCentroids()[i]->getId());
}

TEST_F(GKCentroidConfigurationTest, OneActiveConfigurationPerModel)
{
    GKCentroid* a = newCentroid("a", true, false);
    configuration->addCentroid(a);
    configuration->activate();
    EXPECT_TRUE(configuration->isActive());
    EXPECT_EQ(model->getActiveCentroidConfiguration(false), configuration);
    auto* other = create<GKCentroidConfiguration>("GKCentroidConfiguration");
    other->activate();
    EXPECT_FALSE(configuration->isActive());
    EXPECT_EQ(GKCentroidConfiguration::getActualCentroidConfiguration(model, false), other);
    // Activating the active one again takes its centroids off the map and puts them back.
    configuration->activate();
    configuration->activate();
    EXPECT_TRUE(configuration->isActive());
    EXPECT_EQ(model->getActiveCentroidConfiguration(false), configuration);
}

TEST_F(GKCentroidConfigurationTest, ActualConfigurationIsMadeWhenAsked)
{
    EXPECT_EQ(GKCentroidConfiguration::getActualCentroidConfiguration(model, false), nullptr);
    GKCentroidConfiguration* made = GKCentroidConfiguration::getActualCentroidConfiguration(model, true);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, configuration);
    EXPECT_TRUE(made->isActive());
    GKFolder* folder = model->getCreateRootFolder()->findFolder(QStringLiteral("GKModel::centroidsConf"));
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->isInside(made));
}

TEST_F(GKCentroidConfigurationTest, StoredConfigurationKeepsOnlyCentroidsOnce)
{
    GKCentroid* a = newCentroid("a", true, false);
    GKCentroid* b = newCentroid("b", false, true);
    configuration->addCentroid(a);
    configuration->addCentroid(b);
    configuration->activate();
    GKODMatrix* matrix = newMatrix();
    auto* read = create<GKCentroidConfiguration>("GKCentroidConfiguration");
    ASSERT_TRUE(recordRoundTrip(configuration, read, model));
    EXPECT_EQ(read->getCentroids(), configuration->getCentroids());
    EXPECT_TRUE(read->isActive());
    EXPECT_EQ(read->getODMatrices(), configuration->getODMatrices());
    EXPECT_TRUE(read->getODMatrices()->isInside(matrix));

    // A duplicate and an object of another kind in the list are dropped; a paste is never active.
    const QByteArray data = record(model, {}, [&](GKDataStream& out) {
        configuration->GKObject::store(out);
        for (GKObject* object : { static_cast<GKObject*>(a), static_cast<GKObject*>(section),
                 static_cast<GKObject*>(a), static_cast<GKObject*>(b) })
            out.storeReference(object, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eOwnedObject);
        out << qint8(1);
    });
    for (bool paste : { false, true }) {
        auto* restored = create<GKCentroidConfiguration>("GKCentroidConfiguration");
        GKDataStream in(data);
        prepareModelStream(in, model);
        if (paste)
            in.setMode(GKDataStream::eCopyPasteMode);
        restored->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        // A paste makes its own copies of the centroids.
        if (!paste)
            EXPECT_EQ(restored->getCentroids(), (QVector<GKCentroid*> { a, b }));
        EXPECT_EQ(restored->getCentroids().size(), 2);
        EXPECT_EQ(restored->isActive(), !paste);
    }
}

TEST_F(GKCentroidConfigurationTest, AcceptsDroppedMatricesAndRoutes)
{
    for (const char* format :
        { "application/vemora-rx model GKODMatrix", "application/vemora-rx model GKODRoute" }) {
        QMimeData data;
        data.setData(QLatin1String(format), QByteArray("1"));
        EXPECT_TRUE(configuration->canDecode(&data)) << format;
    }
    QMimeData other;
    other.setData(QStringLiteral("application/vemora-rx model GKSection"), QByteArray("1"));
    EXPECT_FALSE(configuration->canDecode(&other));
}

TEST_F(GKCentroidConfigurationTest, DeletingTheActiveConfigurationTakesItsCentroids)
{
    GKCentroid* a = newCentroid("a", true, false);
    configuration->addCentroid(a);
    configuration->activate();
    std::unique_ptr<GKObjectDelCmd> command(configuration->getDelCmd());
    ASSERT_NE(command, nullptr);
    command->doit();
    EXPECT_EQ(model->getActiveCentroidConfiguration(false), nullptr);
    EXPECT_EQ(model->getCatalog().find(a->getId()), nullptr);
    EXPECT_EQ(model->getCatalog().find(configuration->getId()), nullptr);
    ASSERT_FALSE(model->getLog().getEntries().isEmpty());
    EXPECT_EQ(model->getLog().getEntries().last()->getText(),
        "The Active Centroid Configuration has been removed. Please select another one.");
    command->undoit();
    EXPECT_EQ(model->getActiveCentroidConfiguration(false), configuration);
    EXPECT_EQ(model->getCatalog().find(a->getId()), a);
    EXPECT_EQ(configuration->getCentroids(), QVector<GKCentroid*> { a });
    EXPECT_EQ(model->getLog().getEntries().last()->getText(),
        "The Undo command has activated a Centroid Configuration.");
}
