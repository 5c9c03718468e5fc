#pragma once
// A section carrying time series of one originator: per series a column (value, sub-value), a shared
// description per period and interval, and the values handed in.

#include "gui/tests/support/VemoraGuiTest.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <QDateTime>

class TimeSeriesTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        sectionType = model->getType(QStringLiteral("GKSection"));
        ASSERT_NE(sectionType, nullptr);
        section = GKSystem::newObject("GKSection", model, -1, true);
        replication = GKSystem::newObject("GKSection", model, -1, true);
        ASSERT_NE(section, nullptr);
        replication->setName(QStringLiteral("Replication"));
    }

    /// A description of a period of the given day, in minutes after midnight, made once per name.
    static GKTSDescription* description(const QString& name, int fromMinute, int toMinute,
        int intervalMinutes, int day = 1, const QString& typeName = QStringLiteral("GKSection"))
    {
        const QDateTime start(QDate(2026, 3, day), QTime(0, 0));
        GKTSDescription* made
            = GKTSDescription::getCreateDescription(QStringLiteral("TimeSeriesTest ") + name);
        made->setTime(start.addSecs(fromMinute * 60), start.addSecs(toMinute * 60),
            GKTimeDuration(intervalMinutes / 60, intervalMinutes % 60, 0, 0));
        made->setTypeName(typeName);
        return made;
    }

    /// A series column of the section's type with an originator (the replication, or none for a source
    /// column) and content names.
    GKColumn* column(const QString& name, const QStringList& contents, GKObject* originator = nullptr)
    {
        GKColumn* made = sectionType->addColumn(QStringLiteral("GKSection::") + name, contents.value(0),
            GKColumn::TimeSerie, GKColumn::eExternal);
        made->setOriginator(originator ? originator : replication);
        made->setContentName(contents);
        return made;
    }

    void setSeries(GKObject* object, GKColumn* column, GKTSDescription* description,
        const QVector<double>& values, const QVector<double>& deviations = {})
    {
        object->clearDataValueTS(column, description);
        for (int i = 0; i < values.size(); ++i)
            object->setDataValueInTS(column, -1, values.at(i), deviations.value(i, -1.0), description, 0);
    }

    GKType* sectionType = nullptr;
    GKObject* section = nullptr;
    GKObject* replication = nullptr;
};
