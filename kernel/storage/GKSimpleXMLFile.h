#pragma once
// A small XML settings file, queried for element texts by slash-separated paths.

#include "kernel/vrxkernel_export.h"

#include <QDomDocument>
#include <QDomNode>
#include <QString>

/// Copies share the parsed document (QDomDocument is a handle).
class VRXKERNEL_EXPORT GKSimpleXMLFile
{
public:
    GKSimpleXMLFile();
    ~GKSimpleXMLFile();

    /// Parses the file; false when it cannot be opened or is not well-formed XML, and then a
    /// text that was not well-formed leaves nothing to read.
    bool open(const QString& fileName);
    /// Parses the text; false when it is not well-formed XML.
    bool fromString(const QString& text);
    /// The text of the element at the path ("root/child/grandchild"), or the default when the
    /// element is missing or does not start with text.
    QString readNodeValue(const QString& path, const QString& defaultValue) const;

protected:
    /// The element at the path: its first part names the document element, each further part a
    /// child; an empty part ends the walk there. Null when a part is not found.
    QDomNode locateNode(const QString& path) const;
    /// The first node from start on, through its following siblings, named name; null when none.
    QDomNode locateNode(const QDomNode& start, const QString& name) const;

private:
    void dropPartialDocument();

    QDomDocument document;
};
