#pragma once
// The attribute table (name, value, unit) that editors embed in their "Attributes" tab: lists the
// attributes of the object's type, lets the user change editable values in place and writes them
// back when the editor is accepted.

#include "gui/vrxgui_export.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVector>

class GEditor;
class GKColumn;
class GKObject;
class GView;
class QComboBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

class VRXGUI_EXPORT GInfoObjectWidget : public QFrame
{
    Q_OBJECT
public:
    explicit GInfoObjectWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GInfoObjectWidget() override;

    /// Keeps the object and bans the attributes every editor shows in its own fields.
    void setObject(GKObject* object, GView* view);
    GKObject* getObject() const { return object; }
    void setBannedAttribute(GKColumn* column);
    /// Attributes whose first group name is listed are not shown.
    void setBannedByGroups(const QStringList& groups);
    /// Only attributes whose first group name is listed are shown, laid out by row and column names.
    void filterByGroups(const QStringList& groups, bool flag);
    void setReadOnly(bool value) { readOnly = value; }
    /// With auto hide on, the "Attributes" page leaves its tab widget while no value is shown.
    void setAutoHide(bool value) { autoHide = value; }

    void fillDialog(GKObject* object);
    /// Writes the values the user changed into the object.
    void setData(GKObject* object);
    void updateValues(GKObject* object);
    void editionAccepted();
    void editionCancelled();
    /// Refreshes the values unless the editor is closing.
    void update(GEditor* editor);

    QTableWidget* getTable() const { return table; }

private:
    /// What a value cell showed when it was last filled, to tell the user's changes from it.
    struct Shown
    {
        QString text;
        int index = -1;
    };

    bool fillValue(int row, int column, GKColumn* attribute, const QString& name);
    bool foundInBanned(GKColumn* attribute) const;
    QTableWidgetItem* getItem(int row, int column);
    /// Writes the object's value of the attribute into its cell.
    void showValue(GKColumn* attribute, int row, int column, bool rebuildChoices);
    QComboBox* comboAt(int row, int column) const;
    /// The cell's text as a number of the attribute's type; false, with a warning in the model's
    /// log, when it does not read as one.
    bool readNumber(GKColumn* attribute, const QString& text, double& value) const;

    QTableWidget* table;
    GKObject* object;
    QList<GKColumn*> bannedAttributes;
    QTabWidget* tabWidget;
    bool pagePresent;
    QStringList booleanTexts;
    bool readOnly;
    QStringList filterGroups;
    QStringList bannedGroups;
    bool filterFlag;
    bool autoHide;
    int noteColumn;
    bool busy;
    QMap<GKColumn*, QPair<int, int>> positions;
    QMap<GKColumn*, QVector<GKObject*>> objectLists;
    QMap<GKColumn*, Shown> shown;
};
