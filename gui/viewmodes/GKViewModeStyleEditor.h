#pragma once
// The editor of one view style: its type and attribute, continuous or discrete reading, representation,
// ranges with their drawing settings, condition and scale band, edited on a copy written back on OK.

#include "gui/editors/GEditor.h"
#include "gui/vrxgui_export.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "ui_GQTViewModeStyle.h"

#include <QMap>
#include <QPixmap>
#include <QVector>

class GClassificationEditor;
class GKColorRamp;
class GKColumn;
class GKType;
class GKViewModeStyleRange;
class QPainter;
class QTableWidgetItem;

class VRXGUI_EXPORT GKViewModeStyleEditor : public GEditor, public Ui::GQTViewModeStyle
{
    Q_OBJECT
public:
    /// Passed to setSymbol, the row keeps its colour; compared by address.
    static const QColor keepColor;

    explicit GKViewModeStyleEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GKViewModeStyleEditor() override;

    /// Loads the style into a working copy; the view is not used.
    bool editThis(GView* view, GKObject* object) override;

    /// Appends a range and its row; null when the style has no column.
    GKViewModeStyleRange* newSymbol(float from, float to, const QString& pattern, const QColor& color,
        unsigned int width, const QString& label);
    /// Overwrites the range of an existing row.
    void setSymbol(
        int row, float from, float to, const QString& pattern, const QColor& color, unsigned int width);
    QTableWidgetItem* getCreateTableItem(int row, int column);
    QPixmap getRangePicture(int column, const GKViewModeStyleRange* range) const;
    QString getRangeText(int column, const GKViewModeStyleRange* range) const;
    static void drawStar(QPainter& painter, float size);

    const GKViewModeStyle& getWorkingStyle() const { return workingStyle; }
    GKViewModeStyleRange* getRowRange(int row) const { return rowRanges.value(row); }

public slots:
    void accept() override;
    void reject() override;

protected slots:
    void brushStyleChanged(int index);
    void colorChanged();
    void deleteSymbol();
    void spotLabelChanged(const QString& text);
    void spotAttrChanged(int index);
    void lineStyleChanged(int index);
    void selectionChanged();
    void newSymbol();
    void penWidthChanged(const QString& text);
    void spotWidthChanged(const QString& text);
    void representationChanged(int kind);
    void spotTypeChanged(int index);
    void changeToContinuous();
    void changeToDiscrete();
    /// Automatic ranges come with the classification dialog; until then "Auto" does nothing.
    void autoRanges();
    void typeChanged(int index);
    void columnChanged(int index);
    void applyColorRamp();
    void symbolChanged(int row, int column);
    void opacityChanged(double value);

protected:
    void setFramesByType();
    void showRanges();

private:
    /// The text of a range cell: the pattern, the interval or the value.
    QString rangeCellText(const GKViewModeStyleRange* range) const;
    QString labelCellText(const GKViewModeStyleRange* range) const;
    /// Rewrites the three cells of a row from its range, without signals.
    void writeRow(int row, const GKViewModeStyleRange* range);
    /// Symbol cell: the picture and the text.
    void setSymbolCell(int row, const QPixmap& picture, const QString& text);
    void redrawSymbol(int row);
    void setRangeHeader();
    /// Width typed in the units chosen: pixels as an integer, distances converted to model units.
    unsigned int readWidth(const QString& text) const;
    QString widthText(unsigned int width) const;
    GKModel* styleModel() const;
    int currentRangeRow() const;

    GKObject* editedStyle;
    QMap<int, GKType*> typeMap;
    QMap<int, GKColumn*> columnMap;
    QMap<int, GKColumn*> spotColumnMap;
    QMap<int, GKViewModeStyleRange*> rowRanges;
    GKViewModeStyle workingStyle;
    GClassificationEditor* classificationEditor;
    QVector<GKColorRamp*> ramps;
};

extern "C" VRXGUI_EXPORT QDialog* GKViewModeStyleEditorFactory(QWidget* parent, GKModel* model, bool* modal);
