#include "kernel/core/GKComputerInfo.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {
int toMebibytes(unsigned long long bytes)
{
    return static_cast<int>(bytes / 1024 / 1024);
}

// A "Mem..." line of the kernel's memory report, in bytes; 0 when absent.
unsigned long long memInfoBytes(const QByteArray& key)
{
    QFile file("/proc/meminfo");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith(key + ":"))
            continue;
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        const unsigned long long kibibytes = parts.value(0).toULongLong(&ok);
        return ok ? kibibytes * 1024 : 0;
    }
    return 0;
}
}

QString GKComputerInfo::computerName()
{
    return QSysInfo::machineHostName();
}

QString GKComputerInfo::address()
{
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) != 0)
        return "127.0.0.1";
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return "127.0.0.1";
    QString result = "127.0.0.1";
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)))
            result = QString::fromLatin1(text);
        break;
    }
    freeaddrinfo(found);
    return result;
}

QString GKComputerInfo::userName()
{
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QString GKComputerInfo::operatingSystemFamily()
{
    return QSysInfo::kernelType() == "linux" ? QString("Linux") : QSysInfo::kernelType();
}

QString GKComputerInfo::operatingSystemVersion()
{
    return QSysInfo::prettyProductName();
}

int GKComputerInfo::numberOfBits()
{
    return QSysInfo::WordSize;
}

int GKComputerInfo::numberOfCores()
{
    return QThread::idealThreadCount();
}

int GKComputerInfo::installedRAM()
{
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return 0;
    return toMebibytes(static_cast<unsigned long long>(info.totalram) * info.mem_unit);
}

int GKComputerInfo::availableRAM()
{
    // What can be had without swapping, which the free figure alone understates.
    if (const unsigned long long available = memInfoBytes("MemAvailable"))
        return toMebibytes(available);
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return 0;
    return toMebibytes(static_cast<unsigned long long>(info.freeram) * info.mem_unit);
}
