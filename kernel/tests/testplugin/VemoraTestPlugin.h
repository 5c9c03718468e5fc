#pragma once
// A plug-in that records the calls it receives, for the kernel's loading tests.

#include "kernel/core/GKPlugin.h"

class VemoraTestPlugin : public GKPlugin
{
    Q_OBJECT
public:
    explicit VemoraTestPlugin(const QString& name);

    /// Counts the calls in the dynamic property "installCount".
    void install() override;
};
