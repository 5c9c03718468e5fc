// Lookups of declared types and attributes by name, for writers that know tables by name only.
#include "kernel/statistics/GKSQLStatisticalCalculator.h"

int GKSQLStatisticalCalculator::findType(const QString& tableName) const
{
    for (const GKSQLStatisticalType& type : types)
        if (type.name == tableName)
            return int(type.index);
    return -1;
}

int GKSQLStatisticalCalculator::findAttribute(unsigned int type, const QString& name) const
{
    if (type >= unsigned(types.size()))
        return -1;
    for (const GKSQLStatisticalAttr& attribute : types[int(type)].attributes)
        if (attribute.name == name)
            return int(attribute.index);
    return -1;
}
