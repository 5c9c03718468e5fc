#pragma once
// Undoable paste of objects that are already in the model: undo takes them out, redo puts them back.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKFolder;
class GKGeoObject;
class GKLayer;
class GKObject;

class VRXKERNEL_EXPORT GKPasteCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKPasteCmd)
public:
    GKPasteCmd();
    /// Deletes the pasted objects while the paste is undone: the command owns them then.
    ~GKPasteCmd() override;

    /// Puts the objects back where the paste left them.
    void doit() override;
    /// Takes the objects out of their layers, folders and the catalog, last pasted first.
    void undoit() override;

    /// The pasted objects in paste order; the model is taken from the first one.
    void setData(const QVector<GKObject*>& objects);
    const QVector<GKObject*>& getData() const { return objects; }

private:
    // Where one pasted object sat when the paste was undone.
    struct Place
    {
        GKObject* object = nullptr;
        GKLayer* layer = nullptr;
        GKGeoObject* bottom = nullptr;
        bool inCatalog = false;
        QVector<GKFolder*> folders;
    };

    QVector<GKObject*> objects;
    QVector<Place> places;
};
