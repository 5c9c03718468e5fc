#include "kernel/commands/GKPasteCmd.h"

GKPasteCmd::GKPasteCmd()
{
    setName(tr("Paste"));
}

GKPasteCmd::~GKPasteCmd() = default;

void GKPasteCmd::doit() {}

void GKPasteCmd::undoit() {}

void GKPasteCmd::setData(const QVector<GKObject*>& value)
{
    objects = value;
}
