#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesGroupWidget.h"
#include "kernel/core/GKPreferencesValues.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// A plug-in's own page: one field for one preference.
class SpeedWidget : public GKPreferencesGroupWidget
{
public:
    explicit SpeedWidget(QWidget* parent)
        : GKPreferencesGroupWidget(parent)
        , field(new QLineEdit(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
    }
    void editValues(GKPreferencesGroup* group, GKPreferencesValues* set) override
    {
        values = set;
        field->setText(values->getValue("Ext::Param::Speed"));
    }
    void acceptValues() override { values->setValue("Ext::Param::Speed", field->text()); }

    QLineEdit* field;
    GKPreferencesValues* values = nullptr;
};

GKPreferencesGroupWidget* makeSpeedWidget(QWidget* parent, const char* name)
{
    auto* widget = new SpeedWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TEST(GKPreferencesGroupWidgetTest, RegisteredFactoryEditsAGroupOffscreen)
{
    GKPreferences definition;
    GKPreferencesGroup* group = definition.addNewGroup(nullptr);
    group->setName("Ext");
    group->setExternalName("Extension");
    GKPreferencesAttribute* speed = group->addNewAttribute();
    speed->setName("Ext::Param::Speed");
    speed->setDefault("50");
    definition.setGroupWidgetFactory(group, &makeSpeedWidget);

    GKPreferencesValues values;
    values.setDefinition(&definition);

    // As the preferences editor does it.
    QWidget pageArea;
    GKPreferencesGroupWidgetFactory factory = definition.getGroupWidgetFactory(group);
    ASSERT_NE(factory, nullptr);
    GKPreferencesGroupWidget* widget = factory(&pageArea, "");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), &pageArea);
    widget->setTitle(group->getExternalName());
    widget->editValues(group, &values);
    pageArea.show();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->title(), QString("Extension"));

    auto* field = static_cast<SpeedWidget*>(widget)->field;
    EXPECT_EQ(field->text(), QString("50"));
    field->setText("70");
    EXPECT_FALSE(widget->anyError());
    widget->reject();
    EXPECT_EQ(values.getValue("Ext::Param::Speed"), QString("50"));
    widget->acceptValues();
    EXPECT_EQ(values.getValue("Ext::Param::Speed"), QString("70"));

    // A group without a factory gets generated fields instead.
    definition.setGroupWidgetFactory(group, nullptr);
    EXPECT_EQ(definition.getGroupWidgetFactory(group), nullptr);
}
