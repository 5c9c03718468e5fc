#pragma once
// Helpers shared by the files of the kernel connection: object links for the log, catalog walks by
// type and sub-types, and positions on section curves.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKBezierCurve.h"

#include <QString>

#include <map>

namespace GVemoraConnectionSupport {

/// "<A HREF=\"OBJ_REF://id\">text</A>".
inline QString objectLink(unsigned int id, const QString& text)
{
    return QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>").arg(id).arg(text);
}

/// The objects of a type and its sub-types in use, type by type, each by ascending id.
template <typename T, typename F> void forEachOfType(const GKModel* model, const char* typeName, F&& visit)
{
    if (!model)
        return;
    GKType* type = model->getType(QLatin1String(typeName));
    if (!type)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        if (!objects)
            continue;
        std::map<unsigned int, T*> ordered;
        for (auto it = objects->begin(); it != objects->end(); ++it)
            if (T* object = dynamic_cast<T*>(it.value()))
                ordered.emplace(object->getId(), object);
        for (const auto& entry : ordered)
            visit(entry.second);
    }
}

/// The segment of the curve holding the position; the first before the start, the last beyond
/// the end.
inline int segmentAt(const GKBezierCurve* curve, double position)
{
    double start = 0.0;
    const int segment = curve->segmentAtPos(position, start);
    if (segment >= 0)
        return segment;
    return position <= 0.0 ? 0 : int(curve->getNbSegments()) - 1;
}

} // namespace GVemoraConnectionSupport
