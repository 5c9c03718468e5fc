#pragma once
// The push button that shows a colour as its icon and lets the user choose another, freely or from a
// list of named colours.

#include "gui/vrxgui_export.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QVector>

/// A colour with the name it is offered under.
class VRXGUI_EXPORT GColorNamePair
{
public:
    GColorNamePair() = default;
    GColorNamePair(const QColor& aColor, const QString& aName)
        : color(aColor)
        , name(aName)
    {
    }
    const QColor& getColor() const { return color; }
    const QString& getName() const { return name; }

private:
    QColor color;
    QString name;
};

class VRXGUI_EXPORT GColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GColorButton(QWidget* parent = nullptr);

    /// Shows the colour; emits nothing.
    void setColor(const QColor& color);
    /// The colour shown, opaque; invalid before any colour was set.
    QColor getColor() const;
    /// An empty list leaves the choice free.
    void setColorRestriction(const QVector<GColorNamePair>& list) { restriction = list; }

signals:
    void colorChanged();

private slots:
    void chooseColor();

private:
    QVector<GColorNamePair> restriction;
};
