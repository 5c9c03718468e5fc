#include "kernel/geometry/GKExtrudedPolygon.h"

#include "kernel/commands/shapes/GKExtrudedPolygonDelCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKExtrudedHeight.h"
#include "kernel/geometry/GKLateralTextures.h"
#include "kernel/storage/GKDataStream.h"

VRX_DECLARE_TYPE(GKExtrudedPolygon)

GKColumn* GKExtrudedPolygon::heightAtt = nullptr;

namespace {
const char* const heightName = "GKExtrudedPolygon::heightAtt";

const GKColumn* heightColumn(const GKObject* object)
{
    return GKExtrudedHeightColumn(object, heightName, GKExtrudedPolygon::heightAtt);
}
} // namespace

GKExtrudedPolygon::GKExtrudedPolygon() : distinguishLateralFaces(false) {}
GKExtrudedPolygon::GKExtrudedPolygon(const GKExtrudedPolygon& other) = default;

GKExtrudedPolygon& GKExtrudedPolygon::operator=(const GKExtrudedPolygon& other)
{
    if (this != &other) {
        GKPolygon::operator=(other);
        distinguishLateralFaces = other.distinguishLateralFaces;
        lateralTextures = other.lateralTextures;
    }
    return *this;
}

GKExtrudedPolygon::~GKExtrudedPolygon() = default;

// ---- records ----

void GKExtrudedPolygon::store(GKDataStream& stream)
{
    GKPolygon::store(stream);
    stream << qint8(distinguishLateralFaces ? 1 : 0);
    GKStoreLateralTextures(stream, lateralTextures);
}

void GKExtrudedPolygon::restore(GKDataStream& stream)
{
    GKPolygon::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKExtrudedPolygon"));
    float oldHeight = 0.0f;
    // Older records kept the height here rather than in the attribute row.
    if (version < 1003)
        oldHeight = GKRestoreOldExtrudedHeight(stream, *this, heightColumn(this));
    qint8 distinguish = 0;
    stream >> distinguish;
    distinguishLateralFaces = distinguish != 0;
    if (version > 1000)
        GKRestoreLateralTextures(stream, lateralTextures);
    else
        lateralTextures.clear();
    // Outlines of those records lay at the ground; the height now lifts them.
    if (version < 1002 && stream.status() == QDataStream::Ok)
        points.setAltitude(double(oldHeight));
}

void GKExtrudedPolygon::postRestore(GKDataStream& stream)
{
    // The polygon's own step would take the lowest point as the altitude: the conversion replaces it.
    GKGeoObject::postRestore(stream);
    GKConvertOldExtrudedAltitude(stream, *this, points, heightColumn(this));
}

// ---- attributes ----

void GKExtrudedPolygon::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (GKIsExtrudedHeight(this, column, heightName, heightAtt))
        GKFollowExtrudedHeight(*this, points, column, value);
    GKPolygon::setDataValue(column, value);
}

double GKExtrudedPolygon::getHeight() const
{
    return getDataValueDouble(heightColumn(this));
}

void GKExtrudedPolygon::setHeight(double value)
{
    setDataValue(heightColumn(this), QVariant(value));
}

GKObjectDelCmd* GKExtrudedPolygon::getDelCmd()
{
    const int selectedCount = int(getNbSelPoints());
    GKObjectDelCmd* command = nullptr;
    if (selectedCount > 0 && selectedCount < int(nbPoints()) - 2)
        command = new GKPolylineDeleteVertexCmd();
    else
        command = new GKExtrudedPolygonDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKExtrudedPolygon::init()
{
    GKPolygon::init();
    setHeight(0.0);
}

void GKExtrudedPolygon::setAltitude(double value)
{
    GKPolygon::setAltitude(value);
}

// ---- lateral faces ----

void GKExtrudedPolygon::setDistinguishLateralFaces(bool value)
{
    distinguishLateralFaces = value;
    increaseTick();
}

void GKExtrudedPolygon::setLateralTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions,
                                          int face)
{
    lateralTextures.insert(face, GKTextureApplied(name, horizontalRepetitions, verticalRepetitions));
    increaseTick();
}

GKTextureApplied GKExtrudedPolygon::getLateralTexture(int face)
{
    return lateralTextures[face];
}

GKTextureApplied GKExtrudedPolygon::getLateralTextureToApply(int face)
{
    return lateralTextures[distinguishLateralFaces ? face : allFaces];
}

void GKExtrudedPolygon::extendAllTextureToNotTexturedFaces()
{
    GKExtendSharedLateralTexture(lateralTextures, allFaces, int(nbPoints()));
}

GKObject* GKExtrudedPolygonFactory(GKModel*, GKType*)
{
    return new GKExtrudedPolygon();
}

void GKExtrudedPolygonInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKExtrudedPolygon::heightAtt = type->addColumn(QLatin1String(heightName), GKExtrudedPolygon::tr("Height"),
                                                   GKColumn::Double, GKColumn::eExternal, false);
    if (GKExtrudedPolygon::heightAtt)
        GKExtrudedPolygon::heightAtt->setConversion(GKColumn::eLengthConversion);
}
