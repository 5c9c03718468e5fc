#include "gui/widgets/GFilterViewForModel.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"

#include <QDomElement>
#include <QHeaderView>
#include <QTreeWidget>

namespace {
void addFolder(QTreeWidgetItem* parent, GKFolder* folder, int depth)
{
    // Folder trees are shallow; the bound guards against a damaged project that loops.
    if (!folder || depth > 32)
        return;
    for (GKObject* object : folder->getContents()) {
        if (!object)
            continue;
        auto* item = new QTreeWidgetItem(parent,
            QStringList {
                object->getName().isEmpty() ? QString::number(object->getId()) : object->getName() });
        if (auto* sub = dynamic_cast<GKFolder*>(object))
            addFolder(item, sub, depth + 1);
    }
}
} // namespace

GFilterViewForModel::GFilterViewForModel(GGui* mainWindow, Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
    , gui(mainWindow)
    , model(nullptr)
    , list(new QTreeWidget(this))
{
    list->setHeaderHidden(true);
    addWidget(list);
}

GFilterViewForModel::~GFilterViewForModel() = default;

void GFilterViewForModel::setModel(GKModel* shown)
{
    model = shown;
    list->clear();
    if (!model || !model->getRootFolder())
        return;
    auto* root = new QTreeWidgetItem(list, QStringList { tr("Project") });
    addFolder(root, model->getRootFolder(), 0);
    root->setExpanded(true);
}

void GFilterViewForModel::clear(GKModel* shown)
{
    if (shown == model || !shown) {
        list->clear();
        model = nullptr;
    }
}

QString GFilterViewForModel::store(GKModel*) const
{
    QStringList values;
    for (int size : sizes())
        values.append(QString::number(size));
    return QStringLiteral("<GSplitterViewForModel sizes=\"%1\">").arg(values.join(QLatin1Char(',')))
        + QStringLiteral("</GSplitterViewForModel>");
}

void GFilterViewForModel::restore(GKModel*, const QDomNode& node)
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
}
