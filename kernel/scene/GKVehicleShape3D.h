#pragma once
// How vehicles of a length range look in 3D: a share among the shapes of that range and articulated parts.

#include "kernel/vrxkernel_export.h"

#include <QString>
#include <QVector>

class GKDataStream;
class GKModel;

/// One body of a 3D vehicle shape (a tractor, a trailer or a single body), named after its mesh model.
class VRXKERNEL_EXPORT GKVehicleArticulatedPart3D
{
public:
    GKVehicleArticulatedPart3D();
    GKVehicleArticulatedPart3D(const QString& name, GKModel* model);

    GKModel* getModel() const { return model; }
    void setModel(GKModel* value) { model = value; }
    const QString& getShapeName() const { return shapeName; }
    void setShapeName(const QString& value) { shapeName = value; }

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream, GKModel* value);

private:
    GKModel* model;
    QString shapeName;
};

class VRXKERNEL_EXPORT GKVehicleShape3D
{
public:
    GKVehicleShape3D();

    double getFrom() const { return from; }
    void setFrom(double value) { from = value; }
    double getTo() const { return to; }
    void setTo(double value) { to = value; }
    /// Share in percent among the shapes that apply to one length.
    double getPercentage() const { return percentage; }
    void setPercentage(double value) { percentage = value; }
    GKModel* getModel() const { return model; }
    void setModel(GKModel* value) { model = value; }

    const QVector<GKVehicleArticulatedPart3D>& getParts() const { return parts; }
    const GKVehicleArticulatedPart3D& getPart(int index) const { return parts.at(index); }
    void addPart(const QString& name);
    /// Grows the parts up to the index when needed.
    void setPart(int index, const GKVehicleArticulatedPart3D& part);
    void setPartShapeName(int index, const QString& name);
    /// An index at or past the last part removes the last part.
    void removePart(int index);
    void clearParts() { parts.clear(); }

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream, GKModel* value);

private:
    double from;
    double to;
    double percentage;
    QVector<GKVehicleArticulatedPart3D> parts;
    GKModel* model;
};
