#pragma once
// Writes a model to a binary project file and reads one back, also as a base project with a revision.

#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKModelStorerBase.h"
#include "kernel/vrxkernel_export.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <QString>

class GKColumn;
class GKDataBaseInfo;
class GKModel;
class GKObject;
class GKType;
class QIODevice;
class QPixmap;

class VRXKERNEL_EXPORT GKModelStorer : public GKModelStorerBase
{
    Q_DECLARE_TR_FUNCTIONS(GKModelStorer)
public:
    /// One object record kept from a read, so that a base project can be mixed with a revision.
    class VRXKERNEL_EXPORT GKModelRestorerObj
    {
    public:
        GKModelRestorerObj();
        /// Id and type are taken from the object.
        GKModelRestorerObj(GKObject* object, const QByteArray& data);
        GKModelRestorerObj(unsigned int id, GKType* type, const QByteArray& data);

        GKObject* object;
        quint32 id;
        GKType* type;
        QByteArray data;
    };

    GKModelStorer();
    ~GKModelStorer() override;

    /// The model to store or to read into, and the plug-in data the storer starts with.
    void setModel(GKModel* value, const QMap<QString, QString>& pluginData);

    /// Writes the project file through a temporary file that replaces the old one only when everything
    /// was written; the old file is first copied to its name with ".old" appended. False on any failure,
    /// which leaves the old file as it was. With resetIds the ids are written compacted from 10.
    bool store(const QString& fileName, bool resetIds, const QString& extraText);
    /// Reads a file written by store into the model and sets the objects up; returns the software version
    /// read, 0 when the file cannot be opened. Throws the model's int codes on a file it cannot read.
    unsigned int restore(const QString& fileName, QString& extraText, bool full);
    /// Reads a project file into the open model in merge mode; returns the software version read, 0 when
    /// the file cannot be opened.
    unsigned int merge(const QString& fileName, GKDataStream::GKDataStreamMergeMode mergeMode);
    /// Reads a base project's records without applying them to the model; false when it cannot be opened.
    bool restoreBase(const QString& fileName);

    /// The plug-in data read by the last full restore.
    const QMap<QString, QString>& getDataForPluginsAfterRestore() const { return pluginData; }
    /// A file has no database description: returns 0 and fills nothing.
    int getDatabaseInfo(GKDataBaseInfo& info, QPixmap& snapshot);
    /// False for temporary objects and, in revision mode, for objects outside the revision.
    bool storeObjectInThisStream(GKObject* object) const;

    bool isRevisionMode() const { return revisionMode; }
    void setRevisionMode(bool value) { revisionMode = value; }
    /// The records kept by the last read, by object id.
    const QMap<unsigned int, GKModelRestorerObj>& getRecords() const { return records; }

protected:
    /// One object record: the data's length, the object's reference, the data.
    void storeObject(GKDataStream& stream, GKObject* object, const QByteArray& data);
    /// Reads the project from the stream (everything after the magic is checked here too).
    unsigned int restore(GKDataStream& stream, bool full);
    /// Restores the base's objects that the revision does not carry, then the revision's own objects.
    void mixBaseAndRevision(GKDataStream& stream, const QMap<unsigned int, GKModelRestorerObj>& baseRecords,
        const QMap<int, GKType*>& baseTypes, const QMap<int, GKColumn*>& baseColumns, int baseLastId);

private:
    unsigned int readProject(GKDataStream& stream, bool full);

    bool restoringBase;
    bool revisionMode;
    QIODevice* device;
    QMap<unsigned int, GKModelRestorerObj> records;
    QMap<int, GKType*> idTypeMap;
    QMap<int, GKColumn*> idColumnMap;
    int lastId;
    QSet<unsigned int> removedIds;
    QMap<QString, QString> pluginData;
    // The text after the project data in the last file read.
    QString lastExtraText;
};
