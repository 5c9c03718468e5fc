#include "kernel/commands/network/GKSectionTranslateVertexCmd.h"

#include "kernel/core/GKCommandReport.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionObject.h"

GKSectionTranslateVertexCmd::GKSectionTranslateVertexCmd()
{
    setName(tr("Translate Section Point"));
}

GKSectionTranslateVertexCmd::~GKSectionTranslateVertexCmd() = default;

void GKSectionTranslateVertexCmd::setData(
    GKSection* section, const QVector<int>& indices, const GKPoint& offset)
{
    GKBezierCurveTranslateVertexCmd::setData(section, indices, offset);
    geometry.setSection(section);
}

void GKSectionTranslateVertexCmd::setObjectMoves(const QVector<ObjectMove>& value)
{
    moves = value;
}

GKCommandReport* GKSectionTranslateVertexCmd::init(GKModel* model)
{
    GKCommandReport* report = GKCommand::init(model);
    if (report && report->getCode() != 0)
        return report;
    delete report;
    return geometry.init(model);
}

void GKSectionTranslateVertexCmd::merge(GKCommand* other)
{
    GKBezierCurveTranslateVertexCmd::merge(other);
    geometry.merge(other);
    auto* translate = dynamic_cast<GKSectionTranslateVertexCmd*>(other);
    if (!translate)
        return;
    for (const ObjectMove& move : translate->moves) {
        auto kept = std::find_if(
            moves.begin(), moves.end(), [&](const ObjectMove& m) { return m.object == move.object; });
        if (kept != moves.end())
            kept->after = move.after;
        else
            moves.append(move);
    }
}

void GKSectionTranslateVertexCmd::commandDone()
{
    for (const ObjectMove& move : qAsConst(moves))
        move.object->setPosition(move.after);
    geometry.doit();
}

void GKSectionTranslateVertexCmd::commandUndoed()
{
    geometry.undoit();
    for (const ObjectMove& move : qAsConst(moves))
        move.object->setPosition(move.before);
}
