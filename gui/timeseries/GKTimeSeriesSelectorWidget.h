#pragma once
// The page on which the user chooses the series to draw: a list of selector lines, one per series,
// coloured from a ramp, with the X-values option, locks carried across lines, the choice returned with
// the value axis of each series, and the whole state as an XML settings text.

#include "gui/vrxgui_export.h"
#include "ui_GQTTimeSeriesSelectorWidget.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <QWidget>

class GKColorRamp;
class GKColumn;
class GKObject;
class GKSingleTimeSeriesSelectorWidget;
class QDomDocument;
class QDomElement;
class QDomNode;
class QVBoxLayout;

class VRXGUI_EXPORT GKTimeSeriesSelectorWidget : public QWidget, public Ui::GQTTimeSeriesSelectorWidget
{
    Q_OBJECT
public:
    /// One chosen series.
    struct GKTimeSeriesSelectorWidgetItem
    {
        GKColumn* yColumn = nullptr;
        GKColumn* xColumn = nullptr;
        /// 0 the left value axis, 1 the right one.
        int axis = 0;
        QColor color;
        QString yLegend;
        QString xLegend;
    };

    explicit GKTimeSeriesSelectorWidget(QWidget* parent = nullptr);
    ~GKTimeSeriesSelectorWidget() override;

    void setObject(GKObject* object);
    void update();
    QVector<GKTimeSeriesSelectorWidgetItem> getSelection() const;
    void initUpdates();
    bool updateNeeded() const;
    void nextColumn();
    void previousColumn();
    void addItem(GKSingleTimeSeriesSelectorWidget* line);
    /// Takes the line out without deleting it.
    void removeItem(GKSingleTimeSeriesSelectorWidget* line);
    void clear();
    const QVector<GKSingleTimeSeriesSelectorWidget*>& getLines() const { return lines; }
    void storeXML(QDomDocument& document, QDomElement parent) const;
    void restoreXML(const QDomNode& node);
    QString toString() const;
    void fromString(const QString& text);

public slots:
    void accept();
    void addLine();
    void removeLine();
    void enableXValues(bool value);
    void itemChanged(int level, int index);

signals:
    void accepted();

private:
    void setupItem(GKSingleTimeSeriesSelectorWidget* line);
    GKSingleTimeSeriesSelectorWidget* newLine();
    bool compatibles(GKColumn* a, GKColumn* b) const;

    GKObject* object;
    QVBoxLayout* linesLayout;
    QVector<GKSingleTimeSeriesSelectorWidget*> lines;
    GKColorRamp* ramp;
};
