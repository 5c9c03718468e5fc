#pragma once
// Variable message sign over a section: shows the messages that running traffic-management actions
// activate, one per line, or its default message when none is active.

#include "kernel/network/GKSectionObject.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QString>
#include <QVector>

class GKScenarioChange;

class VRXKERNEL_EXPORT GKVMS : public GKSectionObject
{
    Q_DECLARE_TR_FUNCTIONS(GKVMS)
public:
    enum GKVMSType : qint32 { eGantrySign = 0, eBoomPole = 1 };

    GKVMS();
    ~GKVMS() override;

    /// The section object's record; the shown message becomes the default one again.
    void restore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    const QString& getDataValueString(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    /// A gantry sign.
    void init() override;
    /// A sign covers every lane at its position with a length of its own.
    bool manyLanes() const override { return false; }
    bool allLanes() const override { return true; }
    bool fixedWidth() const override { return true; }

    QString getDefaultMessage() const;
    void setDefaultMessage(const QString& value);
    /// The change's message moves to the end; an empty text only removes the change's message.
    void activateMessage(const GKScenarioChange* change, const QString& text);
    void deactivateMessage(const GKScenarioChange* change);
    void removeMessages();
    const QString& getCurrentMessage() const { return currentMessage; }

    static GKColumn* typeAtt;
    static GKColumn* currentMessageAtt;
    static GKColumn* defaultMessageAtt;

private:
    void buildMessage();
    void dropMessagesOf(const GKScenarioChange* change);

    QVector<QPair<const GKScenarioChange*, QString>> activeMessages;
    QString currentMessage;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKVMSFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKVMSInitType(GKModel* model, GKType* type);
