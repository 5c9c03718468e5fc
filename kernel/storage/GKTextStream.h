#pragma once
// Text stream that writes a whole project as one XML document and reads such a document back.

#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QTextStream>
#include <QVariant>

class GKColumn;
class GKModel;
class GKObject;
class GKType;
class QDomDocument;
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

    /// Writes the whole document of the model to the device. A QSaveFile is committed here, so that it
    /// replaces its file only with a complete document; the status is WriteFailed when the device failed.
    void generateXML();
    /// Fills the stream's model, which should be empty, from a parsed document; the status is ReadCorruptData
    /// when the document is no project.
    void readXML(QDomDocument& document);

    /// Adds one line of ready-made XML to the document being written.
    void storeXML(const QString& text);
    /// Opens the body of an object ("<obj id='N'>") and records it as written.
    void storeXMLBeginObject(GKObject* object);
    void storeXMLEndObject(GKObject* object);
    /// Adds "<attr col='C'>value</attr>" for the object's value of the column; nothing without a value.
    void storeXMLAttribute(GKObject* object, GKColumn* column);
    /// The column and the value (as text) of one "attr" element; a null column when none is found.
    QPair<GKColumn*, QVariant> restoreXMLAttribute(const QDomNode& node) const;
    /// Adds "<elementName id='N'/>" naming the object, or id 0 without one.
    void storeXMLReference(const QString& elementName, GKObject* object);
    /// The object read under the element's "id", or null (null node, id 0, id not read).
    GKObject* restoreXMLReference(const QDomNode& node) const;

    /// Writes the model as an XML project file: the previous file is first copied to fileName + ".old", then
    /// replaced only once the whole document is written. False, with a message on the model's log, on
    /// failure.
    static bool writeProjectFile(GKModel* model, const QString& fileName);
    /// Reads an XML project file into a new model. False, with a message on the model's log, when the file
    /// cannot be read or is not a well-formed project document.
    static bool readProjectFile(GKModel* model, const QString& fileName);

    /// The id of a type or column, registering it first; 0 for null.
    unsigned int getTypeId(GKType* type);
    unsigned int getColumnId(GKColumn* column);
    GKType* getTypeById(unsigned int id) const { return typesById.value(id, nullptr); }
    GKColumn* getColumnById(unsigned int id) const { return columnsById.value(id, nullptr); }

protected:
    unsigned int registerType(GKType* type);
    unsigned int registerColumn(GKColumn* column);

    void generateObjects();
    void generatePlugins();
    void generatePreferences();
    void generateMeta();
    void generateCatalog();

    void decodeMeta(const QDomNode& node);
    void decodeCatalog(const QDomNode& node);
    void decodeObjects(const QDomNode& node);
    void decodePlugins(const QDomNode& node);
    void decodePreferences(const QDomNode& node);

    /// Text for element content: "&", "<", ">" and carriage returns as references.
    static QString escapeText(const QString& text);
    /// Text for a single-quoted attribute value: escapeText plus the apostrophe, tabs and line feeds.
    static QString escapeAttribute(const QString& text);

private:
    friend class GKTextStreamTestAccess;

    /// The id an object has in the document: the model is always 0.
    quint32 documentId(const GKObject* object) const;
    /// Writes text straight to the device.
    void writeOut(const QString& text);
    /// Runs a writer that adds to the text buffer and returns what it added, leaving the buffer as it was.
    template <class Writer> QString capture(Writer writer);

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
