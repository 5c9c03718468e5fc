#pragma once
// Fixture for geo-object tests: a fresh model with the drawable kernel types and stream set-up helpers.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDomDocument>
#include <QDomElement>

class GeoObjectTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        // The kernel plug-in's registrations, whether or not it has run for this model.
        ensure("GKGeoObject", "GKObject", 1004);
        ensure("GKObjectConnection", "GKObject", 1002);
        ensure("GKLayer", "GKGeoObject", 1004);
        ensure("GKGeoObjectGroup", "GKGeoObject", 1000);
        ensure("GKPolyline", "GKGeoObject", 1000);
        ensure("GKPolygon", "GKPolyline", 1001);
        ensure("GKDPoint", "GKGeoObject", 1000);
        ensure("GKCircle", "GKDPoint", 1001);
        ensure("GKArc", "GKCircle", 1000);
        ensure("GKBezierCurve", "GKPolyline", 1000);
        ensure("GKSection", "GKBezierCurve", 1000);
        ensure("GKTurning", "GKBezierCurve", 1000);
        ensure("GKNode", "GKDPoint", 1000);
        keepObjectsOnModel();
    }

    /// Objects of every type are kept on the model but connections, which live in their owner's list,
    /// not in the catalog.
    void keepObjectsOnModel()
    {
        for (GKType* t : model->getTypes())
            t->setStoreObjectsOnModel(true);
        model->getType("GKObjectConnection")->setStoreObjectsOnModel(false);
        if (GKType* centroidConnection = model->getType("GKCenConnection"))
            centroidConnection->setStoreObjectsOnModel(false);
        GKObject::clearColumnsCache();
    }

    void ensure(const QString& name, const QString& superType, unsigned int version)
    {
        if (model->getType(name))
            return;
        model->registerType(name, superType)->setVersion(version);
    }

    template <typename T> T* create(const QString& typeName)
    {
        return dynamic_cast<T*>(model->newObject(typeName));
    }

    GKLayer* newLayer(GKSizeUnits units = eGKSizeMeters)
    {
        auto* layer = create<GKLayer>("GKLayer");
        if (layer) {
            layer->setUnits(units);
            model->getGeoModel().add(nullptr, layer);
        }
        return layer;
    }

    /// The id tables a project header carries, and every type at its current version unless overridden.
    void prepare(GKDataStream& stream, const QMap<QString, unsigned int>& versions = {})
    {
        setHeaderTables(stream, model);
        for (GKType* t : model->getTypes())
            stream.setTypeVersion(t->getName(), versions.value(t->getName(), t->getVersion()));
        stream.setSearchRestoredObjectsInCatalog(true);
    }

    QByteArray write(GKObject* object, const QMap<QString, unsigned int>& versions = {})
    {
        return writeRecord(object, [&](GKDataStream& out) { prepare(out, versions); });
    }

    /// Reads the record into target; the stream stays for checks on what it recorded.
    void read(GKDataStream& in, GKObject* target, const QMap<QString, unsigned int>& versions = {})
    {
        prepare(in, versions);
        target->restore(in);
    }

    /// The XML lines the object writes, wrapped in one element.
    static QDomElement writeXML(GKObject* object, GKTextStream& stream, QDomDocument& document)
    {
        object->storeXML(stream);
        document.setContent("<object>" + GKTextStreamTestAccess::buffer(stream) + "</object>");
        return document.documentElement();
    }
};
