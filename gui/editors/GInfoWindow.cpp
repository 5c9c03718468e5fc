#include "gui/editors/GInfoWindow.h"

#include "kernel/core/GKObject.h"

#include <QPushButton>

GInfoWindow::GInfoWindow(QWidget* parent)
    : GEditor(parent, Qt::Dialog)
{
    setupUi(this);
}

GInfoWindow::~GInfoWindow() = default;

bool GInfoWindow::editThis(GView*, GKObject* object)
{
    infoWidget->setAutoHide(false);
    setInfoObjectWidget(infoWidget, object);
    setTimeSeriesObjectWidget(timeSeriesWidget, object);
    nameEdit->setText(object ? object->getName() : QString());
    externalIdEdit->setText(object ? object->getExternalId() : QString());
    setEnabledOK(buttonBox->button(QDialogButtonBox::Ok), true);
    lockObject(object);
    return true;
}

void GInfoWindow::accept()
{
    QDialog::accept();
    if (GKObject* object = getTarget()) {
        object->setName(nameEdit->text());
        object->setExternalId(externalIdEdit->text());
    }
    GEditor::accept();
}
