#pragma once
// Dialog that asks how a merged project treats objects the open project already has.

#include "kernel/storage/GKDataStream.h"
#include "kernel/vrxkernel_export.h"

#include <QDialog>

class QRadioButton;

class VRXKERNEL_EXPORT GKNetworkMergerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GKNetworkMergerDialog(QWidget* parent = nullptr);
    ~GKNetworkMergerDialog() override;

    /// eMergeNew when only "Merge New" is checked, eMergeAll otherwise.
    GKDataStream::GKDataStreamMergeMode getMergeMode() const;

private:
    QRadioButton* mergeAllRadio;
    QRadioButton* mergeNewRadio;
};
