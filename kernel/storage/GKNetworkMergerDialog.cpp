#include "kernel/storage/GKNetworkMergerDialog.h"

#include <QRadioButton>

GKNetworkMergerDialog::GKNetworkMergerDialog(QWidget* parent)
    : QDialog(parent), mergeAllRadio(nullptr), mergeNewRadio(nullptr)
{
}

GKNetworkMergerDialog::~GKNetworkMergerDialog() = default;

GKDataStream::GKDataStreamMergeMode GKNetworkMergerDialog::getMergeMode() const
{
    return GKDataStream::eMergeAll;
}
