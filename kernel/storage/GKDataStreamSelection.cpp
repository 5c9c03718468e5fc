// The paste selection a stream carries; joins the build with the selection class.
#include "kernel/storage/GKDataStream.h"

#include "kernel/core/GKSelection.h"

void GKDataStream::setPasteSelection(const GKSelection& selection)
{
    pasteSelection = std::make_shared<GKSelection>(selection);
}

const GKSelection& GKDataStream::getPasteSelection() const
{
    static const GKSelection emptySelection;
    return pasteSelection ? *pasteSelection : emptySelection;
}
