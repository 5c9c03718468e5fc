#include "gui/view3d/G3DViewWindow.h"

#include "gui/mainwindow/GGui.h"
#include "gui/view3d/G3DView.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/scene/GKCamera.h"

#include <QComboBox>
#include <QDomElement>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

G3DViewWindow::G3DViewWindow(QWidget* parent, Qt::WindowFlags flags, const QGLWidget* shared)
    : GViewWindow(parent, flags, shared)
{
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* barLayout = new QHBoxLayout();
    barLayout->setContentsMargins(1, 1, 1, 1);
    barLayout->setSpacing(1);
    bar = new QWidget(this);
    barLayout->addWidget(bar);
    auto* controls = new QHBoxLayout(bar);
    controls->setContentsMargins(1, 1, 1, 1);
    controls->setSpacing(1);

    cameraList = new QComboBox(bar);
    controls->addWidget(cameraList);
    parametersButton = new QPushButton(tr("Parameters"), bar);
    parametersButton->setAutoDefault(false);
    parametersButton->setMinimumWidth(40);
    parametersButton->resize(70, 20);
    controls->addWidget(parametersButton);
    connect(parametersButton, &QPushButton::clicked, this, &G3DViewWindow::showCamPars);
    deleteButton = new QPushButton(tr("Delete"), bar);
    deleteButton->setAutoDefault(false);
    deleteButton->setMinimumWidth(40);
    deleteButton->resize(60, 20);
    // Nothing to delete until cameras are listed.
    deleteButton->setEnabled(false);
    controls->addWidget(deleteButton);
    connect(deleteButton, &QPushButton::clicked, this, &G3DViewWindow::deleteCurrentCamera);

    auto renderButton = [&](const char* icon, const QString& tip, void (G3DViewWindow::*slot)()) {
        auto* button = new QPushButton(QIcon(QLatin1String(icon)), QString(), bar);
        button->setCheckable(true);
        button->setToolTip(tip);
        controls->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    wireframeButton
        = renderButton(":/images/wireframe.png", tr("Wireframe"), &G3DViewWindow::renderWireframe);
    lowDetailButton = renderButton(
        ":/images/solidLowLod.png", tr("Solid with Low Level of Detail"), &G3DViewWindow::renderSolidLowLod);
    solidButton = renderButton(":/images/solid.png", tr("Solid"), &G3DViewWindow::renderSolid);
    controls->addStretch(1);

    view = new G3DView(this, shared);
    setView(view);
    connect(cameraList, QOverload<int>::of(&QComboBox::activated), this,
        QOverload<int>::of(&G3DViewWindow::cameraChanged));
    layout->addLayout(barLayout, 0);
    layout->addWidget(view, 1);
    setLayout(layout);
}

G3DViewWindow::~G3DViewWindow() = default;

void G3DViewWindow::print(QPrinter*) { }
void G3DViewWindow::setMode(GKViewMode*) { }
void G3DViewWindow::clear() { }
void G3DViewWindow::copy() { }
void G3DViewWindow::cut() { }
void G3DViewWindow::paste() { }

void G3DViewWindow::invalidate()
{
    view->invalidate();
}

void G3DViewWindow::setGui(GGui* gui, GKModel* model)
{
    GViewWindow::setGui(gui, model);
    if (model)
        connect(&model->getSignalRouter(), &GKSignalRouter::objectModified, this,
            &G3DViewWindow::objectModified, Qt::DirectConnection);
}

// ---- stored state ----

QString G3DViewWindow::store()
{
    const QWidget* placed = parentWidget() ? parentWidget() : this;
    return QStringLiteral("<window type=\"3d\" max=\"%1\" min=\"%2\" x=\"%3\" y=\"%4\" w=\"%5\" h=\"%6\" >")
               .arg(isMaximized() ? 1 : 0)
               .arg(isMinimized() ? 1 : 0)
               .arg(quint32(placed->x()))
               .arg(quint32(placed->y()))
               .arg(quint32(width()))
               .arg(quint32(height()))
        + view->store() + QStringLiteral("</window>");
}

void G3DViewWindow::restore(QDomNode& node)
{
    if (node.isNull())
        return;
    const QDomElement element = node.toElement();
    auto number = [&](const char* name) { return element.attribute(QLatin1String(name), "0").toUInt(); };
    if (number("max")) {
        showMaximized();
    } else if (number("min")) {
        showMinimized();
    } else {
        const int w = int(number("w"));
        const int h = int(number("h"));
        if (w != 0 && h != 0) {
            resize(w, h);
            move(int(qint32(number("x"))), int(qint32(number("y"))));
        }
        showNormal();
    }
    QDomNode viewNode = node.namedItem(QStringLiteral("view"));
    view->restore(viewNode);
    for (int i = 0; i < cameras.size(); ++i) {
        if (cameras[i] == view->getCamera()) {
            const QSignalBlocker quiet(cameraList);
            cameraList->setCurrentIndex(i);
        }
    }
}

// ---- the camera list ----

void G3DViewWindow::updateDeleteButton()
{
    deleteButton->setEnabled(cameraList->count() > 1);
}

void G3DViewWindow::readCameras()
{
    cameras.clear();
    cameraIndex.clear();
    cameraList->clear();
    GKModel* model = getModel();
    GKType* cameraType = model ? model->getType(QStringLiteral("GKCamera")) : nullptr;
    if (cameraType) {
        for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(cameraType)) {
            for (GKObject* object : *objects) {
                if (auto* camera = dynamic_cast<GKCamera*>(object)) {
                    cameraIndex.insert(camera, cameras.size());
                    cameras.append(camera);
                    cameraList->addItem(QStringLiteral("%1").arg(camera->getExtendedId()));
                }
            }
        }
    }
    if (!cameras.isEmpty()) {
        cameraList->setCurrentIndex(0);
        view->setCamera(cameras[0]);
    }
    updateDeleteButton();
}

void G3DViewWindow::insertCameraToCB(GKCamera* camera)
{
    if (!camera || cameraIndex.contains(camera))
        return;
    cameraIndex.insert(camera, cameras.size());
    cameras.append(camera);
    cameraList->addItem(QStringLiteral("%1").arg(camera->getExtendedId()));
    updateDeleteButton();
}

void G3DViewWindow::actCameraInCB(GKCamera* camera)
{
    const auto it = cameraIndex.constFind(camera);
    if (it != cameraIndex.constEnd())
        cameraList->setItemText(it.value(), QStringLiteral("%1").arg(camera->getExtendedId()));
}

void G3DViewWindow::selectCameraInCB(GKCamera* camera)
{
    if (!camera || cameras.isEmpty())
        return;
    const int at = cameras.indexOf(camera);
    if (at >= 0)
        cameraList->setCurrentIndex(at);
}

void G3DViewWindow::removeCameraFromCB(GKCamera* camera)
{
    const auto it = cameraIndex.find(camera);
    if (!camera || it == cameraIndex.end())
        return;
    const int at = it.value();
    cameraIndex.erase(it);
    cameraList->removeItem(at);
    cameras.remove(at);
    for (int i = at; i < cameras.size(); ++i)
        cameraIndex.insert(cameras[i], i);
    if (view->getCamera() == camera) {
        if (cameras.isEmpty()) {
            // No camera is left to show.
            view->setCamera(nullptr);
        } else {
            const int shown = at == cameras.size() ? 0 : at;
            cameraList->setCurrentIndex(shown);
            view->setCamera(cameras[shown]);
        }
    }
    updateDeleteButton();
}

void G3DViewWindow::cameraChanged(int index)
{
    if (index >= 0 && index < cameras.size())
        view->setCamera(cameras[index]);
}

void G3DViewWindow::cameraChanged(GKCamera* camera)
{
    view->setCamera(camera);
}

void G3DViewWindow::objectModified(GKObject* object)
{
    if (auto* camera = dynamic_cast<GKCamera*>(object))
        actCameraInCB(camera);
}

// ---- render modes ----

void G3DViewWindow::checkRenderButton(QPushButton* checked)
{
    view->repaint();
    for (QPushButton* button : { wireframeButton, lowDetailButton, solidButton })
        button->setChecked(button == checked);
}

void G3DViewWindow::renderWireframe()
{
    view->setRenderMode(G3DView::eWireframe);
    checkRenderButton(wireframeButton);
}

void G3DViewWindow::renderSolidLowLod()
{
    view->setRenderMode(G3DView::eSolidLowLOD);
    checkRenderButton(lowDetailButton);
}

void G3DViewWindow::renderSolid()
{
    view->setRenderMode(G3DView::eSolid);
    checkRenderButton(solidButton);
}

// ---- the current camera ----

void G3DViewWindow::showCamPars()
{
    if (getGui() && view->getCamera())
        getGui()->editThis(view, view->getCamera(), nullptr);
}

void G3DViewWindow::deleteCurrentCamera()
{
    GKCamera* camera = view->getCamera();
    GKModel* model = getModel();
    if (!camera || !model)
        return;
    const QMessageBox::StandardButton answer = QMessageBox::warning(this, tr("Delete Current Camera"),
        tr("Are you sure you want to delete %1?").arg(camera->getName()), QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    GKObjectDelCmd* deletion = camera->getDelCmd();
    if (!deletion)
        return;
    auto* all = new GKObjectDelMultipleCmd();
    all->add(deletion);
    all->setName(tr("Delete %1").arg(camera->getType() ? camera->getType()->getExternalName() : QString()));
    std::unique_ptr<GKCommandReport> report(model->getCommander().addCommand(all));
}
