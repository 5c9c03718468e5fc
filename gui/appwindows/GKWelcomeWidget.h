#pragma once
// The welcome page of the main window (least form: a greeting, the recently opened projects and
// the template list that New starts from).

#include "gui/vrxgui_export.h"

#include <QStringList>
#include <QWidget>

class GGui;
class QLabel;

class VRXGUI_EXPORT GKWelcomeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GKWelcomeWidget(QWidget* parent = nullptr);
    ~GKWelcomeWidget() override;

    /// Stores the main window and re-reads the templates and the open history.
    void setup(GGui* gui);
    /// The first template: "_none_" (an empty project) before any template file.
    QString getFirstTemplate() const;
    const QStringList& getTemplates() const { return templates; }

private:
    GGui* gui;
    QStringList templates;
    QLabel* recent;
};
