#include "kernel/network/GKSPManager.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include "pathforest/NSPMTree.h"
#include "pathforest/NSPManager.h"

#include <QCoreApplication>

namespace {
// Names are user text: escaped before they go into the log's HTML anchors, and filled in one pass so
// that a name holding "%5" stays as it is.
QString fillAnchors(const QString& text, const GKBezierCurve* start, const GKBezierCurve* end,
    const QString& cost = QString())
{
    const QString startId = QString::number(start->getId());
    const QString endId = QString::number(end->getId());
    const QString startName = start->getExtendedId().toHtmlEscaped();
    const QString endName = end->getExtendedId().toHtmlEscaped();
    // A text without a cost has four places: a fifth value would only earn a warning.
    if (cost.isNull())
        return text.arg(startId, startName, endId, endName);
    return text.arg(startId, startName, endId, endName, cost);
}

/// Outcome of following the tree from an item towards its root.
enum Walk { eReachedRoot, eNoPath, eBroken };

/// Follows the successors from the start's item, calling step(section id, next section id) on each move
/// and reached(section id) at the root.
template <typename Step> Walk walkTree(NSPManager& graph, NSPMTree& tree, int startId, Step step)
{
    NSPMTreeItem* item = tree.GetSPTreeItem(int(graph.InternIndexArc(startId)));
    if (!item)
        return eBroken;
    // A well-formed tree ends at the root; the bound guards a damaged one.
    for (long guard = 0; guard <= long(1) << 30; ++guard) {
        if (item->predecessor == -2)
            return eReachedRoot;
        if (item->predecessor < 0)
            return eNoPath;
        NSPMTreeItem* next = tree.GetSPTreeItem(item->predecessor);
        if (!next)
            return eBroken;
        step(item->id, next->id);
        item = next;
    }
    return eBroken;
}
} // namespace

GKSPManager::GKSPManager()
    : costType(eLength)
    , model(nullptr)
    , sectionColumn(nullptr)
    , turningColumn(nullptr)
    , function(nullptr)
{
}

GKSPManager::~GKSPManager() = default;

void GKSPManager::setAttributeCost(GKColumn* sectionValue, GKColumn* turningValue)
{
    sectionColumn = sectionValue;
    turningColumn = turningValue;
}

// ---- costs ----

double GKSPManager::getSectionCost(const GKSection* section) const
{
    if (!section)
        return 0.0;
    switch (costType) {
    case eLength:
        return section->length2D();
    case eTime:
        return passable(section) ? section->length2D() / (double(section->getSpeed()) / 3.6) : 0.0;
    case eAttribute:
        return sectionColumn ? section->getDataValueDouble(sectionColumn, context) : 0.0;
    default:
        return 0.0;
    }
}

double GKSPManager::getTurningCost(const GKTurning* turning) const
{
    if (!turning)
        return 0.0;
    switch (costType) {
    case eLength:
        return turning->length2D();
    case eTime:
        return passable(turning) ? turning->length2D() / (double(turning->getSpeed()) / 3.6) : 0.0;
    case eAttribute:
        return turningColumn ? turning->getDataValueDouble(turningColumn, context) : 0.0;
    default:
        return 0.0;
    }
}

double GKSPManager::getSectionAndTurningCost(GKSection* section, GKTurning* turning) const
{
    if (costType != eFunction || !function)
        return 0.0;
    return function->evaluateFunctionCost(section, turning);
}

bool GKSPManager::passable(const GKSection* section) const
{
    return costType != eTime || section->getSpeed() > 0.0f;
}

bool GKSPManager::passable(const GKTurning* turning) const
{
    return costType != eTime || turning->getSpeed() > 0.0f;
}

// ---- graph ----

void GKSPManager::build(GKModel* target)
{
    buildGraph(target, nullptr);
}

void GKSPManager::build(GKModel* target, const QVector<GKVehicleClass*>& classes)
{
    buildGraph(target, &classes);
}

void GKSPManager::buildGraph(GKModel* target, const QVector<GKVehicleClass*>* classes)
{
    graph = std::make_unique<NSPManager>();
    model = target;
    if (!model)
        return;
    const auto usable = [classes](auto* object) {
        if (!classes)
            return true;
        if (classes->isEmpty())
            return object->canUse(nullptr);
        for (GKVehicleClass* vehicleClass : *classes) {
            if (object->canUse(vehicleClass))
                return true;
        }
        return false;
    };
    const auto inGraph = [&](GKSection* section) { return section && passable(section) && usable(section); };

    GKType* sectionType = model->getType(QStringLiteral("GKSection"));
    if (!sectionType) {
        graph->CompleteConstruction();
        return;
    }
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(sectionType)) {
        for (GKObject* object : *objects) {
            auto* section = dynamic_cast<GKSection*>(object);
            if (!inGraph(section))
                continue;
            graph->AddSection(int(section->getId()), getSectionCost(section));
            GKNode* node = section->getDestination();
            if (!node)
                continue;
            for (GKTurning* turning : node->getFromTurnings(section)) {
                GKSection* to = turning->getDestination();
                if (!turning->getOrigin() || !inGraph(to) || !passable(turning) || !usable(turning))
                    continue;
                const double cost = costType == eFunction
                    ? getSectionAndTurningCost(turning->getOrigin(), turning)
                    : getSectionCost(turning->getOrigin()) + getTurningCost(turning);
                graph->AddArc(int(turning->getOrigin()->getId()), int(to->getId()), cost);
            }
        }
    }
    graph->CompleteConstruction();
}

// ---- queries ----

bool GKSPManager::anyPath(GKSection* start, GKSection* end) const
{
    if (start && start == end)
        return true;
    if (!graph || !start || !end)
        return false;
    int root = int(end->getId());
    return graph->IsConnected(1, &root, int(start->getId()));
}

QPair<QVector<GKSection*>, double> GKSPManager::getPathAndCost(GKSection* start, GKSection* end) const
{
    QPair<QVector<GKSection*>, double> result(QVector<GKSection*>(), 0.0);
    if (!graph || !model || !start || !end)
        return result;
    NSPMTree tree;
    int root = int(end->getId());
    graph->Calculate(1, &root, &tree);
    QVector<GKSection*> path;
    GKCatalog& catalog = model->getCatalog();
    const Walk walk = walkTree(*graph, tree, int(start->getId()), [&](int id, int) {
        if (auto* section = dynamic_cast<GKSection*>(catalog.find(unsigned(id))))
            path.append(section);
    });
    if (walk == eBroken)
        return result;
    QString message;
    result.second = double(calculate(start, end, message));
    if (walk == eReachedRoot) {
        path.append(end);
        result.first = path;
    }
    return result;
}

QVector<GKSection*> GKSPManager::getPath(GKSection* start, GKSection* end) const
{
    return getPathAndCost(start, end).first;
}

float GKSPManager::stepCost(GKSection* section, GKSection* next) const
{
    GKNode* node = section->getDestination();
    GKTurning* turning = next && node ? node->getTurning(section, next) : nullptr;
    if (costType == eFunction)
        return turning ? float(getSectionAndTurningCost(section, turning)) : 0.0f;
    float cost = float(getSectionCost(section));
    if (turning)
        cost += float(getTurningCost(turning));
    return cost;
}

float GKSPManager::calculate(GKBezierCurve* start, GKBezierCurve* end, QString& message) const
{
    if (!start || !end)
        return -1.0f;
    auto* startTurning = dynamic_cast<GKTurning*>(start);
    auto* endTurning = dynamic_cast<GKTurning*>(end);
    float cost = 0.0f;
    GKSection* from = dynamic_cast<GKSection*>(start);
    if (startTurning) {
        cost = float(getTurningCost(startTurning));
        if (start == end)
            return cost;
        from = startTurning->getDestination();
    }
    GKSection* root = endTurning ? endTurning->getOrigin() : dynamic_cast<GKSection*>(end);
    const auto noPath = [&]() {
        message = fillAnchors(QCoreApplication::translate("GKSPManager",
                                  "No path found between <A HREF=\"OBJ_REF://%1\">\"%2\"</A> and "
                                  "<A HREF=\"OBJ_REF://%3\">\"%4\"</A>."),
            start, end);
        return -1.0f;
    };
    if (!graph || !model || !from || !root)
        return noPath();

    NSPMTree tree;
    int rootId = int(root->getId());
    graph->Calculate(1, &rootId, &tree);
    GKCatalog& catalog = model->getCatalog();
    const Walk walk = walkTree(*graph, tree, int(from->getId()), [&](int id, int nextId) {
        auto* section = dynamic_cast<GKSection*>(catalog.find(unsigned(id)));
        if (section)
            cost += stepCost(section, dynamic_cast<GKSection*>(catalog.find(unsigned(nextId))));
    });
    if (walk != eReachedRoot)
        return noPath();
    if (endTurning) {
        if (costType == eFunction)
            cost += float(getSectionAndTurningCost(root, endTurning));
        else
            cost += float(getSectionCost(root)) + float(getTurningCost(endTurning));
    } else {
        cost += float(getSectionCost(root));
    }
    // Only lengths are distances; times and other costs are shown as they are.
    const double shown = costType == eLength ? model->distanceModelToGui(double(cost)) : double(cost);
    message = fillAnchors(QCoreApplication::translate("GKSPManager",
                              "Path found between <A HREF=\"OBJ_REF://%1\">\"%2\"</A> and "
                              "<A HREF=\"OBJ_REF://%3\">\"%4\"</A>. Length: %5"),
        start, end, QString::number(shown, 'g', 6));
    return cost;
}
