#pragma once
// The frame around one 3D view: the list of the model's cameras, the camera's parameters and deletion,
// the three render-mode buttons, and the window's stored place and camera.

#include "gui/views/GViewWindow.h"
#include "gui/vrxgui_export.h"

#include <QMap>
#include <QVector>

class G3DView;
class GKCamera;
class GKObject;
class QComboBox;
class QPushButton;

class VRXGUI_EXPORT G3DViewWindow : public GViewWindow
{
    Q_OBJECT
public:
    G3DViewWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
        const QGLWidget* shared = nullptr);
    ~G3DViewWindow() override;

    QString store() override;
    void restore(QDomNode& node) override;
    void setGui(GGui* gui, GKModel* model) override;
    void print(QPrinter* printer) override;
    void setMode(GKViewMode* mode) override;
    void clear() override;
    void copy() override;
    void cut() override;
    void paste() override;

    G3DView* get3DView() const { return view; }
    /// Lists the model's cameras and shows the first.
    void readCameras();
    void insertCameraToCB(GKCamera* camera);
    void removeCameraFromCB(GKCamera* camera);
    void selectCameraInCB(GKCamera* camera);
    const QVector<GKCamera*>& getCameras() const { return cameras; }
    QComboBox* getCameraList() const { return cameraList; }
    QPushButton* getDeleteButton() const { return deleteButton; }
    void invalidate();

public slots:
    void cameraChanged(int index);
    void cameraChanged(GKCamera* camera);
    void actCameraInCB(GKCamera* camera);
    void renderWireframe();
    void renderSolidLowLod();
    void renderSolid();
    void showCamPars();
    void deleteCurrentCamera();
    void objectModified(GKObject* object);

private:
    void checkRenderButton(QPushButton* checked);
    void updateDeleteButton();

    G3DView* view = nullptr;
    QWidget* bar = nullptr;
    QComboBox* cameraList = nullptr;
    QPushButton* parametersButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QVector<GKCamera*> cameras;
    QMap<GKCamera*, int> cameraIndex;
    QPushButton* wireframeButton = nullptr;
    QPushButton* lowDetailButton = nullptr;
    QPushButton* solidButton = nullptr;
};
