#include "kernel/storage/GKDataStream.h"

#include "kernel/storage/GKStrayObjects.h"

#include <QBrush>
#include <QPen>
#include <QVariant>

#include <QBuffer>
#include <QDebug>
#include <QIODevice>

#include <cstddef>

namespace {
// The list mark only needs an address that no object can have.
std::max_align_t lastItemMarkStorage;

// Qt encodings the format versions were written with: floats stay 4 bytes in both.
constexpr int qtVersionBefore1008 = QDataStream::Qt_3_3; // 6
constexpr int qtVersionFrom1008 = QDataStream::Qt_4_3; // 9

// Ids are signed 32-bit in the stream; 0 and negative values are marks, never object ids.
bool isObjectId(quint32 id)
{
    return id != 0 && static_cast<qint32>(id) > 0;
}
} // namespace

GKObject* const GKDataStream::lastItemMark = reinterpret_cast<GKObject*>(&lastItemMarkStorage);

GKDataStream::GKDataStream()
{
    setVersion(formatVersion);
}

GKDataStream::GKDataStream(QIODevice* device)
    : QDataStream(device)
{
    setVersion(formatVersion);
}

GKDataStream::GKDataStream(QByteArray* array, QIODevice::OpenMode openMode)
    : ownBuffer(new QBuffer(array))
{
    ownBuffer->blockSignals(true);
    ownBuffer->open(openMode);
    setDevice(ownBuffer.get());
    setVersion(formatVersion);
}

GKDataStream::GKDataStream(const QByteArray& array)
    : ownBuffer(new QBuffer())
{
    ownBuffer->blockSignals(true);
    ownBuffer->setData(array);
    ownBuffer->open(QIODevice::ReadOnly);
    setDevice(ownBuffer.get());
    setVersion(formatVersion);
}

GKDataStream::~GKDataStream()
{
    endTask();
    GKStrayObjects::streamEnded(*this);
    // The buffer goes after the stream lets go of it.
    setDevice(nullptr);
}

void GKDataStream::setVersion(unsigned int value)
{
    formatVersion = value;
    QDataStream::setVersion(value < 1008 ? qtVersionBefore1008 : qtVersionFrom1008);
}

void GKDataStream::setTypeVersion(const QString& typeName, unsigned int value)
{
    typeVersions.insert(typeName, value);
}

unsigned int GKDataStream::getTypeVersion(const QString& typeName) const
{
    const auto recorded = typeVersions.constFind(typeName);
    if (recorded != typeVersions.constEnd())
        return recorded.value();
    unsigned int current = 1000;
    if (!modelTypeVersion(typeName, &current))
        return 1000;
    // A paste from an older program without a recorded version reads as the running type wrote it.
    if (mode == eCopyPasteMode)
        return current;
    qDebug("Missing type version for %s", typeName.toLocal8Bit().constData());
    return 1000;
}

void GKDataStream::storeColumn(GKColumn* column)
{
    *this << qint32(column ? columnIdMap.value(column, 0) : 0);
}

GKColumn* GKDataStream::restoreColumn()
{
    qint32 id = 0;
    *this >> id;
    if (id <= 0)
        return nullptr;
    if (formatVersion > 1010)
        return idColumnMap.value(id, nullptr);

    // Older data names a column only where its id first appears.
    const auto known = oldColumnIds.constFind(id);
    if (known != oldColumnIds.constEnd())
        return known.value();
    QString name;
    *this >> name;
    GKColumn* column = findModelColumn(name);
    // An unknown name is remembered too: its later appearances carry no name to read.
    oldColumnIds.insert(id, column);
    return column;
}

unsigned int GKDataStream::getResetId(unsigned int id)
{
    if (!resetIds || !isObjectId(id))
        return id;
    const auto known = resetIdMap.constFind(id);
    if (known != resetIdMap.constEnd())
        return known.value();
    const quint32 compact = quint32(nextResetId++);
    resetIdMap.insert(id, compact);
    return compact;
}

void GKDataStream::storeId(unsigned int id)
{
    *this << qint32(getResetId(id));
}

unsigned int GKDataStream::restoreId(bool remap)
{
    qint32 id = 0;
    *this >> id;
    const quint32 read = quint32(id);
    if (remap && (mode == eCopyPasteMode || mode == eMergeMode) && isObjectId(read))
        return getIdForPastedObject(read);
    return read;
}

unsigned int GKDataStream::getIdForPastedObject(unsigned int id)
{
    const auto given = pasteIds.constFind(id);
    if (given != pasteIds.constEnd())
        return given.value();
    unsigned int newId = 0;
    // Without a model there is nothing to collide with: the id stays as read.
    if (!newModelId(&newId))
        return id;
    pasteIds.insert(id, newId);
    return newId;
}

void GKDataStream::registerRestoredObject(unsigned int id, GKObject* object)
{
    if (!restoredObjects.contains(id))
        restoredObjects.insert(id, object);
}

void GKDataStream::addRestrainStoreObject(GKObject* object)
{
    if (object)
        restrainStoreObjects.insert(object);
}

bool GKDataStream::isRestrainStoreObject(GKObject* object) const
{
    return object && restrainStoreObjects.contains(object);
}

void GKDataStream::invalidateRestoredObject(int id)
{
    // Keeps an object recorded earlier so that it can still be deleted.
    const quint32 key = quint32(id);
    if (!invalidRestoredObjects.contains(key))
        invalidRestoredObjects.insert(key, nullptr);
}

bool GKDataStream::isAnInvalidRestoredObject(unsigned int id) const
{
    return invalidRestoredObjects.contains(id);
}

bool GKDataStream::checkCount(qint64 count, qint64 itemBytes)
{
    const qint64 left = device() ? device()->bytesAvailable() : 0;
    const qint64 each = qMax<qint64>(itemBytes, 1);
    if (count >= 0 && count <= left / each)
        return true;
    setStatus(QDataStream::ReadCorruptData);
    qDebug("Bad count %lld for items of %lld bytes with %lld bytes left", count, itemBytes, left);
    logError(tr("The data read is damaged: it announces %1 entries where only %2 bytes are left.")
                 .arg(count)
                 .arg(left));
    return false;
}

bool GKDataStream::restoreStringList(QStringList& list)
{
    list.clear();
    qint32 count = 0;
    *this >> count;
    // Each string takes at least its 4-byte length.
    if (status() != QDataStream::Ok || !checkCount(count, 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        QString text;
        *this >> text;
        if (status() != QDataStream::Ok) {
            list.clear();
            return false;
        }
        list.append(text);
    }
    return true;
}

namespace {
// Big-endian unsigned at an offset of peeked bytes.
quint32 peekedUInt32(const QByteArray& bytes, int offset)
{
    return (quint32(quint8(bytes[offset])) << 24) | (quint32(quint8(bytes[offset + 1])) << 16)
        | (quint32(quint8(bytes[offset + 2])) << 8) | quint32(quint8(bytes[offset + 3]));
}

// Byte sizes of the Qt 4 encodings the project stream uses from format 1008.
constexpr int colorBytes = 11; // kind, alpha, red, green, blue, pad
constexpr int transformBytes = 72; // nine doubles
} // namespace

bool GKDataStream::refuseDamaged(const char* what)
{
    setStatus(QDataStream::ReadCorruptData);
    qDebug("Damaged %s in the stream", what);
    logError(tr("The data read is damaged: a %1 cannot be read.").arg(QString::fromLatin1(what)));
    return false;
}

bool GKDataStream::checkBrushHeader(qint64 offset)
{
    if (!device())
        return false;
    const QByteArray head = device()->peek(offset + 2);
    if (head.size() < offset + 2)
        return false;
    // Solid and pattern brushes only: gradients and textures carry tables and pictures that Qt reads
    // without bounds, and no drawing style of a project uses them.
    const int style = quint8(head[int(offset)]);
    const int colourModel = qint8(head[int(offset) + 1]);
    return style <= Qt::DiagCrossPattern && colourModel >= 0 && colourModel <= 5;
}

bool GKDataStream::restoreBrush(QBrush& brush)
{
    if (status() != QDataStream::Ok)
        return false;
    if (version() >= QDataStream::Qt_4_0 && !checkBrushHeader(0))
        return refuseDamaged("brush");
    QBrush read;
    *this >> read;
    if (status() != QDataStream::Ok)
        return false;
    brush = read;
    return true;
}

bool GKDataStream::restorePen(QPen& pen)
{
    if (status() != QDataStream::Ok)
        return false;
    if (version() >= QDataStream::Qt_4_0) {
        // style (2), width (8), brush (style 1 + colour + transform), miter limit (8), dash count (4)
        const int brushAt = 2 + 8;
        const int dashCountAt = brushAt + 1 + colorBytes + transformBytes + 8;
        if (!checkBrushHeader(brushAt))
            return refuseDamaged("pen");
        const QByteArray head = device()->peek(dashCountAt + 4);
        if (head.size() < dashCountAt + 4)
            return refuseDamaged("pen");
        const quint32 dashes = peekedUInt32(head, dashCountAt);
        const qint64 left = device()->bytesAvailable() - (dashCountAt + 4);
        // The dash offset (8) follows the dashes.
        if (qint64(dashes) > (left - 8) / 8)
            return refuseDamaged("pen");
    }
    QPen read;
    *this >> read;
    if (status() != QDataStream::Ok)
        return false;
    pen = read;
    return true;
}

bool GKDataStream::restoreVariant(QVariant& value)
{
    if (status() != QDataStream::Ok)
        return false;
    if (!device())
        return false;
    const bool qt4 = version() >= QDataStream::Qt_4_0;
    // From Qt 4.2 a null flag follows the type.
    const int valueAt = version() >= QDataStream::Qt_4_2 ? 5 : 4;
    const QByteArray head = device()->peek(valueAt + 4);
    if (head.size() < 4)
        return refuseDamaged("value");
    const quint32 type = peekedUInt32(head, 0);
    // Type numbers as the stream's Qt version wrote them.
    static const QSet<quint32> plainQt4 = { 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 15, 16, 67, 135 };
    static const QSet<quint32> plainQt3 = { 0, 3, 4, 10, 16, 17, 18, 19, 20, 26, 27, 28, 29, 33, 34 };
    const quint32 stringListType = qt4 ? 11 : 4;
    if (!(qt4 ? plainQt4 : plainQt3).contains(type))
        return refuseDamaged("value");
    if (type == stringListType) {
        if (head.size() < valueAt + 4)
            return refuseDamaged("value");
        const qint64 count = peekedUInt32(head, valueAt);
        const qint64 left = device()->bytesAvailable() - (valueAt + 4);
        if (count > left / 4)
            return refuseDamaged("value");
    }
    QVariant read;
    *this >> read;
    if (status() != QDataStream::Ok)
        return false;
    value = read;
    return true;
}
