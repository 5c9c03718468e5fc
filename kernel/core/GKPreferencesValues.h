#pragma once
// Preference values of the system, of a model or of a stand-alone component, by preference name.

#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QDomNode;
class GKModel;
class GKObject;
class GKPreferences;

class VRXKERNEL_EXPORT GKPreferencesValues : public QObject
{
    Q_OBJECT
public:
    GKPreferencesValues();
    ~GKPreferencesValues() override;

    /// The set's own value, else the system's (model sets), else the definition's default.
    QString getValue(const QString& name) const;
    /// Tells nobody; call markPreferencesChanged after a batch.
    void setValue(const QString& name, const QString& value);
    /// Tells the model or the system, the plug-ins and the interested objects, then emits.
    void markPreferencesChanged();

    /// Appends the "preferences" values element.
    void store(QString& out) const;
    /// Reads the "attribute" children of a values element; other entries are kept.
    void restore(const QDomNode& element);

    void setModel(GKModel* model);
    GKModel* getModel() const { return model; }
    /// A definition of its own, used instead of the system's for defaults.
    void setDefinition(const GKPreferences* definition);

    void addInterestedObject(GKObject* object);
    /// Removes the first entry only.
    void removeInterestedObject(GKObject* object);

signals:
    void preferencesChanged(GKPreferencesValues* values);

private:
    GKModel* model = nullptr;
    const GKPreferences* definition = nullptr;
    QList<GKObject*> interestedObjects;
    QMap<QString, QString> values;
};
