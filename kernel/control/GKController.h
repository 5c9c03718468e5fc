#pragma once
// Roadside controller of an outside adaptive signal system: its connection parameters and its own view of
// the network (signal groups, detectors with the lines they detect, pedestrian push-button walks).

#include "kernel/geometry/GKDPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QPair>
#include <QString>
#include <QVector>

class GKControlPlanSignal;
class GKDetector;
class GKNode;
class GKPedestrianCrossing;
class GKPublicLine;

/// Connection parameters shared by every system kind.
class VRXKERNEL_EXPORT GKControllerPars
{
public:
    GKControllerPars() = default;
    GKControllerPars(const GKControllerPars&) = default;
    GKControllerPars& operator=(const GKControllerPars&) = default;
    virtual ~GKControllerPars();
    virtual void store(GKDataStream& stream) const;
    virtual void restore(GKDataStream& stream);

    int getIntersectionId() const { return intersectionId; }
    void setIntersectionId(int value) { intersectionId = value; }
    int getPort() const { return port; }
    void setPort(int value) { port = value; }
    bool getDebug() const { return debug; }
    void setDebug(bool value) { debug = value; }

private:
    qint32 intersectionId = 0;
    qint32 port = 0;
    bool debug = false;
};

class VRXKERNEL_EXPORT GKControllerParsUTOPIA : public GKControllerPars
{
public:
    void store(GKDataStream& stream) const override;
    void restore(GKDataStream& stream) override;
    const QString& getMailBox() const { return mailBox; }
    void setMailBox(const QString& value) { mailBox = value; }

private:
    QString mailBox;
};

class VRXKERNEL_EXPORT GKControllerParsVSPLUS : public GKControllerPars
{
public:
    void store(GKDataStream& stream) const override;
    void restore(GKDataStream& stream) override;
    /// 1 central, 0 local.
    int getCentral() const { return central; }
    void setCentral(int value) { central = value; }
    int getProgramId() const { return programId; }
    void setProgramId(int value) { programId = value; }
    const QString& getInformationFile() const { return informationFile; }
    void setInformationFile(const QString& value) { informationFile = value; }
    const QString& getParametersFile() const { return parametersFile; }
    void setParametersFile(const QString& value) { parametersFile = value; }

private:
    qint32 central = 1;
    qint32 programId = 0;
    QString informationFile;
    QString parametersFile;
};

class VRXKERNEL_EXPORT GKControllerParsETRA : public GKControllerPars
{
};

class VRXKERNEL_EXPORT GKControllerSignalGroup
{
public:
    enum GKControllerSignalGroupState : qint32 { eOff = 0, eGreen = 1, eYellow = 2, eRed = 3, eFlashing = 4 };

    const QVector<GKControlPlanSignal*>& getSignals() const { return signalList; }
    void addSignal(GKControlPlanSignal* signal);
    void removeSignal(GKControlPlanSignal* signal);
    void signalDeleted(GKControlPlanSignal* signal) { removeSignal(signal); }
    void clearSignals() { signalList.clear(); }
    bool uses(const GKControlPlanSignal* signal) const;
    /// Drops every signal of the node.
    void nodeDeleted(const GKNode* node);
    void setSignals(const QVector<GKControlPlanSignal*>& value) { signalList = value; }

    int getId() const { return id; }
    void setId(int value) { id = value; }
    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }
    float getYellowTime() const { return yellowTime; }
    void setYellowTime(float value) { yellowTime = value; }
    /// The id of another group of the controller; 0 none.
    unsigned int getSecondary() const { return secondary; }
    void setSecondary(unsigned int value) { secondary = value; }
    GKControllerSignalGroupState getInitialState() const { return initialState; }
    void setInitialState(GKControllerSignalGroupState value) { initialState = value; }

private:
    QVector<GKControlPlanSignal*> signalList;
    qint32 id = 1;
    QString name;
    float yellowTime = 0.0f;
    quint32 secondary = 0;
    GKControllerSignalGroupState initialState = eRed;
};

class VRXKERNEL_EXPORT GKControllerDetector
{
public:
    enum Type : qint32 { eSCOOT = 0, eStage = 1, ePushButton = 2, ePT = 3 };

    GKDetector* getDetector() const { return detector; }
    void setDetector(GKDetector* value) { detector = value; }
    const QVector<GKPublicLine*>& getLines() const { return lines; }
    void addLine(GKPublicLine* line);
    void removeLine(GKPublicLine* line);
    void clearLines() { lines.clear(); }
    bool uses(const GKPublicLine* line) const;
    void setLines(const QVector<GKPublicLine*>& value) { lines = value; }
    unsigned int getId() const { return id; }
    void setId(unsigned int value) { id = value; }
    Type getType() const { return type; }
    void setType(Type value) { type = value; }

private:
    GKDetector* detector = nullptr;
    QVector<GKPublicLine*> lines;
    quint32 id = 1;
    Type type = eSCOOT;
};

class VRXKERNEL_EXPORT GKControllerPedestrianWalk
{
public:
    const QVector<const GKPedestrianCrossing*>& getPedestrianCrossings() const { return crossings; }
    void addPedestrianCrossing(const GKPedestrianCrossing* crossing);
    void removePedestrianCrossing(const GKPedestrianCrossing* crossing);
    void pedCrossingDeleted(const GKPedestrianCrossing* crossing) { removePedestrianCrossing(crossing); }
    void clearPedestrianCrossings() { crossings.clear(); }
    bool uses(const GKPedestrianCrossing* crossing) const;
    /// Drops every crossing at the node.
    void nodeDeleted(const GKNode* node);
    void setPedestrianCrossings(const QVector<const GKPedestrianCrossing*>& value) { crossings = value; }
    /// The push button.
    unsigned int getId() const { return id; }
    void setId(unsigned int value) { id = value; }
    unsigned int getSignalGroupId() const { return signalGroupId; }
    void setSignalGroupId(unsigned int value) { signalGroupId = value; }

private:
    QVector<const GKPedestrianCrossing*> crossings;
    quint32 id = 1;
    quint32 signalGroupId = 1;
};

class VRXKERNEL_EXPORT GKController : public GKDPoint
{
    Q_DECLARE_TR_FUNCTIONS(GKController)
public:
    enum GKControllerType : qint32 { eSCATS = 0, eUTOPIA = 1, eVSPLUS = 2, eSICE = 3, eSCOOT = 4, eETRA = 5 };

    GKController();
    /// Deletes the parameters and every record; the model stops telling it about the objects they name.
    ~GKController() override;

    void store(GKDataStream& stream) override;
    /// Fills the lists without registering; postRestore registers.
    void restore(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectConnectionDelCmd* getDelConnectionCmd(GKObject* other) override;
    void nonCommandObjectRemoved(GKObject* object) override;

    GKControllerType getControllerType() const { return controllerType; }
    /// A new parameter record of the type's class keeps the shared fields of the old one.
    void setControllerType(GKControllerType value);
    GKControllerPars* getParameters() const { return parameters; }
    /// Copies the record's fields that the controller type's class holds.
    void setParameters(const GKControllerPars* value);

    const QVector<GKControllerSignalGroup*>& getSignalGroups() const { return signalGroups; }
    const QVector<GKControllerDetector*>& getDetectors() const { return detectors; }
    const QVector<GKControllerPedestrianWalk*>& getPedestrianWalks() const { return walks; }
    GKControllerSignalGroup* createSignalGroup() const { return new GKControllerSignalGroup(); }
    GKControllerDetector* createDetector() const { return new GKControllerDetector(); }
    GKControllerPedestrianWalk* createPedestrianWalk() const { return new GKControllerPedestrianWalk(); }
    void addSignalGroup(GKControllerSignalGroup* group);
    void removeSignalGroup(GKControllerSignalGroup* group);
    void addDetector(GKControllerDetector* detector);
    void removeDetector(GKControllerDetector* detector);
    void addPedestrianWalk(GKControllerPedestrianWalk* walk);
    void removePedestrianWalk(GKControllerPedestrianWalk* walk);
    void clearSignalGroups();
    void clearDetectors();
    void clearPedestrianWalks();

    /// Interests in every signal of every group and in the signals' nodes.
    void registerSignalConnections();
    /// Interests in every record's detector and lines.
    void registerDetectorConnections();
    /// Interests in every crossing of every walk and in the crossings' nodes.
    void registerPedestrianWalksConnections();

    bool getShowConnections() const { return showConnections; }
    void setShowConnections(bool value) { showConnections = value; }

    static GKColumn* portAtt;

private:
    /// Interests are kept by the kind of record entry that made them, never by asking the object: an
    /// object may be gone when its interest is dropped.
    enum Watched { eWatchedSignal, eWatchedNode, eWatchedDetector, eWatchedLine, eWatchedCrossing };
    void dropInterests(Watched kind);
    void watch(GKObject* object, Watched kind);
    void registerNodeConnections();

    GKControllerType controllerType;
    GKControllerPars* parameters;
    // Every object the model tells this controller about.
    QVector<QPair<GKObject*, Watched>> watched;
    QVector<GKControllerSignalGroup*> signalGroups;
    QVector<GKControllerDetector*> detectors;
    QVector<GKControllerPedestrianWalk*> walks;
    bool showConnections;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKControllerFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKControllerInitType(GKModel* model, GKType* type);
