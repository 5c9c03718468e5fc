#pragma once
// Prism made of a polygon given a height, with textures for its lateral faces.

#include "kernel/geometry/GKPolygon.h"
#include "kernel/scene/GKTextureApplied.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>

// The outline's z values follow the height: changing it shifts every point by the difference.
// Face i is the side between point i and point i + 1; the texture under key -1 serves every face.
class VRXKERNEL_EXPORT GKExtrudedPolygon : public GKPolygon
{
    Q_DECLARE_TR_FUNCTIONS(GKExtrudedPolygon)
public:
    /// Key of the texture shared by every face.
    static constexpr int allFaces = -1;

    GKExtrudedPolygon();
    GKExtrudedPolygon(const GKExtrudedPolygon& other);
    GKExtrudedPolygon& operator=(const GKExtrudedPolygon& other);
    ~GKExtrudedPolygon() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Files older than "GKGeoObject" 1004 derive the altitude from the lowest point and the height.
    void postRestore(GKDataStream& stream) override;
    /// A new height shifts the outline's z values by the change.
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    /// Deletes the selected vertices while at least three remain, else the whole prism.
    GKObjectDelCmd* getDelCmd() override;
    /// Starts with height 0.
    void init() override;

    // GKGeoObject overrides.
    void setAltitude(double value) override;

    double getHeight() const;
    void setHeight(double value);

    void setDistinguishLateralFaces(bool value);
    bool getDistinguishLateralFaces() const { return distinguishLateralFaces; }
    void setLateralTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions, int face);
    /// The texture of the face, entered as an empty one when there is none.
    GKTextureApplied getLateralTexture(int face);
    /// The texture to draw on the face: its own when faces are distinguished, else the shared one.
    GKTextureApplied getLateralTextureToApply(int face);
    /// Gives every face without a texture a copy of the shared one, when there is one.
    void extendAllTextureToNotTexturedFaces();

    static GKColumn* heightAtt;

private:
    bool distinguishLateralFaces;
    QMap<qint32, GKTextureApplied> lateralTextures;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKExtrudedPolygonFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKExtrudedPolygonInitType(GKModel* model, GKType* type);
