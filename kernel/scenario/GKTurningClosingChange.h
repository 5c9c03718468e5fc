#pragma once
// Turning closure: closes the turning from one section to another, optionally only for vehicles between two
// centroids or only from some lanes of the section it starts from.

#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKCentroid;
class GKColumn;
class GKSection;

class VRXKERNEL_EXPORT GKTurningClosingChange : public GKScenarioChange
{
public:
    GKTurningClosingChange();
    GKTurningClosingChange(const GKTurningClosingChange& other) = default;
    GKTurningClosingChange& operator=(const GKTurningClosingChange& other) = default;
    ~GKTurningClosingChange() override;

    /// The lanes travel as the text of the column "GKTurningClosingChange::detailedLanes".
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Without a sub-network always; otherwise when both sections lie inside it.
    bool canBeUsed(const GKGenericExperiment* experiment) const override;

    GKSection* getFromSection() const { return fromSection; }
    void setFromSection(GKSection* value) { fromSection = value; }
    GKSection* getToSection() const { return toSection; }
    void setToSection(GKSection* value) { toSection = value; }
    GKCentroid* getOriginCentroid() const { return originCentroid; }
    void setOriginCentroid(GKCentroid* value) { originCentroid = value; }
    GKCentroid* getDestinationCentroid() const { return destinationCentroid; }
    void setDestinationCentroid(GKCentroid* value) { destinationCentroid = value; }
    /// Lanes of the from section whose connections are closed; empty: the whole turning.
    QVector<quint32> getSpecificLanes() const { return specificLanes; }
    void setSpecificLanes(QVector<quint32> value) { specificLanes = std::move(value); }

    /// The column text of a list of lanes: each number followed by one space.
    static QString lanesText(const QVector<quint32>& lanes);
    /// The lanes of a column text: every space-separated part that is a whole number of 0 or more.
    static QVector<quint32> lanesFromText(const QString& text);

    static GKColumn* detailedLanesAtt;

private:
    GKSection* fromSection;
    GKSection* toSection;
    GKCentroid* originCentroid;
    GKCentroid* destinationCentroid;
    QVector<quint32> specificLanes;
};

extern "C" VRXKERNEL_EXPORT void GKTurningClosingChangeInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKTurningClosingChangeFactory(GKModel* model, GKType* type);
