#pragma once
// Fixture for the extruded shapes: a model with their types and binary streams that carry chosen type versions.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QMap>
#include <QString>

class ExtrudedShapeTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        ASSERT_NE(model, nullptr);
        type("GKGeoObject");
        type("GKPolyline", "GKGeoObject");
        type("GKPolygon", "GKPolyline");
        type("GKExtrudedPolygon", "GKPolygon");
        type("GKExtrudedPolyline", "GKPolyline");
        GKObject::clearColumnsCache();
    }

    template <typename T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(QString(typeName), model, -1, true));
    }

    /// The type and column tables of a project header, and the given type versions over the current ones.
    void prepare(GKDataStream& stream, const QMap<QString, unsigned int>& versions = {})
    {
        setHeaderTables(stream, model);
        QMap<QString, unsigned int> all{ { "GKObject", 1003 },          { "GKGeoObject", 1004 },
                                         { "GKPolyline", 1000 },        { "GKPolygon", 1001 },
                                         { "GKExtrudedPolygon", 1003 }, { "GKExtrudedPolyline", 1002 } };
        for (auto it = versions.constBegin(); it != versions.constEnd(); ++it)
            all.insert(it.key(), it.value());
        for (auto it = all.constBegin(); it != all.constEnd(); ++it)
            stream.setTypeVersion(it.key(), it.value());
    }

    /// The object's record, with the type versions prepare gives.
    QByteArray write(GKObject* object)
    {
        return writeRecord(object, [this](GKDataStream& out) { prepare(out); });
    }

    /// Up to four corners of a square of side 10, counter-clockwise, with the given heights.
    static GKPoints outline(std::initializer_list<double> zs)
    {
        static const double corners[4][2] = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
        GKPoints points;
        int i = 0;
        for (double z : zs) {
            points.append(GKPoint(corners[i % 4][0], corners[i % 4][1], z));
            ++i;
        }
        return points;
    }

    static QVector<double> zs(const GKPoints& points)
    {
        QVector<double> result;
        for (const GKPoint& p : points)
            result.append(p.z);
        return result;
    }
};
