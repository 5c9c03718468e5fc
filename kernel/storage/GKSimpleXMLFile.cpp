#include "kernel/storage/GKSimpleXMLFile.h"

#include <QDebug>
#include <QFile>
#include <QStringList>

GKSimpleXMLFile::GKSimpleXMLFile() = default;
GKSimpleXMLFile::~GKSimpleXMLFile() = default;

bool GKSimpleXMLFile::open(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("Cannot open the XML file %s: %s", qPrintable(fileName), qPrintable(file.errorString()));
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    const bool parsed = document.setContent(&file, &message, &line, &column);
    file.close();
    if (!parsed) {
        qDebug("The XML file %s is not well-formed: %s at line %d, column %d", qPrintable(fileName),
            qPrintable(message), line, column);
        dropPartialDocument();
    }
    return parsed;
}

bool GKSimpleXMLFile::fromString(const QString& text)
{
    QString message;
    int line = 0;
    int column = 0;
    const bool parsed = document.setContent(text, &message, &line, &column);
    if (!parsed) {
        qDebug("The XML text is not well-formed: %s at line %d, column %d", qPrintable(message), line, column);
        dropPartialDocument();
    }
    return parsed;
}

void GKSimpleXMLFile::dropPartialDocument()
{
    // The parser keeps what it built up to the error; none of it may be read as settings.
    document = QDomDocument();
}

QString GKSimpleXMLFile::readNodeValue(const QString& path, const QString& defaultValue) const
{
    const QDomNode node = locateNode(path);
    if (node.isNull())
        return defaultValue;
    const QDomNode first = node.firstChild();
    if (!first.isText())
        return defaultValue;
    return first.toText().data();
}

QDomNode GKSimpleXMLFile::locateNode(const QString& path) const
{
    const QStringList parts = path.split('/');
    QDomNode node = document.documentElement();
    int index = 0;
    QString part = parts.value(index);
    while (!part.isEmpty()) {
        node = locateNode(node, part);
        part = parts.value(++index);
        if (!node.isNull() && !part.isEmpty())
            node = node.firstChild();
    }
    return node;
}

QDomNode GKSimpleXMLFile::locateNode(const QDomNode& start, const QString& name) const
{
    for (QDomNode node = start; !node.isNull(); node = node.nextSibling()) {
        if (node.nodeName() == name)
            return node;
    }
    return QDomNode();
}
