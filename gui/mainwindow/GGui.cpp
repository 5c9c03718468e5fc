#include "gui/mainwindow/GGui.h"

#include "gui/editors/GEditor.h"
#include "gui/editors/GInfoWindow.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/tools/GToolBar.h"
#include "gui/views/GView.h"
#include "gui/views/GViewWindow.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKPoint.h"

#include <QApplication>
#include <QInputDialog>
#include <QPointer>

namespace {
// The key under which the generic viewer registers.
const char* const genericEditorKey = "GENERIC EDITOR";

// A wait cursor for as long as the guard lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    void release()
    {
        if (active)
            QApplication::restoreOverrideCursor();
        active = false;
    }

private:
    bool active = true;
};
} // namespace

GGui::GGui(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , toolBar(nullptr)
    , activeWindow(nullptr)
    , cleaningUp(false)
{
    // Plug-ins find the main window above their menus and actions by this name.
    setObjectName(QStringLiteral("GGui"));
    setWindowTitle(QStringLiteral("Vemora 6.1"));
    setupTools();
}

GGui::~GGui()
{
    cleaningUp = true;
    // Views and editors tell the main window when they go: they must go while it is whole.
    QList<QPointer<QWidget>> going;
    for (QWidget* window : findChildren<GViewWindow*>())
        going.append(window);
    for (QWidget* editor : findChildren<GEditor*>())
        going.append(editor);
    for (const QPointer<QWidget>& widget : going)
        delete widget.data();
    openViews.clear();
    activeWindow = nullptr;
}

void GGui::setupTools()
{
    if (toolBar)
        return;
    toolBar = new GToolBar(this);
    toolBar->addBasicTools();
    toolBar->setObjectName(QStringLiteral("tools"));
}

// ---- editors ----

QDialog* GGui::editThis(GView* view, GKObject* target, GKType* type)
{
    WaitCursor wait;
    GKModel* model = nullptr;
    QDialog* dialog = nullptr;
    if (target) {
        dialog = getOpenedEditorForTarget(target);
        type = target->getType();
        model = target->getModel() ? target->getModel() : getActiveModel();
    } else {
        model = getActiveModel();
    }
    if (!dialog) {
        bool modal = false;
        QString key = type ? type->getName() : QString();
        dialog = GKGUISystem::getGUISystem().getEditor(target, type, this, view, model, &modal);
        if (!dialog) {
            auto* viewer = new GInfoWindow(this);
            viewer->setAttribute(Qt::WA_DeleteOnClose);
            viewer->setGui(this);
            viewer->setModel(model);
            viewer->setView(view);
            viewer->setTarget(target);
            dialog = viewer;
            key = QString::fromLatin1(genericEditorKey);
        }
        auto* editor = qobject_cast<GEditor*>(dialog);
        if (editor) {
            resizeDialog(editor, key);
            if (!editor->editThis(view, target)) {
                delete editor;
                return nullptr;
            }
            editorAdded(editor, key);
            editor->opened();
        }
        wait.release();
        if (modal) {
            dialog->exec();
            return nullptr;
        }
        dialog->show();
        if (editor)
            emit editorOpened(editor);
    }
    dialog->raise();
    return dialog;
}

GEditor* GGui::getOpenedEditorForTarget(GKObject* target) const
{
    for (GEditor* editor : openEditors) {
        if (editor->getTarget() == target)
            return editor;
    }
    return nullptr;
}

bool GGui::anyEditorInEditRoleOpened() const
{
    for (GEditor* editor : openEditors) {
        if (editor->getRole() == GEditor::eEditRole)
            return true;
    }
    return false;
}

void GGui::editorAdded(GEditor* editor, const QString& key)
{
    if (!editor)
        return;
    openEditors.removeAll(editor);
    openEditors.prepend(editor);
    editor->setOpenForClass(key);
    connect(editor, &GEditor::editorOnTop, this, &GGui::editorOnTop, Qt::UniqueConnection);
    resizeDialog(editor, key);
}

void GGui::editorDestroyed(GEditor* editor)
{
    if (cleaningUp)
        return;
    if (openEditors.removeAll(editor) > 0)
        emit editorClosed(editor);
}

void GGui::editorOnTop(GEditor* editor)
{
    if (openEditors.removeAll(editor) > 0)
        openEditors.prepend(editor);
}

void GGui::setEditorSize(GEditor* editor)
{
    if (editor && !editor->getOpenForClass().isEmpty())
        editorSizes.insert(
            editor->getOpenForClass(), QRect(editor->x(), editor->y(), editor->width(), editor->height()));
}

void GGui::resizeDialog(QDialog* dialog, const QString& key)
{
    if (!dialog || key.isEmpty() || !editorSizes.contains(key))
        return;
    const QRect place = editorSizes.value(key);
    if (place.left() >= 0 && place.top() >= 0)
        dialog->move(place.topLeft());
    if (place.width() > 0 && place.height() > 0)
        dialog->resize(place.size());
}

// ---- views ----

GView* GGui::getActiveView(GKModel* model) const
{
    if (!activeWindow || (model && activeWindow->getModel() != model))
        return nullptr;
    return activeWindow->getView();
}

GKModel* GGui::getActiveModel() const
{
    if (activeWindow && activeWindow->getModel())
        return activeWindow->getModel();
    return GKSystem::getSystem().getActiveModel();
}

void GGui::activateView(GViewWindow* window)
{
    if (window == activeWindow)
        return;
    activeWindow = window;
    if (window && !openViews.contains(window))
        openViews.append(window);
    GView* view = window ? window->getView() : nullptr;
    if (toolBar)
        toolBar->viewActivated(view);
    emit viewActivated(view);
}

void GGui::viewDestroyed(GViewWindow* window)
{
    if (cleaningUp)
        return;
    emit viewClosed(window);
    openViews.removeAll(window);
    if (window == activeWindow) {
        activeWindow = nullptr;
        if (toolBar)
            toolBar->viewActivated(nullptr);
        emit viewActivated(nullptr);
    }
}

void GGui::invalidateViews(bool showProgress)
{
    if (cleaningUp)
        return;
    for (GViewWindow* window : qAsConst(openViews)) {
        GView* view = window->getView();
        if (!view)
            continue;
        if (showProgress)
            view->showProgressOnNextDraw();
        view->invalidate();
    }
}

void GGui::renameObjects(const QList<GKObject*>* objects)
{
    if (!objects || objects->isEmpty())
        return;
    const QString current = objects->size() == 1 ? objects->first()->getName() : QString();
    bool ok = false;
    const QString name
        = QInputDialog::getText(this, tr("Rename"), tr("New name:"), QLineEdit::Normal, current, &ok);
    if (!ok)
        return;
    for (GKObject* object : *objects)
        object->setName(name);
    invalidateViews(false);
}

bool GGui::importFile(const QString& fileName)
{
    GKModel* model = getActiveModel();
    if (!model || !model->importFile(fileName, nullptr, GKPoint()))
        return false;
    invalidateViews(false);
    return true;
}
