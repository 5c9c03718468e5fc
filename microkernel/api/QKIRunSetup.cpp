// Run set-up, options, unloading, demand, output location and clock functions of the API.

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/api/QKIRunServices.h"

#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/run/QKIRun.h"
#include "microkernel/run/YXKTimeText.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/transit/YXKPublicTransport.h"
#include "simlibs/signalplans/facade/CInterface.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

YXKModel& model()
{
    return *YXKModel::getModel();
}

/// The output location: module state of the kernel, kept for the run.
struct OutputLocation
{
    int type = 0;
    std::string typeZeroName;
    std::string databaseName;
    std::string secondText;
    std::string thirdText;
};

OutputLocation& location()
{
    static OutputLocation state;
    return state;
}

/// The database credentials: in memory only, never written or shown. Replacing a text
/// overwrites the old one before it is released.
struct Credentials
{
    QString username;
    QString password;
};

Credentials& credentials()
{
    static Credentials state;
    return state;
}

void overwrite(QString& text)
{
    text.fill(QLatin1Char('\0'));
    text.clear();
}

QString fromWide(const unsigned short* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

enum TrafficOption { eInitialState = 0, eInitialMessages = 1, eIncidents = 2, eArrival = 3 };
enum EnvironmentModel { eFuel = 0, ePollutant = 1 };

centroide* findCentroid(int id)
{
    const auto found = model().centroids.find(id);
    return found == model().centroids.end() ? nullptr : found->second.get();
}

/// The demand row of a pair and slice, or the error code of the O/D functions.
int odRow(int idOrigin, int idDestination, int column, int slice, std::vector<double>** row)
{
    YXKModel& m = model();
    if (m.odDemandName.isEmpty())
        return -11000;
    if (slice < 0 || static_cast<size_t>(slice) >= m.sliceStarts.size())
        return -11002;
    centroide* origin = findCentroid(idOrigin);
    centroide* destination = findCentroid(idDestination);
    if (!origin || !destination)
        return -11003;
    if (destination->position < 0
        || static_cast<size_t>(destination->position) >= origin->destinations.size())
        return -11004;
    Destination& entry = origin->destinations[static_cast<size_t>(destination->position)];
    if (!entry.destination || static_cast<size_t>(slice) >= entry.trips.size())
        return -11004;
    const int types = std::max(m.nonPTVehicleTypeCount, 0);
    if (column > types)
        return -11004;
    std::vector<double>& trips = entry.trips[static_cast<size_t>(slice)];
    if (trips.size() < static_cast<size_t>(types) + 1)
        trips.resize(static_cast<size_t>(types) + 1, 0.0);
    *row = &trips;
    return 0;
}

double parsedTime(const char* text, std::size_t capacity)
{
    int seconds = 0;
    return YXKTimeText::parse(text, capacity, seconds) ? seconds : 0.0;
}

} // namespace

void QKIInitialize() { }

void QKIUnloadTrafic()
{
    YXKModel& m = model();
    for (auto& entry : m.sections)
        entry.second->trafficStates.clear();
    m.sectionArrivals.clear();
    m.sliceStarts.clear();
    m.stateDemandName.clear();
    QKIOutputResetLocation();
}

void QKIUnloadODMatrix()
{
    YXKModel& m = model();
    if (EstadManager* statistics = m.GetEstadManager()) {
        statistics->odStatistics = statistics->byOrigin = statistics->allOrigins = false;
        statistics->byDestination = statistics->allDestinations = false;
        statistics->byPair = statistics->allPairs = false;
        statistics->origins.clear();
        statistics->destinations.clear();
        statistics->odPairs.clear();
    }
    m.sources.clear();
    m.centroids.clear();
    m.sliceStarts.clear();
    m.odDemandName.clear();
    QKIOutputResetLocation();
}

int QKIUnloadNetworkFromRX()
{
    YXKModel& m = model();
    if (!m.odDemandName.isEmpty())
        QKIUnloadODMatrix();
    else if (!m.stateDemandName.isEmpty())
        QKIUnloadTrafic();
    m.Free_AMTBlock();
    m.Reset();
    return 0;
}

int QKIUnloadControl()
{
    // The adaptive-control interfaces come with their own subsystem; the plans' facade goes here.
    CInterface::deleteCInterface();
    return 0;
}

int QKIUnloadPublicTransport(bool)
{
    model().SetPublicTransport(nullptr);
    if (EstadManager* statistics = model().GetEstadManager())
        statistics->selectedLines.clear();
    return 0;
}

void QKISetTraficOptions(int initialState, int initialMessages, int incidents, int arrivalType)
{
    model().trafficOptions[eInitialState] = initialState;
    QKISetODMatrixOptions(initialMessages, incidents, arrivalType);
}

void QKISetODMatrixOptions(int initialMessages, int incidents, int arrivalType)
{
    int* options = model().trafficOptions;
    options[eInitialMessages] = initialMessages;
    options[eIncidents] = incidents;
    options[eArrival] = arrivalType;
}

bool QKIIsODMatrixLoaded()
{
    return !model().odDemandName.isEmpty();
}

void QKICheckEnvModels(bool fuelConsumption, bool pollutantEmission)
{
    if (!fuelConsumption)
        model().pollutionSwitches[eFuel] = 0;
    if (!pollutantEmission)
        model().pollutionSwitches[ePollutant] = 0;
}

double QKIGetTotalEntranceFlow(int idSection)
{
    // An unknown section, or one without an entrance flow, has none.
    const YXKSection* section = model().GetSection(idSection);
    if (!section || section->trafficStates.empty() || section->trafficStates.front().flows.empty())
        return 0.0;
    double total = 0.0;
    for (double flow : section->trafficStates.front().flows)
        total += flow;
    return total;
}

void QKIIniParam(const unsigned short*)
{
    // The parameter folder has no reader in this kernel: nothing reads it, so nothing is kept.
}

void QKIStoreCurrentState(const unsigned short*) { }
void QKIRestoreCurrentState(const unsigned short*) { }

int QKISaveCurrentState()
{
    // Saving into the former-format result needs the statistics side's state writer, which
    // this kernel does not have: the call fails with the message of an undefined state result.
    return PrintKernelMessage(1041);
}

int QKIODDemandGetNumSlicesOD()
{
    if (model().odDemandName.isEmpty())
        return -11000;
    return static_cast<int>(model().sliceStarts.size());
}

double QKIODDemandGetIniTimeSlice(int slice)
{
    YXKModel& m = model();
    if (m.odDemandName.isEmpty())
        return -11000;
    if (slice < 0 || static_cast<size_t>(slice) >= m.sliceStarts.size())
        return -11002;
    return m.sliceStarts[static_cast<size_t>(slice)];
}

double QKIODDemandGetEndTimeSlice(int slice)
{
    YXKModel& m = model();
    if (m.odDemandName.isEmpty())
        return -11000;
    if (slice < 0 || static_cast<size_t>(slice) >= m.sliceStarts.size())
        return -11002;
    if (static_cast<size_t>(slice) + 1 < m.sliceStarts.size())
        return m.sliceStarts[static_cast<size_t>(slice) + 1];
    return QKIGetEndSimTime();
}

double QKIODDemandGetDemandODPair(int idOrigin, int idDestination, int column, int slice)
{
    std::vector<double>* row = nullptr;
    if (const int code = odRow(idOrigin, idDestination, column, slice, &row))
        return code;
    return (*row)[static_cast<size_t>(std::max(column, 0))];
}

int QKIODDemandSetDemandODPair(int idOrigin, int idDestination, int column, int slice, double trips)
{
    std::vector<double>* row = nullptr;
    if (const int code = odRow(idOrigin, idDestination, column, slice, &row))
        return code;
    std::vector<double>& values = *row;
    if (column >= 1) {
        values[0] += trips - values[static_cast<size_t>(column)];
        values[static_cast<size_t>(column)] = trips;
        return 0;
    }
    // Scaling keeps each type's share; a row without trips has no shares to scale.
    if (values[0] == 0.0)
        return 0;
    const double factor = trips / values[0];
    for (double& value : values)
        value *= factor;
    return 0;
}

int QKIOutputSetLocation(int locationType, const char* name, const char* secondText, const char* thirdText)
{
    OutputLocation& state = location();
    state.secondText.clear();
    state.thirdText.clear();
    state.type = locationType;
    if (!name) {
        state.typeZeroName.clear();
        state.databaseName.clear();
        return 0;
    }
    if (locationType == 0) {
        state.typeZeroName = name;
    } else if (locationType == 1 || locationType == 2) {
        state.databaseName = name;
        if (secondText && *secondText)
            state.secondText = secondText;
        if (thirdText && *thirdText)
            state.thirdText = thirdText;
    }
    return 0;
}

void QKIOutputResetLocation()
{
    location() = OutputLocation();
}

int QKIOutputGetLocationType()
{
    return location().type;
}

void QKIOutputGetDefaultDirectoryName(char* buffer)
{
    if (!buffer)
        return;
    YXKModel& m = model();
    const QString name = !m.stateDemandName.isEmpty() ? m.stateDemandName : m.odDemandName;
    const QString separator = QDir::separator();
    QString text = m.networkPath + separator;
    if (!name.isEmpty())
        text += name + separator;
    text += QStringLiteral("Vemora");
    // At most the size the header fixes, always terminated.
    const QByteArray bytes = text.toLatin1();
    const size_t n
        = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(QKI_DEFAULT_DIRECTORY_SIZE - 1));
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = '\0';
}

void QKISetUsername(const unsigned short* text)
{
    overwrite(credentials().username);
    credentials().username = fromWide(text);
}

void QKISetPassword(const unsigned short* text)
{
    overwrite(credentials().password);
    credentials().password = fromWide(text);
}

double QKIGetCurrentSimulationTime()
{
    const SimulationState* state = model().getSimulationState();
    return state ? state->GetTime() : 0.0;
}

double QKIGetIniSimTime()
{
    YXKModel& m = model();
    return parsedTime(m.startTimeText, sizeof m.startTimeText);
}

double QKIGetEndSimTime()
{
    const SimulationState* state = model().getSimulationState();
    return state ? state->GetEndTimeSta() : model().endTimeOfDay;
}

int QKISetEndSimTime(double endTime)
{
    SimulationState* state = model().getSimulationState();
    if (!state)
        return -1;
    state->SetEndTimeSta(endTime);
    return 0;
}

double QKIGetDurationTransTime()
{
    YXKModel& m = model();
    if (const SimulationState* state = m.getSimulationState())
        return state->GetTimeTrans();
    return parsedTime(m.warmUpText, sizeof m.warmUpText);
}

double QKIGetSimulationStepTime()
{
    return model().simulationStep;
}

int RoundToNearestInt(double value)
{
    return static_cast<int>(std::lround(value));
}

double GetSectionGroupLength(const YXKSection* section)
{
    if (!section)
        return 0.0;
    if (section->GetIdGroup() <= 0 || !section->GetLastInGroup())
        return section->length;
    double total = 0.0;
    for (const YXKSection* part = section->GetLastInGroup(); part; part = part->GetPreviousInGroup())
        total += part->length;
    return total;
}
