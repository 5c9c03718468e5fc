// The clipboard's selection data, pasted into an open document's active layer.
#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPoint.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <memory>

namespace {
int fuzzClipboard(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    model->initNewModel();
    model->finishRestore(GKModel::softwareVersion);
    auto* mime = new QMimeData();
    mime->setData(QStringLiteral("application/vemora-rx geomodel"),
        QByteArray(reinterpret_cast<const char*>(data), int(size)));
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    try {
        model->getGeoModel().pasteFromClipboard(GKPoint(100, 100, 0));
    } catch (int) {
    }
    QApplication::clipboard()->clear(QClipboard::Clipboard);
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(clipboard, fuzzClipboard);
