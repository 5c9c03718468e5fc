#include "gui/widgets/GFilterViewForModel.h"

#include "gui/widgets/GListViewForModel.h"

#include <QDebug>
#include <QDomElement>

GFilterViewForModel::GFilterViewForModel(GGui* mainWindow, Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
    , gui(mainWindow)
    , list(new GListViewForModel(mainWindow, this))
{
    addWidget(list);
}

GFilterViewForModel::~GFilterViewForModel() = default;

void GFilterViewForModel::setModel(GKModel* shown)
{
    list->setActiveModel(shown);
}

void GFilterViewForModel::clear(GKModel* shown)
{
    list->clear(shown);
}

QString GFilterViewForModel::store(GKModel* model) const
{
    QStringList values;
    for (int size : sizes())
        values.append(QString::number(size));
    return QStringLiteral("<GSplitterViewForModel sizes=\"%1\">").arg(values.join(QLatin1Char(',')))
        + list->store(model) + QStringLiteral("</GSplitterViewForModel>");
}

void GFilterViewForModel::restore(GKModel* model, const QDomNode& node)
{
    QDomElement element = node.toElement();
    if (element.tagName() != QLatin1String("GSplitterViewForModel")) {
        const QDomElement state = element.tagName() == QLatin1String("GGui")
            ? element
            : element.firstChildElement(QStringLiteral("GGui"));
        element = state.firstChildElement(QStringLiteral("GSplitterViewForModel"));
    }
    if (element.isNull())
        return;
    QList<int> values;
    for (const QString& part :
        element.attribute(QStringLiteral("sizes")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (ok && value >= 0)
            values.append(value);
    }
    if (values.size() == count())
        setSizes(values);
    const QDomElement tree = element.firstChildElement(QStringLiteral("GListViewForModel"));
    if (tree.isNull()) {
        qDebug("nop !");
        return;
    }
    list->restore(model, tree);
}
