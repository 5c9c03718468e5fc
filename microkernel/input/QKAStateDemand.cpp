#include "microkernel/input/QKAStateDemand.h"

#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/run/KernelMessages.h"

#include <algorithm>
#include <new>

QKAStateVehMod::~QKAStateVehMod() = default;
QKAStateEntrance::~QKAStateEntrance() = default;

QKAStateSection::QKAStateSection(int entranceCount, int vehicleTypes, int exits)
    : nbVehicleTypes(std::max(vehicleTypes, 0))
    , nbEntrances(std::max(entranceCount, 0))
    , nbExits(std::max(exits, 0))
{
    QKAStateVehMod row;
    row.turnings.resize(static_cast<size_t>(nbExits));
    QKAStateEntrance entrance;
    entrance.vehicleTypes.assign(static_cast<size_t>(nbVehicleTypes), row);
    entrances.assign(static_cast<size_t>(nbEntrances), entrance);
}

QKAStateSection::~QKAStateSection() = default;

void QKAStateSection::setData(int entrance, int vehicleType, int exit, double flow, double percentage)
{
    if (entrance < 0 || static_cast<size_t>(entrance) >= entrances.size())
        return;
    std::vector<QKAStateVehMod>& types = entrances[static_cast<size_t>(entrance)].vehicleTypes;
    if (vehicleType < 0 || static_cast<size_t>(vehicleType) >= types.size())
        return;
    QKAStateVehMod& row = types[static_cast<size_t>(vehicleType)];
    if (exit != -1) {
        if (exit < 0 || static_cast<size_t>(exit) >= row.turnings.size())
            return;
        row.turnings[static_cast<size_t>(exit)].share = percentage / 100.0;
    }
    row.flow = flow;
}

int QKAStateDemand::iniStatesStructure(int slices)
{
    if (slices < 1 || slices > 100000)
        return PrintKernelMessage(1002);
    YXKModel& model = *YXKModel::getModel();
    try {
        model.sliceStarts.assign(static_cast<size_t>(slices), 0.0);
        for (auto& entry : model.sections) {
            entry.second->trafficStates.clear();
            entry.second->trafficStates.resize(static_cast<size_t>(slices));
        }
    } catch (const std::bad_alloc&) {
        return PrintKernelMessage(1002);
    }
    return 0;
}

void QKAStateDemand::setIniSliceTime(double start, int slice)
{
    YXKModel& model = *YXKModel::getModel();
    if (slice >= 0 && static_cast<size_t>(slice) < model.sliceStarts.size())
        model.sliceStarts[static_cast<size_t>(slice)] = start;
}

void QKAStateDemand::setResultName(const QString& name)
{
    YXKModel::getModel()->stateDemandName = name;
}

void QKAStateDemand::setTrafficState(const std::map<int, QKAStateSection*>& tables, int slice)
{
    YXKModel& model = *YXKModel::getModel();
    for (const auto& entry : tables) {
        const QKAStateSection* table = entry.second;
        YXKSection* section = model.GetSection(entry.first);
        const bool fits = table && section && slice >= 0
            && static_cast<size_t>(slice) < section->trafficStates.size()
            && table->nbExits == (section->IsAnExit() ? 0 : section->GetNbCnxas())
            && static_cast<size_t>(table->nbEntrances)
                == std::max<size_t>(1, section->GetConexPrevias().size());
        if (!fits) {
            PrintKernelWarning(
                QStringLiteral("The traffic state of section %1 cannot be loaded").arg(entry.first));
            continue;
        }
        YXKSection::TrafficState& state = section->trafficStates[static_cast<size_t>(slice)];
        state.flows.assign(static_cast<size_t>(table->nbVehicleTypes), 0.0);
        state.origins.clear();
        state.shares.clear();
        for (int e = 0; e < table->nbEntrances; ++e) {
            const QKAStateEntrance& entrance = table->entrances[static_cast<size_t>(e)];
            const auto& previous = section->GetConexPrevias();
            state.origins.push_back(
                static_cast<size_t>(e) < previous.size() ? previous[static_cast<size_t>(e)].origin : nullptr);
            std::vector<std::vector<double>> byType;
            for (int t = 0; t < table->nbVehicleTypes; ++t) {
                const QKAStateVehMod& row = entrance.vehicleTypes[static_cast<size_t>(t)];
                state.flows[static_cast<size_t>(t)] += std::max(0.0, row.flow);
                std::vector<double> shares;
                for (const QKAStateTurning& turning : row.turnings)
                    shares.push_back(turning.share);
                byType.push_back(shares);
            }
            state.shares.push_back(byType);
        }
    }
}
