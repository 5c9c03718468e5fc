#include "gui/widgets/GListViewForView.h"

#include "gui/views/GView.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"

#include <QDomElement>
#include <functional>

GListViewForView::GListViewForView(GGui* mainWindow, QWidget* parent)
    : QTreeWidget(parent)
    , gui(mainWindow)
    , model(nullptr)
{
    setHeaderHidden(true);
}

GListViewForView::~GListViewForView() = default;

void GListViewForView::addLayer(QTreeWidgetItem* parent, GKLayer* layer, int depth)
{
    // Layer trees are shallow; the bound guards against a damaged project that loops.
    if (!layer || depth > 32 || items.contains(layer))
        return;
    const QStringList text { layer->getName() };
    auto* item = parent ? new QTreeWidgetItem(parent, text) : new QTreeWidgetItem(this, text);
    items.insert(layer, item);
    for (GKLayer* sub : layer->getLayers())
        addLayer(item, sub, depth + 1);
}

void GListViewForView::setModel(GKModel* shown)
{
    model = shown;
    QTreeWidget::clear();
    items.clear();
    if (!model)
        return;
    for (GKLayer* layer : model->getGeoModel().getLayers())
        addLayer(nullptr, layer, 0);
}

void GListViewForView::clear(GKModel* shown)
{
    if (shown == model || !shown) {
        QTreeWidget::clear();
        items.clear();
        model = nullptr;
    }
}

void GListViewForView::viewActivated(GView* view)
{
    GKModel* shown = view ? view->getModel() : nullptr;
    if (shown != model)
        setModel(shown);
}

QString GListViewForView::store(GKModel* shown) const
{
    QString text = QStringLiteral("<GListViewForView>");
    if (shown) {
        std::function<void(GKLayer*, int)> visit = [&](GKLayer* layer, int depth) {
            if (!layer || depth > 32)
                return;
            QTreeWidgetItem* item = shown == model ? items.value(layer, nullptr) : nullptr;
            text += QStringLiteral("<layer id=\"%1\" open=\"%2\" />")
                        .arg(layer->getId())
                        .arg(item && item->isExpanded() ? 1 : 0);
            for (GKLayer* sub : layer->getLayers())
                visit(sub, depth + 1);
        };
        for (GKLayer* layer : shown->getGeoModel().getLayers())
            visit(layer, 0);
    }
    return text + QStringLiteral("</GListViewForView>");
}

void GListViewForView::restore(GKModel* shown, const QDomNode& node)
{
    if (shown != model)
        return;
    QDomElement element = node.toElement();
    if (element.tagName() != QLatin1String("GListViewForView")) {
        const QDomElement state = element.tagName() == QLatin1String("GGui")
            ? element
            : element.firstChildElement(QStringLiteral("GGui"));
        element = state.firstChildElement(QStringLiteral("GListViewForView"));
    }
    for (QDomElement layer = element.firstChildElement(QStringLiteral("layer")); !layer.isNull();
         layer = layer.nextSiblingElement(QStringLiteral("layer"))) {
        const unsigned int id = layer.attribute(QStringLiteral("id")).toUInt();
        for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
            if (it.key()->getId() == id)
                it.value()->setExpanded(layer.attribute(QStringLiteral("open")).toInt() == 1);
        }
    }
}
