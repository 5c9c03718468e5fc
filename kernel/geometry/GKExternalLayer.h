#pragma once
// A layer whose contents come from a file outside the project; its objects are locked and never stored.

#include "kernel/geometry/GKLayer.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKExternalLayer : public GKLayer
{
    Q_DECLARE_TR_FUNCTIONS(GKExternalLayer)
public:
    GKExternalLayer();
    GKExternalLayer(const GKExternalLayer& other);
    GKExternalLayer& operator=(const GKExternalLayer& other);
    ~GKExternalLayer() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Loads the external contents when auto restore is set.
    void postRestore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    const QString& getDataValueString(const GKColumn* column,
                                      const GKContext& context = GKContext::anyContext) const override;
    bool getDataValueBool(const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    const QString& getLocation() const { return location; }
    void setLocation(const QString& value) { location = value; }
    const QString& getCodecName() const { return codecName; }
    void setCodecName(const QString& value) { codecName = value; }
    bool getAutoRestore() const { return autoRestore; }
    void setAutoRestore(bool value) { autoRestore = value; }
    bool hasBeenRestored() const { return restored; }
    void setRestored(bool value) { restored = value; }

    static GKColumn* pathAtt;
    static GKColumn* autoRestoreAtt;
    static GKColumn* restoredAtt;

protected:
    /// Adds the object and locks it against editing.
    void add(GKGeoObject* object) override;
    virtual void add(GKLayer* layer);

private:
    QString location;
    QString codecName;
    bool autoRestore;
    bool restored;
};

extern "C" VRXKERNEL_EXPORT void GKExternalLayerInitType(GKModel* model, GKType* type);
