#pragma once
// The "Generic Viewer": the editor of objects whose type has no editor of its own, showing the
// object's name, external id, attribute table and time series.

#include "gui/editors/GEditor.h"
#include "gui/vrxgui_export.h"
#include "ui_GQTInfoWindow.h"

class VRXGUI_EXPORT GInfoWindow : public GEditor, public Ui::GQTInfoWindow
{
    Q_OBJECT
public:
    explicit GInfoWindow(QWidget* parent = nullptr);
    ~GInfoWindow() override;

    /// Shows the object, locks it for editing and always accepts it.
    bool editThis(GView* view, GKObject* object) override;

public slots:
    /// Writes the name and external id, then the attribute table, and records the edit.
    void accept() override;
};
