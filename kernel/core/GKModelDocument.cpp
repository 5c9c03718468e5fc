// Reading and writing a whole project as one XML document.
#include "kernel/core/GKModel.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomDocument>
#include <QPair>
#include <QVector>

namespace {
// Writing a body marks the object saved; a write that did not reach its file puts the statuses back, so
// that the project still counts as unsaved.
class StatusSnapshot
{
public:
    explicit StatusSnapshot(GKModel& model)
        : model(model)
        , modelStatus(model.getStatus())
    {
        const QHash<GKType*, GKCatalog::ObjectMap>& byType = model.getCatalog().getObjects();
        for (auto it = byType.constBegin(); it != byType.constEnd(); ++it) {
            for (GKObject* object : it.value())
                statuses.append(qMakePair(object, object->getStatus()));
        }
    }

    void putBack()
    {
        for (const auto& entry : statuses) {
            if (entry.first->getStatus() != entry.second)
                entry.first->setStatus(entry.second);
        }
        model.setStatus(modelStatus);
    }

private:
    GKModel& model;
    GKObject::GKObjectStatus modelStatus;
    QVector<QPair<GKObject*, GKObject::GKObjectStatus>> statuses;
};
} // namespace

void GKModel::writeXML(GKTextStream& stream)
{
    StatusSnapshot before(*this);
    stream.setModel(this);
    stream.setVersion(1001);
    stream.generateXML();
    if (stream.status() != QTextStream::Ok) {
        // Nothing counts as saved, and the record of deleted objects is kept for the next store.
        before.putBack();
        return;
    }
    storerType = eXMLStorer;
    setStatus(eSaved);
    catalog->setStatusOfAllObjects(eSaved);
    catalog->clearDeathObjects();
}

void GKModel::readXML(GKTextStream& stream)
{
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // A text that is no project must not open as an empty one, which a save would then write over.
    if (!document.setContent(stream.readAll(), &error, &line, &column)) {
        stream.setStatus(QTextStream::ReadCorruptData);
        reportError(tr("Cannot open project"),
            tr("The file is not a well-formed XML document (line %1, column %2: %3).")
                .arg(QString::number(line), QString::number(column), error));
        return;
    }
    if (document.firstChildElement(QStringLiteral("vrx")).isNull()) {
        stream.setStatus(QTextStream::ReadCorruptData);
        reportError(tr("Cannot open project"), tr("The file is an XML document but not a Vemora project."));
        return;
    }
    stream.setModel(this);
    stream.readXML(document);
    // Only now have all the stored layers joined the geo model: one of them becomes active before a new
    // layer is ever made, so that reading a project does not add a layer each time.
    if (!geoModel->getActiveLayer(false))
        geoModel->setActiveLayer(geoModel->getActiveLayer(true));
    placeObjectsOutsideFolders();
    preferencesChanged();
    createBasicModes();
    openPlugins();
    setStatus(eSaved);
    catalog->setStatusOfAllObjects(eSaved);
    geoModel->recalculateWorld(GKPoint(100, 100, 0));
    storerType = eXMLStorer;
}
