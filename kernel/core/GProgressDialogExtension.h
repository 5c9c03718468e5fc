#pragma once
// Base of the optional "More" pane of the progress dialog (a simulator's vehicle table, say).

#include "kernel/vrxkernel_export.h"

#include <QWidget>

class VRXKERNEL_EXPORT GProgressDialogExtension : public QWidget
{
    Q_OBJECT
public:
    explicit GProgressDialogExtension(QWidget* parent);
    ~GProgressDialogExtension() override;

    virtual void ensureMinimumHeight() = 0;
    virtual void updateContents() = 0;
};
