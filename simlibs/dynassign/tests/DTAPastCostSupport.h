#pragma once
// The fixture with a past-cost replication whose "DYNAMIC::" result columns a test fills, and a look
// at the model's log.

#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKTSDescription.h"
#include "simlibs/dynassign/tests/DTATestSimulator.h"

#include <QStringList>

#include <vector>

class DTAPastCostFixture : public DTAFixtureTest
{
protected:
    void SetUp() override
    {
        DTAFixtureTest::SetUp();
        past = create<GKReplication>("GKReplication");
    }

    /// A series column of a type, named as the statistics gatherer names past costs.
    GKColumn* column(const char* typeName, const QString& quantity)
    {
        return model->getType(QLatin1String(typeName))
            ->addColumn(
                QStringLiteral("DYNAMIC::DTA_%1_%2_%3_all").arg(typeName, quantity).arg(past->getId()),
                QString(), GKColumn::TimeSerie, GKColumn::eTemporal, true);
    }

    static GKTSDescription* description(int seconds)
    {
        const QDateTime from(QDate(2026, 12, 17), QTime(8, 0));
        return GKTSDescription::getCreateDescription(QStringLiteral("past cost test %1").arg(seconds), from,
            from.addSecs(3600), GKTimeDuration(0, seconds / 60, seconds % 60, 0),
            GKTSDescription::eNoAggregation);
    }

    static void fill(GKObject* object, GKColumn* target, const std::vector<double>& values, int seconds = 600)
    {
        for (size_t k = 0; k < values.size(); ++k)
            object->setDataValueInTS(target, static_cast<int>(k), values[k], 0.0, description(seconds),
                static_cast<int>(values.size()));
    }

    QStringList logTexts(GKLogEntry::GKLogEntryType type) const
    {
        QStringList texts;
        for (const GKLogEntry* entry : model->getLog().getEntries()) {
            if (entry->getType() == type)
                texts << entry->getText();
        }
        return texts;
    }

    int id(GKObject* object) const { return static_cast<int>(object->getId()); }

    GKReplication* past = nullptr;
};
