#pragma once
// The editor of one view mode: its name, external id, drawing options and the styles it uses, all
// edited on working copies of the mode and of every style of the model, written back in one pass on OK.

#include "gui/editors/GEditor.h"
#include "gui/vrxgui_export.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "ui_GQTViewModeDialog.h"

#include <QMap>
#include <QVector>

class QTreeWidgetItem;

/// The working copy of a mode and the model's mode it stands for.
class VRXGUI_EXPORT GKViewModeItem
{
public:
    GKViewModeItem();
    explicit GKViewModeItem(GKViewMode* modelMode);
    GKViewModeItem(const GKViewModeItem& other);
    GKViewModeItem& operator=(const GKViewModeItem& other);

    GKViewMode mode;
    GKViewMode* modelMode;
};

/// The working copy of a style and the model's style it stands for (none for a style made here).
class VRXGUI_EXPORT GKViewModeStyleListItem
{
public:
    GKViewModeStyleListItem();
    explicit GKViewModeStyleListItem(GKViewModeStyle* modelStyle);
    GKViewModeStyleListItem(const GKViewModeStyleListItem& other);
    GKViewModeStyleListItem& operator=(const GKViewModeStyleListItem& other);

    GKViewModeStyle style;
    GKViewModeStyle* modelStyle;
};

class VRXGUI_EXPORT GKViewModeDialog : public GEditor, public Ui::GQTViewModeDialog
{
    Q_OBJECT
public:
    explicit GKViewModeDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GKViewModeDialog() override;

    bool editThis(GView* view, GKObject* object) override;
    static QString getRepresentationName(const GKViewModeStyle* style);
    /// The working copy of a model style; null when none.
    GKViewModeStyleListItem* getDialogStyleFromModel(const GKViewModeStyle* style) const;
    /// The model style of a working copy; null for a copy made here or one not listed.
    GKViewModeStyle* getStyleModelFromDialog(const GKViewModeStyle* copy) const;

    const QVector<GKViewModeStyleListItem*>& getStyleItems() const { return styleItems; }
    GKViewMode* getWorkingMode() const { return modeItem ? &modeItem->mode : nullptr; }

public slots:
    void accept() override;
    void reject() override;
    void addSymbol();
    void duplicateSymbol();
    void removeSymbol();
    void editUsedStyle();
    void editAvailableStyle();
    void useStyle();
    void unUseStyle();
    void unusedStylesSelectionChanged();
    void usedStylesSelectionChanged();

protected:
    void setCorrectStylesInMode(GKViewMode* working, GKViewMode* modelMode);
    void storeStyles();
    void storeModes();
    void setMode();
    void setEnables();
    void editStyle(QTreeWidgetItem* row, GKViewModeStyleListItem* item);
    void clearStylesAndModes();

private:
    GKViewModeStyleListItem* itemOfCopy(const GKViewModeStyle* copy) const;
    void showRow(QTreeWidgetItem* row, const GKViewModeStyleListItem* item) const;
    GKModel* modeModel() const;

    GKViewModeItem* modeItem;
    QVector<GKViewModeStyleListItem*> styleItems;
    QMap<QTreeWidgetItem*, GKViewModeStyleListItem*> availableItems;
    QMap<QTreeWidgetItem*, GKViewModeStyleListItem*> usedItems;
    QVector<GKViewModeStyle*> removedStyles;
};

extern "C" VRXGUI_EXPORT QDialog* GKViewModeEditorFactory(QWidget* parent, GKModel* model, bool* modal);
