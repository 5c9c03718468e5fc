#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesAttribute.h"
#include "kernel/core/GKPreferencesGroup.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scene/GK3DPreferences.h"
#include "kernel/scene/GKFloor.h"
#include "kernel/scene/GKTexture.h"
#include "kernel/tests/scene/CameraTestSupport.h"

#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

int warningsAbout(const QString& text)
{
    int count = 0;
    for (const GKLogEntry* entry : GKSystem::getSystem().getLog().getEntries()) {
        if (entry->getText() == text)
            ++count;
    }
    return count;
}

void writePicture(const QString& path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

} // namespace

class GK3DSystemTest : public CameraTest
{
protected:
    void TearDown() override
    {
        GK3DSystem::get3DSystem().modelClosed(model);
        CameraTest::TearDown();
    }

    GKFloor* newFloor()
    {
        auto* floor = create<GKFloor>("GKFloor");
        geo().add(layer, floor);
        return floor;
    }

    QString sharedTextures() const { return GKSystem::getSystem().getResourcesHome() + "/shapes/textures/"; }
    GK3DSystem& system3D() { return GK3DSystem::get3DSystem(); }
};

TEST_F(GK3DSystemTest, PreferenceTreeAndDefaults)
{
    GKPreferences& definition = GKSystem::getSystem().getPreferencesDefinition();
    GKPreferencesGroup* top = definition.getGroup("3D::General");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getPriority(), 80u);
    QStringList groups;
    for (GKPreferencesGroup* group : top->getGroups())
        groups << group->getName();
    EXPECT_EQ(groups,
        QStringList({ "3D::Performance", "3D::Light", "3D::SkyAndFloor", "3D::Simulation", "3D::Fog" }));
    GKPreferencesGroup* cameraLight = top->getGroups()[1]->getGroup("3D::Light::CameraLight");
    ASSERT_NE(cameraLight, nullptr);
    EXPECT_EQ(cameraLight->getEditorPlace(), GKPreferencesEditorPlace::InParent);
    ASSERT_EQ(cameraLight->getDisableConditions().size(), 1);
    EXPECT_EQ(cameraLight->getDisableConditions()[0].first->getName(), "3D::Light::UseCameraLight");
    EXPECT_EQ(cameraLight->getDisableConditions()[0].second, "0");
    GKPreferencesGroup* fog = top->getGroups()[4]->getGroup("3D::Fog::FogProperties");
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->getDisableConditions()[0].first->getName(), "3D::Fog::UseFog");
    // Defined once, however often the kernel starts.
    system3D().init();
    EXPECT_EQ(top->getGroups().size(), 5);

    GK3DPreferences& prefs = model->get3DPreferences();
    prefs.actValues(model);
    EXPECT_TRUE(prefs.getDrawSections() && prefs.getDrawBlocks() && prefs.getDrawNodes());
    EXPECT_TRUE(prefs.getDrawYellowBoxesAsYellow() && prefs.getDrawCameras() && prefs.getDrawIncidents());
    EXPECT_FALSE(prefs.getDrawSimpleTrafficLights() || prefs.getDrawVehiclesAsBoundingBoxes());
    EXPECT_TRUE(prefs.getUseCameraLight());
    EXPECT_FALSE(prefs.getUseFog());
    EXPECT_DOUBLE_EQ(prefs.getMeteringBarrierMovingTime(), 1.5);
    EXPECT_DOUBLE_EQ(prefs.getFogDensity(), 0.002);
    EXPECT_FLOAT_EQ(prefs.getAmbientLight()[0], 100.0f / 255.0f);
    EXPECT_FLOAT_EQ(prefs.getCameraSpecularLight()[2], 50.0f / 255.0f);
    EXPECT_FLOAT_EQ(prefs.getFogColour()[0], 128.0f / 255.0f); // "Grey" as Qt names it
    EXPECT_FLOAT_EQ(prefs.getFogColour()[3], 1.0f);
}

TEST_F(GK3DSystemTest, PreferenceValuesAreConverted)
{
    GKPreferencesValues& values = model->getPreferences();
    GK3DPreferences& prefs = model->get3DPreferences();
    values.setValue("3D::Light::AmbientLight", "255");
    values.setValue("3D::Light::CameraLight::DiffuseLight", "0");
    values.setValue("3D::General::DrawNodes", "no");
    values.setValue("3D::Fog::FogProperties::FogDensity", "0.5");
    values.setValue("3D::Fog::FogProperties::FogColour", "#ff8000");
    prefs.actValues(model);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(prefs.getAmbientLight()[i], 1.0f);
        EXPECT_FLOAT_EQ(prefs.getCameraDiffusseLight()[i], 0.0f);
    }
    EXPECT_FALSE(prefs.getDrawNodes());
    EXPECT_DOUBLE_EQ(prefs.getFogDensity(), 0.5);
    EXPECT_FLOAT_EQ(prefs.getFogColour()[1], 128.0f / 255.0f);

    // A density that is no number keeps the last one; a time that is none reads 0.
    values.setValue("3D::Fog::FogProperties::FogDensity", "thick");
    values.setValue("3D::Simulation::MeteringBarrierMovingTime", "slow");
    model->preferencesChanged();
    EXPECT_DOUBLE_EQ(prefs.getFogDensity(), 0.5);
    EXPECT_DOUBLE_EQ(prefs.getMeteringBarrierMovingTime(), 0.0);
}

TEST_F(GK3DSystemTest, TheFloorFollowsTheModelPreferences)
{
    GKFloor* floor = newFloor();
    EXPECT_EQ(floor->getFloorColour(), QColor("lightGray"));
    EXPECT_TRUE(floor->getFloorTexture().isEmpty());

    floor->applyModelPreferences();
    EXPECT_EQ(floor->getFloorTexture(), GKTextureApplied(sharedTextures(), 1, 1));
    EXPECT_EQ(floor->getSkyTexture(), GKTextureApplied(sharedTextures() + "sky.png", 1, 1));
    EXPECT_EQ(floor->getSkyColour(), QColor(Qt::blue));

    // A dropped texture holds until the preferences change.
    floor->setFloorTexture("grass.png", 4, 4);
    EXPECT_EQ(floor->getFloorTexture(), GKTextureApplied("grass.png", 4, 4));
    model->getPreferences().setValue("3D::SkyAndFloor::FloorColour", "#00ff00");
    model->preferencesChanged();
    EXPECT_EQ(floor->getFloorTexture(), GKTextureApplied(sharedTextures(), 1, 1));
    EXPECT_EQ(floor->getFloorColour(), QColor(Qt::green));

    // What a stored floor showed is not kept: it shows the model's preferences when restored.
    floor->setSkyColour(Qt::red);
    const QByteArray record = write(floor);
    auto* restored = create<GKFloor>("GKFloor");
    GKDataStream in(record);
    read(in, restored);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(restored->getSkyColour(), QColor(Qt::blue));
    EXPECT_EQ(restored->getFloorColour(), QColor(Qt::green));

    QMimeData texture;
    texture.setData("text/plain", "x");
    EXPECT_FALSE(floor->canDecode(&texture));
    texture.setData("application/vemora-rx texture", "x");
    EXPECT_TRUE(floor->canDecode(&texture));
    EXPECT_FALSE(floor->canDecode(nullptr));
}

TEST_F(GK3DSystemTest, TheFloorIsFoundOnceItExistsAndForgottenWhenItGoes)
{
    EXPECT_EQ(system3D().getFloor(model), nullptr);
    EXPECT_EQ(system3D().getFloor(model), nullptr);
    EXPECT_EQ(system3D().getFloor(nullptr), nullptr);
    GKFloor* floor = newFloor();
    EXPECT_EQ(system3D().getFloor(model), floor);
    geo().remove(layer, floor);
    model->getCatalog().remove(floor);
    delete floor;
    EXPECT_EQ(system3D().getFloor(model), nullptr);
}

TEST_F(GK3DSystemTest, TexturesAreLookedUpPerModelThenShared)
{
    const QString name = "lookup-brick.png";
    writePicture(sharedTextures() + name, Qt::red);

    // A model never saved goes straight to the shared folder.
    GKTexture* shared = nullptr;
    double width = -1;
    double height = -1;
    EXPECT_TRUE(system3D().addTexture(model, name, shared, &width, &height));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getTexWidth(), 4);
    EXPECT_EQ(width, 0.0);
    GKTexture* again = nullptr;
    system3D().addTexture(nullptr, name, again, nullptr, nullptr);
    EXPECT_EQ(again, shared);
    EXPECT_EQ(system3D().getTexture(name, nullptr), shared);

    // A saved model with its own file gets its own texture; another without one shares.
    QTemporaryDir folder;
    model->setDocumentFileName(folder.filePath("net.vrx"));
    writePicture(folder.filePath("shapes/textures/" + name), Qt::green);
    GKTexture* own = nullptr;
    EXPECT_TRUE(system3D().addTexture(model, name, own, &width, &height));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(system3D().getTexture(name, model), own);

    GKModel* second = createModel();
    second->setDocumentFileName(folder.filePath("elsewhere/other.vrx"));
    GKTexture* other = nullptr;
    EXPECT_TRUE(system3D().addTexture(second, name, other, nullptr, nullptr));
    EXPECT_EQ(other, shared);

    const int before = system3D().getNbTextures();
    system3D().modelClosed(model);
    EXPECT_EQ(system3D().getNbTextures(), before - 1);
    system3D().modelClosed(second);
    delete second;
}

TEST_F(GK3DSystemTest, AMissingTextureIsReportedOncePerDocument)
{
    const QString name = "nowhere-at-all.png";
    const QString warning = QString("Texture %1 not found.").arg(name);
    const int before = warningsAbout(warning);
    for (int i = 0; i < 2; ++i) {
        GKTexture* texture = reinterpret_cast<GKTexture*>(1);
        double width = -1;
        double height = -1;
        EXPECT_FALSE(system3D().addTexture(model, name, texture, &width, &height));
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(width, 0.0);
        EXPECT_EQ(height, 0.0);
    }
    EXPECT_EQ(system3D().getTexture(name, nullptr), nullptr);
    EXPECT_EQ(warningsAbout(warning), before + 1);
    system3D().modelClosed(model);
    GKTexture* texture = nullptr;
    system3D().addTextureEnabling(model, name, texture, GK3DSystem::eVehicleFolder);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(warningsAbout(warning), before + 2);

    // The floor's default texture names a folder: that is no texture either.
    EXPECT_FALSE(system3D().addTexture(model, sharedTextures(), texture, nullptr, nullptr));
    EXPECT_EQ(texture, nullptr);

    const QString shapeWarning = "3DS Shape: lorry not found";
    const int shapesBefore = warningsAbout(shapeWarning);
    system3D().addShapeNotFoundWarning("lorry");
    system3D().addShapeNotFoundWarning("lorry");
    EXPECT_EQ(warningsAbout(shapeWarning), shapesBefore + 1);
}

TEST_F(GK3DSystemTest, TexturesByFolderKind)
{
    const struct
    {
        GK3DSystem::GKTextureType kind;
        const char* folder;
    } kinds[] = { { GK3DSystem::eTextureFolder, "shapes/textures/" },
        { GK3DSystem::eVehicleFolder, "shapes/cars/" }, { GK3DSystem::eShapeFolder, "shapes/" } };
    QTemporaryDir folder;
    model->setDocumentFileName(folder.filePath("net.vrx"));
    for (const auto& k : kinds) {
        const QString name = QString("kind-%1.png").arg(int(k.kind));
        writePicture(GKSystem::getSystem().getResourcesHome() + "/" + k.folder + name, Qt::blue);
        GKTexture* texture = nullptr;
        system3D().addTextureEnabling(model, name, texture, k.kind);
        ASSERT_NE(texture, nullptr) << k.folder;
        EXPECT_TRUE(texture->getName().endsWith(QString(k.folder) + name)) << k.folder;

        // The model's own folder of that kind comes first.
        const QString ownName = QString("own-%1.png").arg(int(k.kind));
        writePicture(folder.filePath(QString(k.folder) + ownName), Qt::blue);
        system3D().addTextureEnabling(model, ownName, texture, k.kind);
        ASSERT_NE(texture, nullptr) << k.folder;
        EXPECT_EQ(texture->getName(), folder.filePath(QString(k.folder) + ownName));
    }
    EXPECT_EQ(system3D().getModelShapesPath(nullptr), QString());
    EXPECT_EQ(system3D().getModelVehsPath(model), folder.path() + "/shapes/cars/");
}
