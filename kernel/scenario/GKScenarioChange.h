#pragma once
// A traffic-management action of a policy: compliance, an optional vehicle class and message-sign texts.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>

class GKGenericExperiment;
class GKPolicy;
class GKVehicleClass;

class VRXKERNEL_EXPORT GKScenarioChange : public GKObject
{
public:
    /// Message texts by message sign (objects of the type "GKVMS").
    typedef QMap<GKObject*, QString> Messages;

    GKScenarioChange();
    GKScenarioChange(const GKScenarioChange& other) = default;
    GKScenarioChange& operator=(const GKScenarioChange& other) = default;
    ~GKScenarioChange() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;
    GKObjectConnectionDelCmd* getDelConnectionCmd(GKObject* other) override;

    /// Whether a simulator may run the action in the experiment; always for this kind.
    virtual bool canBeUsed(const GKGenericExperiment* experiment) const;

    GKPolicy* getPolicy() const { return policy; }
    void setPolicy(GKPolicy* value) { policy = value; }
    /// Percentage of drivers that obey, or a user variable.
    const QString& getComplianceLevel() const { return complianceLevel; }
    void setComplianceLevel(const QString& value) { complianceLevel = value; }
    GKVehicleClass* getVehicleClass() const { return vehicleClass; }
    /// Moves the model's interest registration from the former class to the new one.
    void setVehicleClass(GKVehicleClass* value);

    const Messages& getMessages() const { return messages; }
    /// The sign's text, empty when it has none.
    QString getMessage(GKObject* sign) const { return messages.value(sign); }
    void setMessage(GKObject* sign, const QString& text);
    void removeMessage(GKObject* sign);
    void clearMessages();
    /// Shows the change's text on every sign it names, while the change is active.
    void activateMessagesInVMS() const;
    /// Takes the change's text off every sign it names.
    void deactivateMessagesInVMS() const;

protected:
    /// Whether the object lies inside the sub-network of the experiment's scenario, or there is none.
    static bool insideSubNetwork(const GKGenericExperiment* experiment, const GKObject* object);

private:
    GKPolicy* policy;
    QString complianceLevel;
    GKVehicleClass* vehicleClass;
    Messages messages;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKScenarioChangeFactory(GKModel* model, GKType* type);
