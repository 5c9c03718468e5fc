#include "kernel/control/GKControlMetering.h"

#include "kernel/control/GKControlSupport.h"
#include "kernel/storage/GKDataStream.h"

namespace {
// The records follow their plan's layout.
unsigned int planVersion(const GKDataStream& stream)
{
    return stream.getTypeVersion(QStringLiteral("GKControlPlan"));
}
} // namespace

// ---- plain record ----

GKControlMetering::GKControlMetering()
    : metering(0)
    , controlMeteringType(eUnspecified)
{
}

GKControlMetering::~GKControlMetering() = default;

void GKControlMetering::store(GKDataStream& stream)
{
    stream.storeId(metering);
    stream << qint32(controlMeteringType);
}

void GKControlMetering::restore(GKDataStream& stream)
{
    metering = GKControlStream::readId(stream);
    qint32 type = 0;
    stream >> type;
    controlMeteringType = GKControlMeteringType(type);
}

GKControlMetering* GKControlMetering::clone() const
{
    return new GKControlMetering(*this);
}

// ---- green times ----

GKControlGreenMetering::GKControlGreenMetering()
    : cycle(0.0f)
    , minGreen(0.0f)
    , maxGreen(0.0f)
    , green(0.0f)
    , offset(0.0f)
    , yellowTime(0.0f)
    , redPercentageInYellowTime(50)
    , flashInGreen(false)
{
}

GKControlGreenMetering::~GKControlGreenMetering() = default;

void GKControlGreenMetering::store(GKDataStream& stream)
{
    GKControlMetering::store(stream);
    stream << cycle << minGreen << maxGreen << green << offset << yellowTime
           << qint32(redPercentageInYellowTime) << qint8(flashInGreen ? 1 : 0);
}

void GKControlGreenMetering::restore(GKDataStream& stream)
{
    GKControlMetering::restore(stream);
    stream >> cycle >> minGreen >> maxGreen >> green >> offset;
    const unsigned int version = planVersion(stream);
    if (version > 1001)
        stream >> yellowTime;
    if (version > 1009) {
        qint32 percentage = 0;
        qint8 flash = 0;
        stream >> percentage >> flash;
        redPercentageInYellowTime = percentage;
        flashInGreen = flash != 0;
    }
}

GKControlMetering* GKControlGreenMetering::clone() const
{
    return new GKControlGreenMetering(*this);
}

GKObjectDelCmd* GKControlGreenMetering::getDelCmd()
{
    return nullptr;
}

// ---- flow ----

GKControlFlowMetering::GKControlFlowMetering()
    : minFlow(0.0f)
    , maxFlow(0.0f)
    , flow(0.0f)
{
}

GKControlFlowMetering::~GKControlFlowMetering() = default;

void GKControlFlowMetering::store(GKDataStream& stream)
{
    GKControlMetering::store(stream);
    stream << minFlow << maxFlow << flow;
}

void GKControlFlowMetering::restore(GKDataStream& stream)
{
    GKControlMetering::restore(stream);
    stream >> minFlow >> maxFlow >> flow;
}

GKControlMetering* GKControlFlowMetering::clone() const
{
    return new GKControlFlowMetering(*this);
}

GKObjectDelCmd* GKControlFlowMetering::getDelCmd()
{
    return nullptr;
}

// ---- ALINEA ----

GKControlFlowAlineaMetering::GKControlFlowAlineaMetering()
    : krRegulatorParameter(70.0f)
    , desiredDownstreamOccupancy(26.0f)
    , calculationInterval(0, 1, 0, 0)
{
}

GKControlFlowAlineaMetering::~GKControlFlowAlineaMetering() = default;

void GKControlFlowAlineaMetering::store(GKDataStream& stream)
{
    GKControlFlowMetering::store(stream);
    stream << krRegulatorParameter << desiredDownstreamOccupancy << calculationInterval;
}

void GKControlFlowAlineaMetering::restore(GKDataStream& stream)
{
    GKControlFlowMetering::restore(stream);
    stream >> krRegulatorParameter >> desiredDownstreamOccupancy >> calculationInterval;
}

GKControlMetering* GKControlFlowAlineaMetering::clone() const
{
    return new GKControlFlowAlineaMetering(*this);
}

GKObjectDelCmd* GKControlFlowAlineaMetering::getDelCmd()
{
    return nullptr;
}

// ---- delay ----

GKControlDelayMetering::GKControlDelayMetering()
    : mean(0.0f)
    , deviation(0.0f)
{
}

GKControlDelayMetering::~GKControlDelayMetering() = default;

void GKControlDelayMetering::store(GKDataStream& stream)
{
    GKControlMetering::store(stream);
    stream << mean << deviation;
}

void GKControlDelayMetering::restore(GKDataStream& stream)
{
    GKControlMetering::restore(stream);
    stream >> mean >> deviation;
}

GKControlMetering* GKControlDelayMetering::clone() const
{
    return new GKControlDelayMetering(*this);
}

GKObjectDelCmd* GKControlDelayMetering::getDelCmd()
{
    return nullptr;
}
