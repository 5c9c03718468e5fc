#pragma once
// Process-wide keeper of the 3D resources: textures by name, per model and shared, each model's floor,
// the 3D preference groups and the random seed of the 3D scene's choices.

#include "kernel/vrxkernel_export.h"

#include <QHash>
#include <QString>

class GKFloor;
class GKMeshBase;
class GKModel;
class GKPreferencesGroup;
class GKTexture;
class QImage;

class VRXKERNEL_EXPORT GK3DSystem
{
public:
    /// The folder in which a texture named by a shape is sought.
    enum GKTextureType { eTextureFolder = 0, eVehicleFolder = 1, eShapeFolder = 2 };

    /// The instance, created on first use.
    static GK3DSystem& get3DSystem();
    /// Defines the 3D preference groups; a second call changes nothing.
    void init();

    /// The model's folder followed by "/shapes/"; empty without a model.
    QString getModelShapesPath(GKModel* model) const;
    QString getModelVehsPath(GKModel* model) const;
    QString getModelTexturePath(GKModel* model) const;

    /// The texture of that name, the model's own before the shared one; width and height receive its world
    /// size (0 when it has none or none was found). True when a texture was found.
    bool addTexture(GKModel* model, const QString& name, GKTexture*& texture, double* width, double* height);
    /// The lookup of shapes and meshes: the model's folder of the kind, then the resources folder of the
    /// kind.
    void addTextureEnabling(GKModel* model, const QString& name, GKTexture*& texture, GKTextureType kind);
    /// The lookup of imported shapes: the path as given or as the user fixes it, kept in the model's
    /// catalogue.
    void addTextureEnabling(GKModel* model, const QString& folder, const QString& name, GKTexture*& texture);
    /// Keeps a texture made elsewhere in the model's catalogue under the name, replacing any entry.
    void addExternalTexture(GKModel* model, const QString& name, GKTexture* texture);
    /// A texture of a picture in memory, kept under a key made from the name and replacing an earlier one.
    GKTexture* getTexture(const QImage& image, const QString& name);
    /// The texture of that name for the model (or shared without a model), loaded when needed; null when
    /// none.
    GKTexture* getTexture(const QString& name, GKModel* model);
    /// Uploads every held texture into the current OpenGL context.
    void enableTextures();
    int getNbTextures() const;

    /// Writes "3DS Shape: %1 not found" once per name until a document closes.
    void addShapeNotFoundWarning(const QString& name);
    /// The vehicle mesh models loaded so far, by name.
    const QHash<QString, GKMeshBase*>& getMeshBases() const { return meshBases; }

    /// The model's floor, found in its catalogue on first request; null when it has none.
    GKFloor* getFloor(GKModel* model);
    /// Forgets a floor that is being destroyed, so that no model is left pointing at it.
    void forgetFloor(GKFloor* floor);

    void setRandomSeed(int seed) { randomSeed = seed; }
    /// The seed itself: the scene's random choices read and advance it in place.
    int* getRandomSeed() { return &randomSeed; }

    /// Forgets what belongs to a closing model: its textures, its floor and the names reported missing.
    void modelClosed(GKModel* model);

private:
    GK3DSystem() = default;
    ~GK3DSystem();

    QString modelFolder(GKModel* model) const;
    QString discoverTexturePath(GKModel* model, const QString& name) const;
    bool addTextureToSystem(const QString& name, GKTexture*& texture, double* width, double* height);
    void addTextureEnablingToSystem(const QString& name, GKTexture*& texture, GKTextureType kind);
    GKTexture* newTexture(const QString& path) const;
    void textureNotFound(const QString& name);
    int getNbTextures(GKModel* model) const;

    void createPreferences();
    void createGeneralPreferences(GKPreferencesGroup* top);
    void createPerformancePreferences(GKPreferencesGroup* top);
    void createLightPreferences(GKPreferencesGroup* top);
    void createSkyAndFloorPreferences(GKPreferencesGroup* top);
    void createSimulationPreferences(GKPreferencesGroup* top);
    void createFogPreferences(GKPreferencesGroup* top);

    QHash<QString, GKTexture*> systemTextures;
    QHash<GKModel*, QHash<QString, GKTexture*>> modelTextures;
    QHash<QString, bool> texturesNotFound;
    QHash<QString, bool> shapesNotFound;
    QHash<QString, GKMeshBase*> meshBases;
    QHash<GKModel*, GKFloor*> floors;
    int randomSeed = 3871;
};
