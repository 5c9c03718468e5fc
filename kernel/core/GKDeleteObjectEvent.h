#pragma once
// Posted to the main window to delete an object through a command in the GUI thread.

#include "kernel/vrxkernel_export.h"

#include <QEvent>

class GKObject;

class VRXKERNEL_EXPORT GKDeleteObjectEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = QEvent::Type(1201);
    /// Asks the main window to close the document; no class of its own.
    static constexpr QEvent::Type closeDocumentEventType = QEvent::Type(1200);

    explicit GKDeleteObjectEvent(GKObject* object);
    GKDeleteObjectEvent(const GKDeleteObjectEvent& other);
    GKDeleteObjectEvent& operator=(const GKDeleteObjectEvent& other);
    ~GKDeleteObjectEvent() override;

    GKObject* getObject() const { return object; }

private:
    GKObject* object;
};
