#pragma once
// One line of the series selector: picks a Y series, and an X series when asked, among the shown
// object's time-series attributes through cascading lists (value, sub-value, originator, objects), with
// a colour, legend texts and the lock boxes that tie a level across lines.

#include "gui/vrxgui_export.h"
#include "ui_GQTSingleTimeSeriesSelectorWidget.h"

#include <QColor>
#include <QVector>
#include <QWidget>

class GKColumn;
class GKObject;
class GKTimeSerie;
class GKTSDescription;
class QComboBox;
class QDomDocument;
class QDomElement;
class QDomNode;

class VRXGUI_EXPORT GKSingleTimeSeriesSelectorWidget : public QWidget,
                                                       public Ui::GQTSingleTimeSeriesSelectorWidget
{
    Q_OBJECT
public:
    explicit GKSingleTimeSeriesSelectorWidget(QWidget* parent = nullptr);
    ~GKSingleTimeSeriesSelectorWidget() override;

    void setObject(GKObject* object);
    /// Rebuilds the originator lists only when the set of originators changed.
    void update();
    void enableXValues(bool value);
    GKColumn* getYColumn() const;
    GKColumn* getXColumn() const;
    void setYColumn(GKColumn* column);
    void setXColumn(GKColumn* column);
    void nextColumn();
    void previousColumn();
    int currentColumnIndex() const;
    /// Silent selections: the list's signals are blocked, then the side is refreshed.
    void setItem(int level, int index);
    void setItemX(int level, int index);
    void setItem(int level, const QString& text);
    QString getItemLabel(int level) const;
    bool columnLocked(int level) const;
    void showLockButtons(bool value);
    void setColor(const QColor& color);
    QColor getColor() const;
    void setYLabel(const QString& text);
    QString getYLabel() const;
    void setXLabel(const QString& text);
    QString getXLabel() const;
    void initUpdates();
    bool updateNeeded() const;
    void storeXML(QDomDocument& document, QDomElement& parent) const;
    void restoreXML(const QDomElement& element);
    void restoreFromWidget(const GKSingleTimeSeriesSelectorWidget* other);

signals:
    void addLinePressed();
    void removeLinePressed();
    void itemChanged(int level, int index);

private slots:
    void valueChanged(int index);
    void subValueChanged(int index);
    void originatorChanged(int index);
    void xValueChanged(int index);
    void xSubValueChanged(int index);
    void xOriginatorChanged(int index);
    void subObjectChangedSlot(int index);

private:
    struct Side
    {
        QComboBox* value;
        QComboBox* subValue;
        QComboBox* originator;
        QComboBox* object1;
        QComboBox* object2;
        QLineEdit* legend;
    };
    Side side(int number) const;
    QVector<GKColumn*> candidates() const;
    bool validColumn(GKObject* object, GKColumn* column) const;
    void internalUpdate(bool onlyIfChanged);
    void fillValues(int sideNumber);
    GKColumn* findColumn(int sideNumber) const;
    GKColumn* getSameColumn(GKObject* object, GKColumn* column, GKTimeSerie* serie, unsigned int first,
        unsigned int second) const;
    QVector<unsigned int> getObjectsInMultiTS(GKObject* object, const GKTSDescription* description) const;
    QVector<unsigned int> getOthersObjectsInMultiTS(
        GKObject* object, unsigned int first, const GKTSDescription* description) const;
    void subObjectChanged(QComboBox* list);
    void updateLabel(int sideNumber);
    double getXValues() const;
    double getYValues() const;
    void selectColumn(int sideNumber, GKColumn* column);
    void stepColumn(int delta);
    /// The list of a level (0 value … 4 second object) of a side; null for another level.
    QComboBox* list(int sideNumber, int level) const;
    void selectSilently(int sideNumber, int level, int index);

    bool xValuesEnabled;
    bool lockButtonsShown;
    GKObject* object;
    double xValueCount;
    double yValueCount;
    mutable GKColumn* xColumn;
    mutable GKColumn* yColumn;
};
