#pragma once
// The parameters of an assignment run and the per-O/D route-choice parameters.

#include "simlibs/dynassign/dynassign_export.h"

#include <QString>
#include <QVector>

class DTACentroid;
class DTANetwork;
class GKFunctionCost;
class GKGenericExperiment;

/// Route-choice parameters of one O/D pair: the model's factor, beta and gamma.
class DYNASSIGN_EXPORT DTAODParameters
{
public:
    virtual ~DTAODParameters() = default;
    double getAlfaFactor() const { return factor; }
    void setAlfaFactor(double value) { factor = value; }
    double getProbability() const { return factor; }
    void setProbability(double value) { factor = value; }
    double getScaleFactor() const { return factor; }
    void setScaleFactor(double value) { factor = value; }
    double getBetaFactor() const { return beta; }
    void setBetaFactor(double value) { beta = value; }
    double getGammaFactor() const { return gamma; }
    void setGammaFactor(double value) { gamma = value; }

private:
    double factor = 0.0;
    double beta = 0.0;
    double gamma = 0.0;
};

/// One entry of the experiment's O/D route-choice parameter list; an id of 0 leaves that side open.
struct DTAODParameterEntry
{
    unsigned int originId = 0;
    unsigned int destinationId = 0;
    double value = 0.0;
    double beta = 0.0;
    double gamma = 0.0;
};

class DYNASSIGN_EXPORT DTADescription
{
public:
    DTADescription();
    DTADescription(const DTADescription&) = delete;
    DTADescription& operator=(const DTADescription&) = delete;
    ~DTADescription();

    void clear();
    /// Applies the values of a route-choice type the way the experiment does: types 0 and 1 keep
    /// one initial tree and never re-choose en route; type 6 binds its user function.
    void configure(const GKGenericExperiment* experiment = nullptr);
    /// Keeps the user's route-choice function and gives its language the route-choice values.
    void setUserDefinedRouteChoiceFunc(const GKGenericExperiment* experiment, GKFunctionCost* function);
    void setODParameters(const DTANetwork& network, const QVector<DTAODParameterEntry>& entries);

    double getBinomialOD(const DTACentroid* origin, const DTACentroid* destination) const;
    double getProportionalOD(const DTACentroid* origin, const DTACentroid* destination) const;
    double getScaleFactorOD(const DTACentroid* origin, const DTACentroid* destination) const;
    void getCLogitOD(const DTACentroid* origin, const DTACentroid* destination, double* scale, double* beta,
        double* gamma) const;
    static double getCapacityWeigth();
    static double getSectUserDefinedCost();
    bool isDynamic() const { return dynamic; }

    bool fixedRouteChoice = false;
    double cycleTime = 0.0;
    double nextRouteChoiceTime = 0.0;
    bool provideTravelTime = false;
    int nbThreadsPaths = 1;
    int nbIntervals = 0;
    double alfaFactor = 0.0;
    double scaleFactor = 0.0;
    double capacityWeigth = 0.0;
    int defaultLinkCostFunction = 51;
    double userDefinedCostWeigth = 0.0;
    double probability = 0.0;
    int maxRoutesToKeep = 0;
    int maxRoutes = 0;
    int initialSPTrees = 0;
    int routeChoiceType = 0;
    double betaFactor = 0.0;
    double gammaFactor = 0.0;
    GKFunctionCost* userFunction = nullptr;
    bool pathAssignmentAvailable = false;
    QString pathAssignmentFileName;
    unsigned int nbDetectionIntervals = 0;
    double detectionInterval = 0.0;
    bool compressPaths = false;
    int compressPathsGeometry = 0;
    bool dynamic = false;
    /// The experiment's O/D route-choice parameter list, applied by setODParameters.
    QVector<DTAODParameterEntry> odParameterList;

private:
    const DTAODParameters* slotOf(const DTACentroid* origin, const DTACentroid* destination) const;
    void deleteMatrix();

    DTAODParameters** odParameters = nullptr;
    unsigned int nbODParameters = 0;
    unsigned int nbOrigins = 0;
    unsigned int nbDestinations = 0;
};
