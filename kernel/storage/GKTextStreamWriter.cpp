// The part of the XML project stream that writes the whole document.
#include "kernel/storage/GKTextStream.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFileDevice>
#include <QSaveFile>
#include <QVector>

namespace {
// Ready-made text is written unchanged; text that is not well-formed would make the whole project unreadable.
bool isWellFormedContent(const QString& text)
{
    if (text.isEmpty())
        return true;
    QDomDocument document;
    return document.setContent(QStringLiteral("<plugin>") + text + QStringLiteral("</plugin>"));
}

QString quoted(const QString& element, const QString& value)
{
    return QStringLiteral("<%1>\"%2\"</%1>\n").arg(element, value);
}
} // namespace

template <class Writer> QString GKTextStream::capture(Writer writer)
{
    QString saved;
    saved.swap(textBuffer);
    writer();
    QString added;
    added.swap(textBuffer);
    textBuffer.swap(saved);
    return added;
}

void GKTextStream::writeOut(const QString& text)
{
    *this << text;
}

void GKTextStream::generateXML()
{
    if (!model || !device()) {
        setStatus(QTextStream::WriteFailed);
        return;
    }
    GKObject::clearColumnsCache();
    // The bodies come first, into the buffer: writing them registers the types and columns that the
    // metadata at the head of the document lists.
    generateObjects();
    generatePlugins();
    generatePreferences();

    writeOut(QStringLiteral("<!DOCTYPE VEMORA_RX_NETWORK>\n"));
    writeOut(QStringLiteral("<vrx version='%1' uid='%2'%3>\n")
                 .arg(QString::number(version), escapeAttribute(model->getUID()),
                     verbose ? QStringLiteral(" verbose='1'") : QString()));
    writeOut(QStringLiteral("<info>\n</info>\n"));
    generateMeta();
    generateCatalog();
    writeOut(textBuffer);
    writeOut(QStringLiteral("</vrx>\n"));
    flush();
    // A file keeps written bytes in its own buffer: a full disk shows only when that buffer is emptied.
    auto* file = qobject_cast<QFileDevice*>(device());
    if (file && !file->flush())
        setStatus(QTextStream::WriteFailed);
    if (auto* saveFile = qobject_cast<QSaveFile*>(device())) {
        if (status() != QTextStream::Ok)
            saveFile->cancelWriting();
        if (!saveFile->commit())
            setStatus(QTextStream::WriteFailed);
    }
}

void GKTextStream::generateObjects()
{
    storeXML(QStringLiteral("<objects>"));
    storeXMLBeginObject(model);
    model->storeXML(*this);
    storeXMLEndObject(model);

    QVector<GKObject*> objects;
    const QHash<GKType*, GKCatalog::ObjectMap>& byType = model->getCatalog().getObjects();
    for (auto it = byType.constBegin(); it != byType.constEnd(); ++it) {
        for (GKObject* object : it.value())
            objects.append(object);
    }
    for (GKObject* object : objects) {
        if (!object || object->isTemporal() || writtenObjects.contains(documentId(object)))
            continue;
        storeXMLBeginObject(object);
        object->storeXML(*this);
        storeXMLEndObject(object);
    }

    // Objects that were only referenced so far. Writing one may reference further objects, with ids below
    // it as well as above: passes repeat until one writes nothing.
    bool wrote = true;
    while (wrote) {
        wrote = false;
        for (auto it = objectsById.lowerBound(0); it != objectsById.end();) {
            const quint32 id = it.key();
            GKObject* object = it.value();
            if (object && !object->isTemporal() && !writtenObjects.contains(id)) {
                storeXMLBeginObject(object);
                object->storeXML(*this);
                storeXMLEndObject(object);
                wrote = true;
            }
            it = objectsById.upperBound(id);
        }
    }
    storeXML(QStringLiteral("</objects>"));
}

void GKTextStream::generatePlugins()
{
    storeXML(QStringLiteral("<plugins>"));
    const QList<GKPlugin*>& plugins = GKSystem::getSystem().getPlugins();
    for (GKPlugin* plugin : plugins)
        model->removePluginData(plugin->getInternalName());
    for (GKPlugin* plugin : plugins) {
        QString text = plugin->store(model);
        if (!isWellFormedContent(text)) {
            model->getLog().addWarning(QCoreApplication::translate(
                "GKTextStream", "The data of plug-in %1 is not well-formed XML and was not saved.")
                                           .arg(plugin->getInternalName()));
            text.clear();
        }
        storeXML(QStringLiteral("<plugin name='%1'>").arg(escapeAttribute(plugin->getInternalName())));
        if (!text.isEmpty())
            storeXML(text);
        storeXML(QStringLiteral("</plugin>"));
    }
    const QMap<QString, QString>& kept = model->getDataForPlugins();
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
        if (!isWellFormedContent(it.value())) {
            model->getLog().addWarning(QCoreApplication::translate(
                "GKTextStream", "The data of plug-in %1 is not well-formed XML and was not saved.")
                                           .arg(it.key()));
            continue;
        }
        storeXML(it.value());
    }
    storeXML(QStringLiteral("</plugins>"));
}

void GKTextStream::generatePreferences()
{
    QString text;
    model->getPreferences().store(text);
    storeXML(text);
}

void GKTextStream::generateMeta()
{
    writeOut(QStringLiteral("<meta>\n"));
    const QList<GKType*> types = typesById.values();
    for (GKType* type : types) {
        writeOut(QStringLiteral("<type id='%1' name='%2' version='%3'>\n")
                     .arg(QString::number(typeIds.value(type)), escapeAttribute(type->getName()),
                         QString::number(type->getVersion())));
        writeOut(capture([this, type]() { type->storeXML(*this); }));
        const QVector<GKColumn*> columns = type->getColumns(GKType::eOnlyThisType, true);
        if (!columns.isEmpty()) {
            writeOut(QStringLiteral("<columns>\n"));
            for (GKColumn* column : columns) {
                writeOut(
                    QStringLiteral("<column id='%1' name='%2'>\n")
                        .arg(QString::number(registerColumn(column)), escapeAttribute(column->getName())));
                writeOut(capture([this, column]() { column->storeXML(*this); }));
                writeOut(QStringLiteral("</column>\n"));
            }
            writeOut(QStringLiteral("</columns>\n"));
        }
        writeOut(QStringLiteral("</type>\n"));
    }
    writeOut(QStringLiteral("</meta>\n"));
}

void GKTextStream::generateCatalog()
{
    writeOut(QStringLiteral("<catalog>\n"));
    for (auto it = objectsById.constBegin(); it != objectsById.constEnd(); ++it) {
        const GKObject* object = it.value();
        if (!object || (object->isTemporal() && object->getExternalId().isEmpty()))
            continue;
        GKType* type = object->getType();
        const QString typeText = verbose ? escapeAttribute(type ? type->getName() : QString())
                                         : QString::number(typeIds.value(type, 0));
        QString entry = QStringLiteral("<obj id='%1' type='%2'>\n").arg(QString::number(it.key()), typeText);
        if (!object->getExternalId().isEmpty())
            entry += quoted(QStringLiteral("eid"), escapeText(object->getExternalId()));
        if (!object->getName().isEmpty())
            entry += quoted(QStringLiteral("name"), escapeText(object->getName()));
        if (!object->getDescription().isEmpty())
            entry += quoted(QStringLiteral("description"), escapeText(object->getDescription()));
        entry += QStringLiteral("</obj>\n");
        writeOut(entry);
    }
    writeOut(QStringLiteral("</catalog>\n"));
}
