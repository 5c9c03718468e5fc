#include "kernel/demand/GKClassificationColumns.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {
const char* const context = "GKClassificationColumns";
}

void addClassificationColumns(
    GKType* type, const QString& prefix, const GKClassificationColumns& columns, const char* lastMethodology)
{
    if (!type)
        return;
    struct EnumColumn
    {
        GKColumn** column;
        const char* name;
        const char* userName;
        std::initializer_list<const char*> texts;
    };
    const EnumColumn rows[] = {
        { columns.weekday, "weekdayAtt", QT_TRANSLATE_NOOP("GKClassificationColumns", "Week day"),
            { QT_TRANSLATE_NOOP("GKClassificationColumns", "Not set"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Monday"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Tuesday"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Wednesday"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Thursday"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Friday"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Saturday"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Sunday") } },
        { columns.season, "seasonAtt", QT_TRANSLATE_NOOP("GKClassificationColumns", "Season"),
            { QT_TRANSLATE_NOOP("GKClassificationColumns", "Not set"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Spring"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Summer"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Autumn"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Winter") } },
        { columns.weather, "weatherAtt", QT_TRANSLATE_NOOP("GKClassificationColumns", "Weather"),
            { QT_TRANSLATE_NOOP("GKClassificationColumns", "Not set"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Dry"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Sun"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Wet"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Rain"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Snow"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Fog") } },
        { columns.event, "eventAtt", QT_TRANSLATE_NOOP("GKClassificationColumns", "Event"),
            { QT_TRANSLATE_NOOP("GKClassificationColumns", "Not set"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "No event"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Fair"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Sports") } },
        { columns.methodology, "methodologyAtt", QT_TRANSLATE_NOOP("GKClassificationColumns", "Methodology"),
            { QT_TRANSLATE_NOOP("GKClassificationColumns", "Not set"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "User edited"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Demand modelling"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Adjusted"),
                QT_TRANSLATE_NOOP("GKClassificationColumns", "Traversal"), lastMethodology } },
    };
    for (const EnumColumn& row : rows) {
        GKColumn* column = type->addColumn(prefix + QLatin1String("::") + QLatin1String(row.name),
            QCoreApplication::translate(context, row.userName), GKColumn::Enum, GKColumn::eExternal, false);
        if (row.column)
            *row.column = column;
        if (!column)
            continue;
        int value = 0;
        for (const char* text : row.texts)
            column->setEnumString(value++, QCoreApplication::translate(context, text));
    }
}
