// Replays fuzz inputs through a target's entry function without libFuzzer:
//   vemora_fuzz_replay <target> <file or folder>...
// A folder's files are replayed in name order; a crash or a sanitizer report fails the run.
#include "fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
int replay(VemoraFuzzEntry entry, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fileName));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "replaying %s (%d bytes)\n", qPrintable(fileName), int(bytes.size()));
    entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
        return 2;
    }
    const VemoraFuzzEntry entry = vemoraFuzzTarget(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    vemoraFuzzStartSystem(&argc, &argv);
    int failures = 0;
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(path);
        if (info.isDir()) {
            const QFileInfoList files = QDir(path).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& file : files) {
                failures += replay(entry, file.absoluteFilePath());
                ++replayed;
            }
        } else if (info.exists()) {
            failures += replay(entry, path);
            ++replayed;
        }
        // A folder that does not exist (no regression kept yet) replays nothing.
    }
    std::fprintf(stderr, "%d inputs replayed through %s\n", replayed, argv[1]);
    vemoraFuzzStopSystem();
    return failures == 0 ? 0 : 1;
}
