#pragma once
// Text stream that writes a whole project as one XML document and reads such a document back.

#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>
#include <QTextStream>

class GKColumn;
class GKModel;
class GKObject;
class GKType;
class QDomNode;
class QIODevice;

class VRXKERNEL_EXPORT GKTextStream : public QTextStream
{
public:
    GKTextStream();
    /// A stream on device, which stays the caller's.
    explicit GKTextStream(QIODevice* device);

    void setModel(GKModel* value) { model = value; }
    GKModel* getModel() const { return model; }
    void setVersion(unsigned int value) { version = value; }
    unsigned int getVersion() const { return version; }

    /// Adds one line of ready-made XML to the document being written.
    void storeXML(const QString& text);
    /// Adds "<elementName id='N'/>" naming the object, or id 0 without one.
    void storeXMLReference(const QString& elementName, GKObject* object);
    /// The object read under the element's "id", or null (null node, id 0, id not read).
    GKObject* restoreXMLReference(const QDomNode& node) const;

    /// The id of a type or column, registering it first; 0 for null.
    unsigned int getTypeId(GKType* type);
    unsigned int getColumnId(GKColumn* column);
    GKType* getTypeById(unsigned int id) const { return typesById.value(id, nullptr); }
    GKColumn* getColumnById(unsigned int id) const { return columnsById.value(id, nullptr); }

protected:
    unsigned int registerType(GKType* type);
    unsigned int registerColumn(GKColumn* column);

private:
    // Lets the unit tests look at the tables before the document writer and reader exist.
    friend class GKTextStreamTestAccess;

    GKModel* model = nullptr;
    quint32 version = 1000;
    QString textBuffer;
    QMap<quint32, GKColumn*> columnsById;
    QMap<quint32, GKType*> typesById;
    QMap<quint32, GKObject*> objectsById;
    QMap<GKType*, quint32> typeIds;
    QMap<GKColumn*, quint32> columnIds;
    // Types and columns share this counter, so their ids never meet within one document.
    qint32 nextId = 1;
    bool verbose = true;
    QMap<quint32, GKObject*> writtenObjects;
};
