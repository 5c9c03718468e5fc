#pragma once
// Base of the interaction tools: receives the events of the active view, may draw an overlay, owns
// a cursor, an icon and a description, and can be switched on and off by its tool bar (its parent).

#include "gui/vrxgui_export.h"

#include <QCursor>
#include <QIcon>
#include <QObject>
#include <QString>

class GToolBar;
class GView;
class QDomDocument;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class VRXGUI_EXPORT GTool : public QObject
{
    Q_OBJECT
public:
    GTool(const QString& description, GToolBar* toolBar);
    ~GTool() override;

    /// The tool becomes current; true in the base.
    virtual bool activate();
    /// Gives up the current operation. With false (the tool ends by itself) the tool bar selects
    /// its default tool; with true (the tool bar switches it off) it does not. Ends continuous mode.
    virtual void cancel(bool switchedOff);
    // The view's events; nothing in the base.
    virtual void wheelEvent(QWheelEvent* event);
    virtual void mousePressEvent(QMouseEvent* event);
    virtual void mouseReleaseEvent(QMouseEvent* event);
    virtual void mouseDoubleClickEvent(QMouseEvent* event);
    virtual void mouseMoveEvent(QMouseEvent* event);
    virtual void keyReleaseEvent(QKeyEvent* event);
    virtual void keyPressEvent(QKeyEvent* event);
    /// Draws the tool's overlay after the scene; nothing in the base.
    virtual void draw();
    /// Puts the tool's cursor on its view's widget.
    virtual void setActiveIcon();
    /// A plain tool with this tool's appearance.
    virtual GTool* clone();
    /// Takes object name, description and icons from a tool description document whose image
    /// files lie in the folder.
    virtual void processXML(const QDomDocument& document, const QString& folder);

    const QString& getDescription() const { return description; }
    const QIcon& getIconSet() const { return icon; }
    void setView(GView* value) { view = value; }
    GView* getView() const { return view; }
    void setWheelTool(GTool* tool) { wheelTool = tool; }
    GTool* getWheelTool() const { return wheelTool; }
    void setMiddleButtonTool(GTool* tool) { middleButtonTool = tool; }
    GTool* getMiddleButtonTool() const { return middleButtonTool; }
    void setContinuousMode(bool value) { continuousMode = value; }
    bool isContinuousMode() const { return continuousMode; }
    bool getSupportsContinuousMode() const { return supportsContinuousMode; }
    /// True while the tool bar lends the tool to another tool's wheel or middle-button gesture.
    void setSpecialActivation(bool value) { specialActivation = value; }
    bool isSpecialActivation() const { return specialActivation; }
    const QCursor& getCursor() const { return cursor; }

protected:
    /// Same parent and appearance; the kind flag and continuous mode start false.
    GTool(const GTool& other);

    QIcon icon;
    QString description;
    GView* view;
    GTool* wheelTool;
    GTool* middleButtonTool;
    /// For the tool kinds' own use.
    bool kindFlag;
    bool supportsContinuousMode;
    bool continuousMode;
    bool specialActivation;
    QCursor cursor;
};
