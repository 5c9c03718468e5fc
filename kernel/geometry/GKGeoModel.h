#pragma once
// The map of one document: the layer tree of drawable objects, the active layer, the world box, the
// selection, view bookmarks, view modes and styles, and the project's geographic defaults.

#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class GKCamera;
class GKColumn;
class GKCoordinateTranslator;
class GKDataStream;
class GKGeoObject;
class GKLayer;
class GKModel;
class GKObject;
class GKObjectDelCmd;
class GKPoint;
class GKTextStream;
class GKType;
class GKViewBookmark;
class GKViewMode;
class GKViewModeStyle;
class QDomNode;

class VRXKERNEL_EXPORT GKGeoModel : public QObject
{
    Q_OBJECT
    friend class GKLayer;

public:
    explicit GKGeoModel(GKModel* model);
    /// Deletes the coordinate translator only: layers, objects and bookmarks belong to the catalog.
    ~GKGeoModel() override;

    GKModel* getModel() const { return model; }

    /// Never deleted by a command.
    virtual GKObjectDelCmd* getDelCmd();
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    // Layers and objects.
    /// A layer object is added as a layer under `layer`; any other object goes into `layer`.
    void add(GKLayer* layer, GKGeoObject* object);
    bool remove(GKLayer* layer, GKGeoObject* object);
    void changeLayer(GKLayer* from, GKLayer* to, GKGeoObject* object);
    /// Depth-first by internal name (case-sensitive).
    GKLayer* findLayer(const QString& internalName) const;
    const QList<GKLayer*>& getLayers() const { return layers; }
    /// With create, the first ordinary layer, or a new default layer, when none is active.
    GKLayer* getActiveLayer(bool create);
    /// External layers are refused.
    void setActiveLayer(GKLayer* layer);
    /// Ignored for the current level and for levels above 999999 (or negative).
    void setLayerLevel(GKLayer* layer, int level);
    unsigned int nbObjects() const;
    void removeAllObjects(GKType* type, bool includeSubtypes);

    // Selection.
    void selectAll();
    void inverseSelection();
    GKSelection& getSelection() { return selection; }

    // Clipboard ("application/vemora-rx geomodel").
    /// Copies the selected objects, with the turnings, connections and stacked objects that travel with
    /// them, to the system clipboard.
    void copyToClipboard();
    /// Copies, then deletes the copied objects through one command; nothing when the selection refuses.
    void cutToClipboard();
    /// Pastes the clipboard's objects into the active layer centred on `where` as one undoable command.
    void pasteFromClipboard(const GKPoint& where);

    // World box.
    const GKBBox& getWorld() const { return world; }
    /// Pads the box to at least 100 x 100 and always emits resized.
    void setWorld(const GKBBox& box);
    void expandWorld(const GKBBox& box, const GKPoint& margin);
    void expandWorld(const GKPoint& point, const GKPoint& margin);
    void recalculateWorld(const GKPoint& margin);
    void setExpandOnly(bool value) { expandOnly = value; }
    GKBBox getBBox() const;
    GKBBox getBBoxWithoutExternalLayers() const;

    // View modes, view styles and bookmarks.
    void addStyle(GKViewModeStyle* style);
    void removeStyle(GKViewModeStyle* style);
    void addMode(GKViewMode* mode);
    void removeMode(GKViewMode* mode);
    GKViewModeStyle* findStyle(const QString& internalName) const;
    GKViewMode* findMode(const QString& internalName) const;
    /// Whether a view style or one of its ranges uses the column.
    bool anyStyleUsesThisColumn(const GKColumn* column) const;
    /// The marking style, looked up until found and then kept.
    GKViewModeStyle* getMarkStyle();
    void addBookmark(GKViewBookmark* bookmark);
    /// Forgets the first entry equal to the pointer; deletes nothing.
    void removeBookmark(GKViewBookmark* bookmark);
    void deleteBookmarks();
    const QVector<GKViewBookmark*>& getBookmarks() const { return bookmarks; }
    void cameraChanged(GKCamera* camera);

    // Network measures.
    /// The 3D lengths of every section and every turning.
    double getTotalNetworkLength() const;

    // Geographic defaults.
    unsigned int getDefaultUTMZone() const { return defaultUTMZone; }
    bool getDefaultNorthing() const { return defaultNorthing; }
    void setDefaultUTMZone(unsigned int zone, bool northing);
    const QString& getDefaultCS() const { return defaultCS; }
    void setDefaultCS(const QString& value) { defaultCS = value; }
    GKCoordinateTranslator& getCoordinateTranslator() { return *translator; }

    // Storage.
    void store(GKDataStream& stream);
    void restore(GKDataStream& stream);
    /// Announces the layers read and puts stacked objects back into their layers.
    void postRestore(GKDataStream& stream);

signals:
    void objectLevelChanged(GKLayer* layer, uint oldLevel, uint newLevel);
    void layerInserted(GKLayer* layer);
    void layerRemoved(GKLayer* layer);
    void resized();
    void cameraPosChanged(GKCamera* camera);

protected:
    void addLayer(GKLayer* layer, GKLayer* parent);
    bool removeLayer(GKLayer* layer);
    void selectAll(GKLayer* layer);
    void inverseSelection(GKLayer* layer);
    /// Stacked objects missing from their layer's list are added there.
    void postProcessTopObjects();

private:
    /// Reads the copied records that follow the header, sets them up, drops invalid ones and places the
    /// rest around `where`; returns the pasted objects still in the model, in order.
    QVector<GKObject*> restorePastedObjects(GKDataStream& stream, GKLayer* target, const GKPoint& where);
    /// A layer being deleted outside a command leaves the lists without a signal.
    void forgetLayer(GKLayer* layer);
    GKBBox unionOfLayers(bool withExternalLayers) const;
    /// The objects of the layer tree, counted until the count passes `limit`.
    unsigned int countObjects(unsigned int limit) const;

    GKModel* model;
    GKBBox world;
    QList<GKLayer*> layers;
    QVector<GKViewBookmark*> bookmarks;
    GKSelection selection;
    std::unique_ptr<GKCoordinateTranslator> translator;
    GKLayer* activeLayer;
    bool expandOnly;
    GKViewModeStyle* markStyle;
    unsigned int defaultUTMZone;
    bool defaultNorthing;
    QString defaultCS;
    bool pasting;
    bool firstObjects;
    QVector<GKLayer*> layersRead;
};
