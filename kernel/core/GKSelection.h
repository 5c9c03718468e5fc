#pragma once
// The selected geo objects of one model, with the tests that enable cut, copy, delete and modify.

#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QObject>

class GKGeoObject;
class GKModel;
class GKObject;
class GKType;

class VRXKERNEL_EXPORT GKSelection : public QObject
{
    Q_OBJECT
public:
    /// 1 matches the type and every type that inherits from it; any other value the exact type only.
    enum MatchMode { eExactType = 0, eTypeAndSubtypes = 1 };

    GKSelection();
    GKSelection(const GKSelection& other);
    GKSelection& operator=(const GKSelection& other);
    ~GKSelection() override;

    GKModel* getModel() const { return model; }
    void setModel(GKModel* value) { model = value; }
    /// In order of selection; every entry is a geo object.
    const QList<GKObject*>& getObjects() const { return objects; }

    unsigned int size() const;
    unsigned int size(GKType* type, MatchMode mode) const;
    /// Stops scanning as soon as count matches are found.
    bool atLeast(unsigned int count, GKType* type, MatchMode mode) const;
    bool anySelected(GKType* type, MatchMode mode) const;
    /// The first selected object, in selection order, whose type matches; null when none.
    GKGeoObject* getAny(GKType* type, MatchMode mode) const;
    bool isSelected(GKGeoObject* object) const;

    // True for an empty selection; each stops at the first object that refuses.
    bool canBeCutted() const;
    bool canBeCopied() const;
    bool canBeDeleted() const;
    bool canBeModified() const;

    /// The most specific type common to the selection; with turningsFirst, nodes are ignored when
    /// turnings are selected.
    GKType* getSelectionType(bool turningsFirst, bool* hasTurnings) const;

    /// Without a signal: members of a group, and objects stacked on one, are never selected alone.
    void selectMultiple(GKGeoObject* object);
    void deselectMultiple(GKGeoObject* object);
    /// Emits selectionChanged once after a series of selectMultiple and deselectMultiple.
    void endSelectMultiple();
    void select(GKGeoObject* object);
    void deselect(GKGeoObject* object);
    void deselectAll();
    /// Empties the list, leaving the objects' own flags alone; no signal.
    void clear();

    /// Deletes the selected objects through one command.
    void remove();
    /// Deletes the selected objects that allow clipboard operations through one command.
    void cut();

signals:
    void selectionChanged(GKModel* model);

protected:
    void removeObject(bool onlyClipboard);

private:
    bool matches(const GKObject* object, GKType* type, MatchMode mode) const;

    GKModel* model;
    QList<GKObject*> objects;
};
