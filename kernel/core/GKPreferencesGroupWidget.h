#pragma once
// Base of the widgets that plug-ins give the preferences editor for a group of their own.

#include "kernel/vrxkernel_export.h"

#include <QGroupBox>

class GKPreferencesGroup;
class GKPreferencesValues;

class VRXKERNEL_EXPORT GKPreferencesGroupWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit GKPreferencesGroupWidget(QWidget* parent);
    ~GKPreferencesGroupWidget() override;

    /// Keeps `values` and fills the fields from it.
    virtual void editValues(GKPreferencesGroup* group, GKPreferencesValues* values) = 0;
    /// Writes the fields back into the kept values; called when the editor is accepted.
    virtual void acceptValues() = 0;
    /// Drops what was typed since editValues.
    virtual void reject();
    virtual bool anyError();
};
