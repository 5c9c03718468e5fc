#pragma once
// Wall made of a polyline given a height, with front and back textures for its faces and a brush colour.

#include "kernel/geometry/GKPolyline.h"
#include "kernel/scene/GKTextureApplied.h"
#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QMap>

// The outline's z values follow the height: changing it shifts every point by the difference.
// Face i is the side between point i and point i + 1. In the front map key -1 holds the front
// texture of every face and key -2 the back texture of every face; the back map is used per face.
class VRXKERNEL_EXPORT GKExtrudedPolyline : public GKPolyline
{
    Q_DECLARE_TR_FUNCTIONS(GKExtrudedPolyline)
public:
    /// Key of the front texture shared by every face.
    static constexpr int allFaces = -1;
    /// Key, in the front map, of the back texture shared by every face.
    static constexpr int allFacesBack = -2;

    GKExtrudedPolyline();
    GKExtrudedPolyline(const GKExtrudedPolyline& other);
    GKExtrudedPolyline& operator=(const GKExtrudedPolyline& other);
    ~GKExtrudedPolyline() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Files older than "GKGeoObject" 1004 derive the altitude from the lowest point and the height.
    void postRestore(GKDataStream& stream) override;
    /// True for a dropped texture.
    bool canDecode(const QMimeData* data) const override;
    /// A new height shifts the outline's z values by the change.
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    /// Deletes the selected vertices while at least three remain, else the whole wall.
    GKObjectDelCmd* getDelCmd() override;
    /// Starts with height 0.
    void init() override;

    double getHeight() const;
    void setHeight(double value);

    void setDistinguishLateralFaces(bool value);
    bool getDistinguishLateralFaces() const { return distinguishLateralFaces; }
    void setDistinguishFrontAndBack(bool value);
    bool getDistinguishFrontAndBack() const { return distinguishFrontAndBack; }

    void setLateralTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions, int face);
    /// The front texture of the face, entered as an empty one when there is none.
    GKTextureApplied getLateralTexture(int face);
    /// The front texture to draw on the face: its own when faces are distinguished, else the shared one.
    GKTextureApplied getLateralTextureToApply(int face);
    void setLateralTextureBack(const QString& name, int horizontalRepetitions, int verticalRepetitions, int face);
    /// The back texture of the face, entered as an empty one when there is none.
    GKTextureApplied getLateralTextureBack(int face);
    /// The back texture to draw on the face: its own when faces are distinguished, else the shared
    /// back texture of the front map.
    GKTextureApplied getLateralTextureToApplyBack(int face);
    /// Gives every face without a front texture a copy of the shared one, when there is one.
    void extendAllTextureToNotTexturedFaces();

    QColor getBrushColor() const { return brushColor; }
    void setBrushColor(const QColor& value) { brushColor = value; }

    static GKColumn* heightAtt;

private:
    bool distinguishLateralFaces;
    bool distinguishFrontAndBack;
    QMap<qint32, GKTextureApplied> lateralTextures;
    QMap<qint32, GKTextureApplied> lateralTexturesBack;
    QColor brushColor;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKExtrudedPolylineFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKExtrudedPolylineInitType(GKModel* model, GKType* type);
