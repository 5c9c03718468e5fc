#pragma once
// Demand without origins and destinations: entrance flows per section and how vehicles split over turnings.

#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/scenario/GKTrafficStateItem.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>

class GKSection;

class VRXKERNEL_EXPORT GKTrafficState : public GKTrafficDemandItem
{
public:
    /// Per main section, the items by upstream section (null: all vehicles of the main section).
    typedef QMap<GKSection*, GKTrafficStateItem> SectionItems;
    typedef QMap<GKSection*, SectionItems> Sections;

    GKTrafficState();
    ~GKTrafficState() override;
    GKTrafficState& operator=(const GKTrafficState& other);

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObject* clone() const override;
    GKObjectDelCmd* getDelCmd() override;

    const Sections& getSections() const { return sections; }
    /// An empty map when the section has none.
    SectionItems getSection(GKSection* main) const { return sections.value(main); }
    void setSection(GKSection* main, const SectionItems& items) { sections.insert(main, items); }
    bool usedAsMainSection(GKSection* main) const { return sections.contains(main); }
    /// As main section, upstream section or turning destination.
    bool use(GKSection* section) const;
    /// The whole main-section entries in which the section is the main section, an upstream section or a
    /// turning destination.
    Sections getEntriesUsing(GKSection* section) const;

    float getEntranceFlow(GKSection* main, GKSection* upstream) const;
    void setEntranceFlow(GKSection* main, GKSection* upstream, float value);
    float getKeepFlowPercentage(GKSection* main, GKSection* upstream) const;
    void setKeepFlowPercentage(GKSection* main, GKSection* upstream, float value);
    float getTurningPercentage(GKSection* main, GKSection* destination, GKSection* upstream) const;
    void setTurningPercentage(GKSection* main, GKSection* destination, GKSection* upstream, float value);
    void setExitFlow(GKSection* main, GKSection* destination, GKSection* upstream, float value);
    /// With derive and no upstream section, sums the items of the sections that turn into the main one.
    float getExitFlow(GKSection* main, GKSection* destination, GKSection* upstream, bool derive) const;
    void addTurningPercentageForSectionToSectionComingFromSection(GKSection* main, GKSection* destination,
        GKSection* upstream, const GKTrafficStateItemTurning& turning);
    void removeTurningPercentageForSectionToSectionComingFromSection(
        GKSection* main, GKSection* destination, GKSection* upstream);

    bool useInputTurnings(GKSection* main) const { return inputTurnings.value(main, false); }
    void setUseInputTurnings(GKSection* main, bool value) { inputTurnings.insert(main, value); }
    void clearUseInputTurnings() { inputTurnings.clear(); }
    void clear();

    /// Fills the turning percentages of every section from its exit flows.
    void calculateTurnPercentagesFromExitFlows();
    /// Removes every trace of the section.
    void sectionRemoved(GKSection* section);

private:
    GKTrafficState(const GKTrafficState&) = delete;
    const GKTrafficStateItem* findItem(GKSection* main, GKSection* upstream) const;

    Sections sections;
    QMap<GKSection*, bool> inputTurnings;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKTrafficStateFactory(GKModel* model, GKType* type);
