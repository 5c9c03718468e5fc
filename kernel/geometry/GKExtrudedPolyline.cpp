#include "kernel/geometry/GKExtrudedPolyline.h"

#include "kernel/commands/shapes/GKExtrudedPolylineDelCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKExtrudedHeight.h"
#include "kernel/geometry/GKLateralTextures.h"
#include "kernel/storage/GKColorStream.h"
#include "kernel/storage/GKDataStream.h"

#include <QMimeData>

VRX_DECLARE_TYPE(GKExtrudedPolyline)

GKColumn* GKExtrudedPolyline::heightAtt = nullptr;

namespace {
const char* const heightName = "GKExtrudedPolyline::heightAtt";

const GKColumn* heightColumn(const GKObject* object)
{
    return GKExtrudedHeightColumn(object, heightName, GKExtrudedPolyline::heightAtt);
}
} // namespace

GKExtrudedPolyline::GKExtrudedPolyline()
    : distinguishLateralFaces(false)
    , distinguishFrontAndBack(false)
    , brushColor(Qt::black)
{
}

GKExtrudedPolyline::GKExtrudedPolyline(const GKExtrudedPolyline& other) = default;

GKExtrudedPolyline& GKExtrudedPolyline::operator=(const GKExtrudedPolyline& other)
{
    if (this != &other) {
        GKPolyline::operator=(other);
        distinguishLateralFaces = other.distinguishLateralFaces;
        distinguishFrontAndBack = other.distinguishFrontAndBack;
        lateralTextures = other.lateralTextures;
        lateralTexturesBack = other.lateralTexturesBack;
        brushColor = other.brushColor;
    }
    return *this;
}

GKExtrudedPolyline::~GKExtrudedPolyline() = default;

// ---- records ----

void GKExtrudedPolyline::store(GKDataStream& stream)
{
    GKPolyline::store(stream);
    stream << qint8(distinguishLateralFaces ? 1 : 0) << qint8(distinguishFrontAndBack ? 1 : 0);
    GKStoreLateralTextures(stream, lateralTextures);
    GKStoreLateralTextures(stream, lateralTexturesBack);
    stream << brushColor;
}

void GKExtrudedPolyline::restore(GKDataStream& stream)
{
    GKPolyline::restore(stream);
    // Older records kept the height here rather than in the attribute row. Their outline is left as
    // it was read: the writer never moved it.
    if (stream.getTypeVersion(QStringLiteral("GKExtrudedPolyline")) < 1002)
        GKRestoreOldExtrudedHeight(stream, *this, heightColumn(this));
    qint8 distinguishFaces = 0;
    qint8 distinguishSides = 0;
    stream >> distinguishFaces >> distinguishSides;
    distinguishLateralFaces = distinguishFaces != 0;
    distinguishFrontAndBack = distinguishSides != 0;
    if (!GKRestoreLateralTextures(stream, lateralTextures) || !GKRestoreLateralTextures(stream, lateralTexturesBack))
        return;
    QColor color;
    if (GKRestoreColor(stream, color))
        brushColor = color;
}

void GKExtrudedPolyline::postRestore(GKDataStream& stream)
{
    // The polyline's own step would take the lowest point as the altitude: the conversion replaces it.
    GKGeoObject::postRestore(stream);
    GKConvertOldExtrudedAltitude(stream, *this, points, heightColumn(this));
}

bool GKExtrudedPolyline::canDecode(const QMimeData* data) const
{
    return data && data->hasFormat(QStringLiteral("application/vemora-rx texture"));
}

// ---- attributes ----

void GKExtrudedPolyline::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (GKIsExtrudedHeight(this, column, heightName, heightAtt))
        GKFollowExtrudedHeight(*this, points, column, value);
    GKPolyline::setDataValue(column, value);
}

double GKExtrudedPolyline::getHeight() const
{
    return getDataValueDouble(heightColumn(this));
}

void GKExtrudedPolyline::setHeight(double value)
{
    setDataValue(heightColumn(this), QVariant(value));
}

GKObjectDelCmd* GKExtrudedPolyline::getDelCmd()
{
    const int selectedCount = int(getNbSelPoints());
    GKObjectDelCmd* command = nullptr;
    if (selectedCount > 0 && selectedCount < int(nbPoints()) - 2)
        command = new GKPolylineDeleteVertexCmd();
    else
        command = new GKExtrudedPolylineDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKExtrudedPolyline::init()
{
    GKPolyline::init();
    setHeight(0.0);
}

// ---- faces ----

void GKExtrudedPolyline::setDistinguishLateralFaces(bool value)
{
    distinguishLateralFaces = value;
    increaseTick();
}

void GKExtrudedPolyline::setDistinguishFrontAndBack(bool value)
{
    distinguishFrontAndBack = value;
    increaseTick();
}

void GKExtrudedPolyline::setLateralTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions,
                                           int face)
{
    lateralTextures.insert(face, GKTextureApplied(name, horizontalRepetitions, verticalRepetitions));
    increaseTick();
}

GKTextureApplied GKExtrudedPolyline::getLateralTexture(int face)
{
    return lateralTextures[face];
}

GKTextureApplied GKExtrudedPolyline::getLateralTextureToApply(int face)
{
    return lateralTextures[distinguishLateralFaces ? face : allFaces];
}

void GKExtrudedPolyline::setLateralTextureBack(const QString& name, int horizontalRepetitions,
                                               int verticalRepetitions, int face)
{
    lateralTexturesBack.insert(face, GKTextureApplied(name, horizontalRepetitions, verticalRepetitions));
    increaseTick();
}

GKTextureApplied GKExtrudedPolyline::getLateralTextureBack(int face)
{
    return lateralTexturesBack[face];
}

GKTextureApplied GKExtrudedPolyline::getLateralTextureToApplyBack(int face)
{
    if (distinguishLateralFaces)
        return lateralTexturesBack[face];
    return lateralTextures[allFacesBack];
}

void GKExtrudedPolyline::extendAllTextureToNotTexturedFaces()
{
    GKExtendSharedLateralTexture(lateralTextures, allFaces, int(nbPoints()));
}

GKObject* GKExtrudedPolylineFactory(GKModel*, GKType*)
{
    return new GKExtrudedPolyline();
}

void GKExtrudedPolylineInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKExtrudedPolyline::heightAtt = type->addColumn(QLatin1String(heightName), GKExtrudedPolyline::tr("Height"),
                                                    GKColumn::Double, GKColumn::eExternal, false);
    if (GKExtrudedPolyline::heightAtt)
        GKExtrudedPolyline::heightAtt->setConversion(GKColumn::eLengthConversion);
}
