// The section's records in the binary and XML project streams.
#include "kernel/network/GKSection.h"

#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/network/GKNetworkXml.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

namespace {
// The smallest lane record: offsets, direction, a reference, the reserve flags or the old float, and the
// solid-line count.
const qint64 laneRecordBytes = 4 + 4 + 4 + 4 + 4 + 4;
// Segment, lane and speed of a detailed speed.
const qint64 detailedSpeedBytes = 4 + 4 + 4;
} // namespace

void GKSection::store(GKDataStream& stream)
{
    GKBezierCurve::store(stream);
    stream.storeReference(roadType, GKDataStream::eReferencedObject);
    stream << laneWidth << qint32(lanes.size());
    for (const GKSectionLane& lane : lanes)
        lane.store(stream);
    stream << speed << qint32(detailLevel) << entranceLineAngle << exitLineAngle;
    stream << qint32(speedDetailed ? speedDetailed->size() : 0);
    if (speedDetailed) {
        for (const GKSectionSpeedDetailed& entry : *speedDetailed)
            stream << entry.segment << entry.lane << entry.speed;
    }
    stream << qint8(autoIntermediateHeight ? 1 : 0) << inherentSpeed;
    stream << qint8(rightExtraType) << qint8(leftExtraType);
    for (bool right : { true, false }) {
        const GKSectionExtraType type = right ? rightExtraType : leftExtraType;
        if (type != eExtraNone)
            stream << (right ? rightExtraWidth : leftExtraWidth);
        if (type == eExtraParking)
            stream << (right ? rightParkingSize : leftParkingSize)
                   << (right ? rightParkingAngle : leftParkingAngle);
    }
}

void GKSection::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKSection"));
    GKBezierCurve::restore(stream);

    roadType = GKReadReference<GKRoadType>(stream);
    if (!roadType)
        roadType = GKRoadType::getDefault(getModel(), false);

    qint32 count = 0;
    stream >> laneWidth >> count;
    lanes.clear();
    if (count < 0 || !stream.checkCount(count, laneRecordBytes))
        return;
    lanes.resize(count);
    for (GKSectionLane& lane : lanes)
        lane.restore(stream);

    if (version >= 1003) {
        stream >> speed;
    } else {
        double wide = 0.0;
        stream >> wide;
        speed = float(wide);
    }
    qint32 level = 0;
    stream >> level;
    detailLevel = GKTransportationDetailLevel(level);
    if (version >= 1001)
        stream >> entranceLineAngle >> exitLineAngle;
    if (version >= 1003) {
        qint32 detailed = 0;
        stream >> detailed;
        if (detailed > 0) {
            if (!stream.checkCount(detailed, detailedSpeedBytes))
                return;
            speedDetailed.reset(new QVector<GKSectionSpeedDetailed>());
            for (qint32 i = 0; i < detailed; ++i) {
                GKSectionSpeedDetailed entry { 0, 0, 0.0f };
                stream >> entry.segment >> entry.lane >> entry.speed;
                setSpeedDetailed(entry.segment, entry.lane, entry.speed);
            }
        }
    }
    if (version >= 1004) {
        qint8 flag = 1;
        stream >> flag;
        autoIntermediateHeight = flag > 0;
    }
    if (version >= 1006)
        stream >> inherentSpeed;
    else
        inherentSpeed = 0.0;
    if (version >= 1008) {
        qint8 right = 0;
        qint8 left = 0;
        stream >> right >> left;
        for (bool isRight : { true, false }) {
            const qint8 type = isRight ? right : left;
            float width = 0.0f;
            float size = 0.0f;
            float angle = 0.0f;
            if (type == eExtraNone) {
                setExtras(eExtraNone, 0.0f, 0.0f, 0.0f, isRight);
            } else if (type == eExtraParking) {
                stream >> width >> size >> angle;
                setExtras(eExtraParking, width, size, angle, isRight);
            } else if (type == eExtraShoulder) {
                stream >> width;
                setExtras(eExtraShoulder, width, 0.0f, 0.0f, isRight);
            }
        }
    } else {
        setExtras(eExtraNone, 0.0f, 0.0f, 0.0f, true);
        setExtras(eExtraNone, 0.0f, 0.0f, 0.0f, false);
    }
    if (version <= 1008) {
        // Older records kept no attractiveness of their own: it was the capacity.
        GKColumn* attractiveness = column(nullptr, "GKSection::attractivenessAtt");
        if (attractiveness)
            setDataValueDouble(attractiveness, getCapacity());
    }
}

void GKSection::storeXML(GKTextStream& stream)
{
    GKBezierCurve::storeXML(stream);
    stream.storeXMLReference(QStringLiteral("roadType"), roadType);
    // Every digit a value needs to read back the same.
    stream.storeXML(QStringLiteral("<laneWidth>%1</laneWidth>").arg(GKXMLNumber(double(laneWidth))));
    stream.storeXML(QStringLiteral("<speed>%1</speed>").arg(GKXMLNumber(double(speed))));
    stream.storeXML(QStringLiteral("<detailLevel>%1</detailLevel>").arg(qint32(detailLevel)));
    stream.storeXML(
        QStringLiteral("<entranceLineAngle>%1</entranceLineAngle>").arg(GKXMLNumber(entranceLineAngle)));
    stream.storeXML(QStringLiteral("<exitLineAngle>%1</exitLineAngle>").arg(GKXMLNumber(exitLineAngle)));
    GKStoreXMLList(stream, QStringLiteral("lanes"), QStringLiteral("lane"), lanes);
}

void GKSection::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKBezierCurve::restoreXML(stream, node);
    int laneIndex = 0;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("roadType")) {
            roadType = dynamic_cast<GKRoadType*>(stream.restoreXMLReference(child));
        } else if (name == QLatin1String("laneWidth")) {
            laneWidth = text.toFloat();
        } else if (name == QLatin1String("speed")) {
            speed = text.toFloat();
        } else if (name == QLatin1String("entranceLineAngle")) {
            entranceLineAngle = text.toDouble();
        } else if (name == QLatin1String("exitLineAngle")) {
            exitLineAngle = text.toDouble();
        } else if (name == QLatin1String("detailLevel")) {
            detailLevel = GKTransportationDetailLevel(text.toUInt());
        } else if (name == QLatin1String("lanes")) {
            const QDomNodeList items = child.childNodes();
            lanes.resize(laneIndex + items.count());
            for (int i = 0; i < items.count(); ++i) {
                QDomNode item = items.at(i);
                lanes[laneIndex++].restoreXML(stream, item);
            }
        }
    }
}
