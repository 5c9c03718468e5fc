#include "kernel/storage/GKNetworkMergerDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

GKNetworkMergerDialog::GKNetworkMergerDialog(QWidget* parent)
    : QDialog(parent)
    , mergeAllRadio(nullptr)
    , mergeNewRadio(nullptr)
{
    setObjectName(QStringLiteral("GKNetworkMergerDialog"));
    resize(400, 131);
    setWindowTitle(tr("Merging Networks"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));

    auto* group = new QGroupBox(tr("Merge Mode"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setObjectName(QStringLiteral("vboxLayout1"));
    mergeAllRadio = new QRadioButton(tr("Merge All (existing objects will be imported as new ones)"), group);
    mergeAllRadio->setObjectName(QStringLiteral("mergeAllRadio"));
    mergeAllRadio->setChecked(true);
    groupLayout->addWidget(mergeAllRadio);
    mergeNewRadio = new QRadioButton(tr("Merge New (import only new objects)"), group);
    mergeNewRadio->setObjectName(QStringLiteral("mergeNewRadio"));
    groupLayout->addWidget(mergeNewRadio);
    layout->addWidget(group);

    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

GKNetworkMergerDialog::~GKNetworkMergerDialog() = default;

GKDataStream::GKDataStreamMergeMode GKNetworkMergerDialog::getMergeMode() const
{
    return mergeNewRadio->isChecked() && !mergeAllRadio->isChecked() ? GKDataStream::eMergeNew
                                                                     : GKDataStream::eMergeAll;
}
